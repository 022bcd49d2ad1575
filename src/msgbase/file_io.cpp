/*
 * Reports file sizes and takes a one-byte record lock by polling: each attempt returns at once,
 * and the waiting is done between attempts.
 */
#include "msgbase/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

int64_t FileSize(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return -1;
  return info.st_size;
}

static bool SetLock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return fcntl(fd, F_SETLK, &lock) == 0;
}

// Tries at least once, even with a wait of 0. Errors other than a held lock or an interruption end
// it immediately.
bool LockByteZero(int fd, int waitMilliseconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
  while (!SetLock(fd, F_WRLCK)) {
    if (errno != EACCES && errno != EAGAIN && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void UnlockByteZero(int fd) { SetLock(fd, F_UNLCK); }
