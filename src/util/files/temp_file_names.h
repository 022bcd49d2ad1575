// Temporary files named after the process that writes them, "<stem><pid>.tmp": the file of one
// run is never taken for another run's, and a file whose writer no longer runs is known for the
// leftover of a run that was stopped before it could remove it.
#pragma once

#include <string>
#include <string_view>

// The name of the temporary file of stem that process pid writes.
std::string TempFileName(std::string_view stem, long pid);
// The process whose temporary file of stem has this name; 0 when it is no such name.
long TempFileWriter(std::string_view stem, std::string_view name);
// True for a temporary file of stem whose writer has ended. A file that carries this process's
// own id is a leftover too, of an earlier process that had the same id: a process writes one
// temporary file of a stem at a time and creates it only after clearing leftovers away.
bool IsLeftoverTempFile(std::string_view stem, std::string_view name);
// Removes the leftovers of stem in directory, as far as the directory can be read and the files
// removed: a leftover that stays is tried again by the next run.
void RemoveLeftoverTempFiles(const std::string& directory, std::string_view stem);
