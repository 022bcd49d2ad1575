// Replacing a whole file so that nobody, not even a run killed half way, ever sees a mix of old
// and new: the new bytes go into an unnamed file beside the old one (or, where the file system
// has no unnamed files, a named temporary file), reach the disk, and are renamed over it in one
// step.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

// The temporary name that the new file of path has in this process just before it is renamed over
// path (or all along, without unnamed files): "<path>.<pid>.tmp". Runs that replace the same file
// at the same moment each have their own; a run stopped while the name exists leaves it behind,
// and the next ReplaceFile of the same path removes it once its writer no longer runs.
std::string ReplacementPath(const std::string& path);

// A file written anew in the place of path, its bytes given in chunks: afterwards, and at every
// moment on the way, path holds either its old content or the complete new one, which takes the
// old one's place at Commit. A new file gets the mode that fopen gives it (0666 less the umask);
// an existing one keeps its mode. A path that is a symbolic link or not a regular file is written
// in place, as is a file in a directory that takes no new names. A replacement that fails or is
// never committed leaves no temporary file, and the old file untouched unless it was written in
// place.
class FileReplacement {
 public:
  explicit FileReplacement(std::string path);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // False (and false from then on) when the bytes could not be written.
  bool Append(std::string_view bytes);
  // The new bytes on the disk and in the old file's place; false when that failed.
  bool Commit();

 private:
  void Open();
  bool OpenTemporary();
  void Discard();

  std::string path_;
  std::string temp_;  // empty when the file is written in place
  int fd_ = -1;
  bool unnamed_ = false;  // fd_ is an unnamed file that temp_ does not name yet
  uint64_t size_ = 0;
  bool failed_ = false;
  struct stat old_ {};
  bool existed_ = false;
};

// Makes path hold exactly bytes, as a FileReplacement with one chunk.
bool ReplaceFile(const std::string& path, std::string_view bytes);

// Flushes the directory that holds path to disk, so that a name just given there lasts. A
// directory that cannot be read, or a file system that cannot flush directories, counts as
// flushed: the name is there, as far as the system lets us make sure.
bool SyncDirectoryOf(const std::string& path);
