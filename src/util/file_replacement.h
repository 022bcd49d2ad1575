// Replacing a whole file so that nobody, not even a run killed half way, ever sees a mix of old
// and new: the new bytes go into a temporary file beside the old one, reach the disk, and are
// renamed over it in one step.
#pragma once

#include <string>
#include <string_view>

// The temporary file that ReplaceFile writes in this process before it renames it over path:
// "<path>.<pid>.tmp". Runs that replace the same file at the same moment each write their own; a
// run that was stopped may leave its file behind, and the next ReplaceFile of the same path
// removes it once its writer no longer runs.
std::string ReplacementPath(const std::string& path);

// Makes path hold exactly bytes: afterwards, and at every moment on the way, path holds either
// its old content or the complete new one. A new file gets the mode that fopen gives it (0666
// less the umask); an existing one keeps its mode. A path that is a symbolic link or not a
// regular file is written in place, as is a file in a directory that takes no new names. False
// when the bytes could not be written whole, synced or put in place; the temporary file is gone
// then, and the old file is untouched unless it was written in place.
bool ReplaceFile(const std::string& path, std::string_view bytes);

// Flushes the directory that holds path to disk, so that a name just given there lasts. A
// directory that cannot be read, or a file system that cannot flush directories, counts as
// flushed: the name is there, as far as the system lets us make sure.
bool SyncDirectoryOf(const std::string& path);
