// The running totals of a run and of the current time file, and the per-node totals of the
// all-nodes report.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "calls/call_record.h"
#include "config/config.h"
#include "util/text/field.h"

// Units and seconds are summed in 64 bits: a year of damaged lines (a duration of 10^8 minutes
// each) must still add up to the true figures that the reports print.
struct CallTotals {
  int64_t units = 0;
  int64_t seconds = 0;
  int32_t calls = 0;
  int32_t failedMailSessions = 0;
  int32_t terminalSessions = 0;
  int32_t fileCalls = 0;
  int64_t fileUnits = 0;
  int64_t fileSeconds = 0;
  int64_t fileLines = 0;  // the lines of the current file, known when it was read to its end
  int32_t zoneCalls[kZoneCount] = {};  // the counted calls of each tariff zone
};

struct NodeEntry {
  Field<31> name;
  int64_t units = 0;
  int64_t seconds = 0;
  int32_t calls = 0;
};

// Hashes std::string and std::string_view alike, so that a node is found by the text of a call
// without building a string for it.
struct NodeNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// The nodes in the order in which each was first met; nodeCount() of them. The index finds a
// node's entry by its name without scanning the list. Every node is kept: there is no limit.
struct NodeList {
  std::vector<NodeEntry> nodes;
  std::unordered_map<std::string, int32_t, NodeNameHash, std::equal_to<>> index;
  int32_t nodeCount() const { return static_cast<int32_t>(nodes.size()); }
};

// Adds a selected call to the totals, the current file's totals and its zone's call count.
void CountCall(CallTotals& totals, const CallRecord& call);
// Adds a call of the all-nodes report to its node's entry (a new entry for a node not met before)
// and to the run's and the current file's units, seconds and calls.
void AddToNodeList(NodeList& nodes, CallTotals& totals, const CallRecord& call);
// Sets the current file's calls, units and seconds back to 0.
void ResetFileTotals(CallTotals& totals);
