// The running totals of a run and of the current time file, and the per-node totals of the
// all-nodes report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/field.h"

struct CallTotals {
  int32_t units = 0;
  int32_t seconds = 0;
  int32_t calls = 0;
  int32_t failedMailSessions = 0;
  int32_t terminalSessions = 0;
  int32_t fileCalls = 0;
  int32_t fileUnits = 0;
  int32_t fileSeconds = 0;
};

struct NodeEntry {
  Field<31> name;
  int32_t units = 0;
  int32_t seconds = 0;
  int32_t calls = 0;
};

// The nodes in the order in which each was first met; nodeCount() of them. The index finds a
// node's entry by its name without scanning the list.
struct NodeList {
  std::vector<NodeEntry> nodes;
  std::unordered_map<std::string, int32_t> index;
  int32_t nodeCount() const { return static_cast<int32_t>(nodes.size()); }
};
