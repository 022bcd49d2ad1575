/*
 * Replaces a file's content by way of a temporary file in the same directory. ReplaceFile lets
 * lstat choose the path: a regular or absent target gets the temporary file, which is filled,
 * synced and renamed over it, while anything else is emptied and written directly. The last step
 * syncs the directory, since the rename itself is recorded there.
 */
#include "util/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "util/output_file.h"
#include "util/positioned_io.h"
#include "util/temp_file_names.h"

namespace {

struct PathParts {
  std::string directory;
  std::string name;
};

PathParts SplitPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  // "/a" gives "/" and "a": cutting before a slash at position 0 would leave an empty directory
  // name.
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// How the file has always been written: opened, emptied and written through.
bool WriteInPlace(const std::string& path, std::string_view bytes) {
  OutputFile file(path, "wb+");
  return file.ok() && file.Write(bytes) && file.Close();
}

// The temporary file's content and mode, on the disk before it takes the old file's place.
bool FillAndSync(int fd, std::string_view bytes, const struct stat* old) {
  // The umask has already narrowed the mode given to open, so only fchmod restores the old bits
  // exactly.
  return (old == nullptr || fchmod(fd, old->st_mode & 07777) == 0) && WriteAllAt(fd, 0, bytes.data(), bytes.size()) &&
         fsync(fd) == 0;
}

}  // namespace

std::string ReplacementPath(const std::string& path) { return TempFileName(path + ".", getpid()); }

bool ReplaceFile(const std::string& path, std::string_view bytes) {
  struct stat old {};
  bool exists = lstat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists && !S_ISREG(old.st_mode)) return WriteInPlace(path, bytes);

  PathParts parts = SplitPath(path);
  RemoveLeftoverTempFiles(parts.directory, parts.name + ".");
  std::string temp = ReplacementPath(path);
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // Nothing has been created yet here, so the fallback leaves no temporary file to remove.
  if (fd < 0) return exists && errno == EACCES && WriteInPlace(path, bytes);
  bool filled = FillAndSync(fd, bytes, exists ? &old : nullptr);
  // close comes first in the condition so that the descriptor is released even after a failed
  // fill.
  filled = close(fd) == 0 && filled;
  if (!filled || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return SyncDirectoryOf(path);
}

bool SyncDirectoryOf(const std::string& path) {
  int fd = open(SplitPath(path).directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == EACCES;
  bool synced = fsync(fd) == 0 || errno == EINVAL;
  return close(fd) == 0 && synced;
}
