#include "util/files/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "util/files/pending_removals.h"
#include "util/files/positioned_io.h"
#include "util/files/temp_file_names.h"
#include "util/files/unnamed_file.h"

namespace {

struct PathParts {
  std::string directory;
  std::string name;
};

PathParts SplitPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

std::string ReplacementPath(const std::string& path) { return TempFileName(path + ".", getpid()); }

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)) { Open(); }

FileReplacement::~FileReplacement() { Discard(); }

// The temporary file beside the old one; or the old file itself, emptied, where it is a link or
// no regular file, as it has always been written.
void FileReplacement::Open() {
  existed_ = lstat(path_.c_str(), &old_) == 0;
  if (!existed_ && errno != ENOENT) return static_cast<void>(failed_ = true);
  if (!existed_ || S_ISREG(old_.st_mode)) {
    if (OpenTemporary()) return;
    // A directory that takes no new names still lets an existing report be written in place.
    if (!existed_ || errno != EACCES) return static_cast<void>(failed_ = true);
  }
  fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  failed_ = fd_ < 0;
}

// The new bytes go to an unnamed file of the directory where the file system has them, else to
// the named temporary file.
bool FileReplacement::OpenTemporary() {
  PathParts parts = SplitPath(path_);
  RemoveLeftoverTempFiles(parts.directory, parts.name + ".");
  temp_ = ReplacementPath(path_);
  fd_ = OpenUnnamedFile(parts.directory, 0666);
  unnamed_ = fd_ >= 0;
  if (fd_ < 0 && UnnamedFilesUnsupported(errno)) {
    fd_ = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  }
  if (fd_ < 0) {
    temp_.clear();  // errno still tells why
    return false;
  }
  AddPendingRemoval(temp_);  // an interrupted run takes it away on its way out
  if (existed_ && fchmod(fd_, old_.st_mode & 07777) != 0) failed_ = true;
  return true;
}

bool FileReplacement::Append(std::string_view bytes) {
  if (failed_) return false;
  failed_ = !WriteAllAt(fd_, size_, bytes.data(), bytes.size());
  size_ += bytes.size();
  return !failed_;
}

bool FileReplacement::Commit() {
  if (failed_) return false;
  if (temp_.empty()) {
    failed_ = close(fd_) != 0;
    fd_ = -1;
    return !failed_;
  }
  // The data reaches the disk before any name leads to it. No call replaces a name by an unnamed
  // file, so the unnamed file is named as the temporary file and at once renamed over the old
  // one: only a run stopped between the two calls leaves the temporary name, for the next run to
  // clear away.
  bool placed = fsync(fd_) == 0;
  if (placed && unnamed_) {
    placed = NameUnnamedFile(fd_, temp_);
    unnamed_ = !placed;
  }
  placed = placed && rename(temp_.c_str(), path_.c_str()) == 0;
  if (placed) {
    DropPendingRemoval(temp_);
    temp_.clear();
  }
  bool closed = close(fd_) == 0;
  fd_ = -1;
  if (!placed || !closed) return !(failed_ = true);
  failed_ = !SyncDirectoryOf(path_);
  return !failed_;
}

void FileReplacement::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) {
    DropPendingRemoval(temp_);
    if (!unnamed_) unlink(temp_.c_str());
  }
  temp_.clear();
}

bool ReplaceFile(const std::string& path, std::string_view bytes) {
  FileReplacement file(path);
  return file.Append(bytes) && file.Commit();
}

bool SyncDirectoryOf(const std::string& path) {
  int fd = open(SplitPath(path).directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == EACCES;
  bool synced = fsync(fd) == 0 || errno == EINVAL;
  return close(fd) == 0 && synced;
}
