#include "util/files/pending_removals.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace {

// A run has at most a report, its two exports and a message under way at once.
constexpr int kPlaces = 8;
constexpr size_t kPathRoom = 4096;

struct Place {
  std::atomic<bool> used{false};  // set once the path is complete, so the handler never reads half of one
  char path[kPathRoom];
};

Place places[kPlaces];

}  // namespace

bool AddPendingRemoval(std::string_view path) {
  if (path.size() >= kPathRoom) return false;
  for (Place& place : places) {
    if (place.used.load()) continue;
    std::copy_n(path.data(), path.size(), place.path);
    place.path[path.size()] = '\0';
    place.used.store(true);
    return true;
  }
  return false;
}

void DropPendingRemoval(std::string_view path) {
  for (Place& place : places)
    if (place.used.load() && path == place.path) place.used.store(false);
}

void RemovePendingFiles() {
  for (Place& place : places)
    if (place.used.load()) unlink(place.path);
}
