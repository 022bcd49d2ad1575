/*
 * Maps a non-blocking flock on a directory to three outcomes, and provides an interruptible-proof
 * pause for callers that retry.
 */
#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) close(fd_);
}

LockAttempt DirectoryLock::TryTake(const std::string& path) {
  // The descriptor survives a Busy result, so later calls retry the first directory and ignore
  // path.
  if (fd_ < 0) {
    fd_ = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      systemError_ = errno;
      return LockAttempt::Failed;
    }
  }
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return LockAttempt::Busy;
    systemError_ = errno;
    return LockAttempt::Failed;
  }
  return LockAttempt::Taken;
}

void SleepMilliseconds(int milliseconds) {
  timespec pause{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  // nanosleep stores the remaining time in pause, so a signal does not restart the full wait.
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}
