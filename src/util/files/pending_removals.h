// The temporary files a run has open at a moment, for the one place that cannot be handed them:
// the handler of an interruption (Ctrl-C, SIGTERM, SIGHUP), which removes them on the way out.
// A signal handler may neither allocate nor lock, so the paths are kept in fixed storage of the
// process; that is the only reason this is not an object the run owns.
#pragma once

#include <string_view>

// Keeps path until DropPendingRemoval; false when the path is too long or all places are taken
// (the file is then left to the next run's clean-up of dead writers' temporaries).
bool AddPendingRemoval(std::string_view path);
// Forgets path (it was renamed into place or removed).
void DropPendingRemoval(std::string_view path);
// Removes every kept file. Async-signal-safe: only unlink(2) and reads of the fixed storage.
void RemovePendingFiles();
