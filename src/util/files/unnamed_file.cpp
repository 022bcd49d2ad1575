#include "util/files/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

int OpenUnnamedFile(const std::string& directory, mode_t mode) {
  return open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

bool UnnamedFilesUnsupported(int error) {
  // A kernel that predates unnamed files takes the open for one of the directory itself.
  return error == EOPNOTSUPP || error == EISDIR;
}

bool NameUnnamedFile(int fd, const std::string& path) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}
