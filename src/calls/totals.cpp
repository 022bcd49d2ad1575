#include "calls/totals.h"

namespace {

// The counts of calls are 32-bit counters; a sum past their range wraps around instead of being
// undefined. Units and seconds are 64-bit sums of 32-bit values, which no run can take past their
// range.
void Add(int32_t& total, int32_t value) {
  total = static_cast<int32_t>(static_cast<uint32_t>(total) + static_cast<uint32_t>(value));
}
void Add(int64_t& total, int32_t value) { total += value; }

// The run's and the current file's units, seconds and calls.
void AddToRunAndFileTotals(CallTotals& totals, const CallRecord& call) {
  Add(totals.units, call.units);
  Add(totals.seconds, call.connectSeconds);
  Add(totals.calls, 1);
  Add(totals.fileUnits, call.units);
  Add(totals.fileSeconds, call.connectSeconds);
  Add(totals.fileCalls, 1);
}

}  // namespace

void CountCall(CallTotals& totals, const CallRecord& call) {
  AddToRunAndFileTotals(totals, call);
  Add(totals.zoneCalls[call.zone], 1);
  if (call.failed == 1) Add(totals.failedMailSessions, 1);
  if (call.status == Connected) Add(totals.terminalSessions, 1);
}

void AddToNodeList(NodeList& nodes, CallTotals& totals, const CallRecord& call) {
  std::string_view name = call.nodeName.view();
  auto found = nodes.index.find(name);
  if (found == nodes.index.end()) {
    found = nodes.index.emplace(std::string(name), nodes.nodeCount()).first;
    nodes.nodes.push_back(NodeEntry{name, 0, 0, 0});
  }
  NodeEntry& entry = nodes.nodes[static_cast<size_t>(found->second)];
  Add(entry.units, call.units);
  Add(entry.seconds, call.connectSeconds);
  Add(entry.calls, 1);
  AddToRunAndFileTotals(totals, call);
}

void ResetFileTotals(CallTotals& totals) {
  totals.fileCalls = 0;
  totals.fileUnits = 0;
  totals.fileSeconds = 0;
  totals.fileLines = 0;
}
