/*
 * Moves a whole block at an explicit offset with pread or pwrite, repeating until nothing is left,
 * and reports only success or failure.
 */
#include "util/positioned_io.h"

#include <unistd.h>

#include <cerrno>

namespace {

template <typename Byte, typename Transfer>
bool TransferAll(int fd, uint64_t offset, Byte* at, size_t size, Transfer transfer) {
  while (size > 0) {
    ssize_t n = transfer(fd, at, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // For a read, zero means the file ended before size bytes were there, which counts as failure.
    if (n <= 0) return false;
    at += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool ReadExactAt(int fd, uint64_t offset, void* buffer, size_t size) {
  return TransferAll(fd, offset, static_cast<char*>(buffer), size, pread);
}

bool WriteAllAt(int fd, uint64_t offset, const void* data, size_t size) {
  return TransferAll(fd, offset, static_cast<const char*>(data), size, pwrite);
}
