#pragma once

#include <QString>

// The partial files of conversions: the hidden temporary files that a conversion writes beside its output
// (".NAME.TAG.part", NAME the output's file name cut to 40 characters, TAG a random tag of letters and digits)
// until it renames the finished one over the output.
//
// A running conversion holds a lock on its partial file for as long as it has the file open. A partial file
// that nobody holds was left by a conversion that could not remove it (the program was killed, the machine
// stopped): a new conversion to the same output removes such files beside it. One that another conversion holds,
// in this program or another copy of it, is left alone.
namespace partialfiles
{

// ".NAME.": what every partial file of `target` begins with.
QString Prefix(const QString &target);

// Whether `fileName` (a name, no folder) is a partial file of `target`'s naming.
bool IsPartialOf(const QString &fileName, const QString &target);

// Takes the lock of a partial file just made at `path` and open as `fd`. False when a clean-up of another
// conversion got to it between its making and the lock (it holds it, or has removed it): the caller then makes
// another. On a file system without locks the file is written unheld, and never taken for stale.
bool Hold(int fd, const QString &path);

// Removes the partial files of `target`'s naming beside it that nobody holds; returns how many.
int RemoveStale(const QString &target);

} // namespace partialfiles
