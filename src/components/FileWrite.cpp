/*
 * Writes a whole buffer to a descriptor, retrying after short writes and EINTR. writeAllAt does
 * the same with pwrite at an advancing offset, leaving the file position alone.
 */
#include "components/FileWrite.h"

#include <cerrno>
#include <unistd.h>

bool writeAll(int fd, const void *data, std::size_t size)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would loop forever, so it counts as failure along with the other
        // errors.
        if (written <= 0)
            return false;
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

bool writeAllAt(int fd, const void *data, std::size_t size, off_t offset)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, bytes, size, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= std::size_t(written);
        offset += written;
    }
    return true;
}
