// A lock that keeps two runs from writing into one directory at once: flock on the directory
// itself, so that no lock file is left behind, and the kernel lets go of it when the process
// ends, however it ends (a kill included).
#pragma once

#include <string>

enum class LockAttempt {
  Taken,   // the lock is held until the DirectoryLock goes (or the process ends)
  Busy,    // another process holds it
  Failed,  // the directory cannot be opened, or its file system takes no lock: systemError()
};

class DirectoryLock {
 public:
  DirectoryLock() = default;
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Tries once, without waiting, to take the lock of the directory at path (opened at the first
  // attempt and kept open, since the lock lives on the open directory).
  LockAttempt TryTake(const std::string& path);
  // The errno of the last Failed attempt.
  int systemError() const { return systemError_; }

 private:
  int fd_ = -1;
  int systemError_ = 0;
};

// Sleeps for the milliseconds given, so that a waiting loop does not spin.
void SleepMilliseconds(int milliseconds);
