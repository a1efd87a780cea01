#pragma once

#include <QStringList>

#include <atomic>

namespace drivesearch
{

// The walk behind DriveSearch, on the calling thread and walkers - 1 threads of its own: appends to found the full path
// of every MP3 file under the roots, with the rules and in the order of DriveSearch::start(). Checks stop between
// entries and returns soon after it turns true, with what was found by then.
//
// The folders are listed by the walkers at once, each taking the next folder any of them found. What
// each folder holds is kept, and the paths are put together afterwards in the order one walk from the first root
// would have met them, so the threads change only how fast the answer comes, never the answer.
void findMp3Files(const QStringList &roots, const std::atomic<bool> &stop, QStringList &found, int walkers = 2);

} // namespace drivesearch
