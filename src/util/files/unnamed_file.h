// Files that get a name only once they are complete. The bytes go into an unnamed file of the
// directory (O_TMPFILE), which vanishes with the process should it stop before, and the finished
// file is linked to its name in one step, which fails when the name exists. File systems without
// unnamed files answer the open with an error that UnnamedFilesUnsupported recognises; the caller
// then writes a named temporary file instead.
#pragma once

#include <sys/types.h>

#include <string>

// An unnamed file in directory, open for writing, that gets mode (less the umask) when it is
// named; -1 with errno set when there is none.
int OpenUnnamedFile(const std::string& directory, mode_t mode);
// True for the error of an open whose file system or kernel offers no unnamed files.
bool UnnamedFilesUnsupported(int error);
// Gives the unnamed file open as fd the name path, through the process's own view of its open
// files (/proc/self/fd); false with errno EEXIST when path exists.
bool NameUnnamedFile(int fd, const std::string& path);
