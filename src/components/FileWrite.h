#pragma once

#include <cstddef>
#include <sys/types.h>

// Writes all of size bytes to fd (at its position, or at offset with writeAllAt), going on after short writes
// and interruptions. False when the system refuses a byte (full disk, file size limit, I/O error).
bool writeAll(int fd, const void *data, std::size_t size);
bool writeAllAt(int fd, const void *data, std::size_t size, off_t offset);
