/*
 * Moves bytes at explicit offsets with pread and pwrite, which leave the descriptor's own position
 * alone. One loop serves all three functions; the exact variants compare its count with the size
 * asked for, so both a short count and -1 become false.
 */
#include "util/files/positioned_io.h"

#include <unistd.h>

#include <cerrno>

namespace {

// Repeats the transfer until size bytes moved or it moves no more; the count moved, or -1 on an
// error.
template <typename Byte, typename Transfer>
int64_t TransferUpTo(int fd, uint64_t offset, Byte* at, size_t size, Transfer transfer) {
  int64_t moved = 0;
  while (size > 0) {
    // After 300 of 1000 bytes from offset 50, the next call asks for 700 at offset 350.
    ssize_t n = transfer(fd, at, size, static_cast<off_t>(offset + static_cast<uint64_t>(moved)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    // Zero is the end of the file for a read; stopping here also prevents an endless loop.
    if (n == 0) break;
    at += n;
    moved += n;
    size -= static_cast<size_t>(n);
  }
  return moved;
}

}  // namespace

bool ReadExactAt(int fd, uint64_t offset, void* buffer, size_t size) {
  return TransferUpTo(fd, offset, static_cast<char*>(buffer), size, pread) == static_cast<int64_t>(size);
}

int64_t ReadUpToAt(int fd, uint64_t offset, void* buffer, size_t size) {
  return TransferUpTo(fd, offset, static_cast<char*>(buffer), size, pread);
}

bool WriteAllAt(int fd, uint64_t offset, const void* data, size_t size) {
  return TransferUpTo(fd, offset, static_cast<const char*>(data), size, pwrite) == static_cast<int64_t>(size);
}
