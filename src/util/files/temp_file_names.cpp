/*
 * Builds and parses names that carry a process id, then uses the id to tell leftovers from files
 * still being written.
 */
#include "util/files/temp_file_names.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr std::string_view kSuffix = ".tmp";
constexpr size_t kMaxPidDigits = 9;

}  // namespace

std::string TempFileName(std::string_view stem, long pid) {
  return std::string(stem) + std::to_string(pid) + std::string(kSuffix);
}

long TempFileWriter(std::string_view stem, std::string_view name) {
  // Demands at least one character between stem and suffix, so digits[0] below exists.
  if (name.size() <= stem.size() + kSuffix.size() || !name.starts_with(stem) || !name.ends_with(kSuffix)) return 0;
  std::string_view digits = name.substr(stem.size(), name.size() - stem.size() - kSuffix.size());
  // Nine digits stay below 2^31, so pid cannot overflow even a 32-bit long.
  if (digits.size() > kMaxPidDigits || digits[0] == '0') return 0;
  long pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool IsLeftoverTempFile(std::string_view stem, std::string_view name) {
  long writer = TempFileWriter(stem, name);
  if (writer == 0) return false;
  if (writer == getpid()) return true;
  // Signal 0 only probes. Just ESRCH proves the writer gone; EPERM means it runs under another
  // user.
  return kill(static_cast<pid_t>(writer), 0) != 0 && errno == ESRCH;
}

void RemoveLeftoverTempFiles(const std::string& directory, std::string_view stem) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (IsLeftoverTempFile(stem, entry->d_name)) unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}
