// Saves a playlist in a process of its own, under limits the kernel enforces:
//   playlist_save_helper <playlist path> <entries> <largest file size in bytes, 0 for none>
// SavedEntries(entries) is written with WritePL, and every message the user would see is printed, one a line.
// A run as root first becomes the unprivileged user nobody, so that the folder's rights hold for it as they do
// for a user (root may write in any folder). Exit code 0 for a written playlist, 1 for a refused one, 2 for a
// wrong call, 77 when the limits cannot be set up.

#include "base/MessageSeam.h"
#include "playlist/PlaylistFile.h"

#include "SavedEntries.h"

#include <QTextStream>

#include <csignal>

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

class PrintedMessages : public MessageSeam
{
public:
    void showOk(const QString &text) override { QTextStream(stdout) << text << '\n'; }
};

bool BecomeNobody()
{
    if (::geteuid() != 0)
        return true;
    const gid_t nogroup = 65534;
    const uid_t nobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(nogroup) == 0 && ::setuid(nobody) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int entries = QByteArray(argv[2]).toInt();
    const rlim_t largest = QByteArray(argv[3]).toULongLong();

    if (!BecomeNobody())
        return 77;
    if (largest > 0) {
        // Past the limit a write fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {largest, largest};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 77;
    }

    QList<Song> songs;
    for (const QString &entry : SavedEntries(entries))
        songs.append(Song::fromPath(entry));
    PrintedMessages messages;
    return WritePL(path, songs, messages) ? 0 : 1;
}
