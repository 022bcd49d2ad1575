/*
 * Builds calls by hand, feeds them to CountCall or AddToNodeList and compares the sums with
 * figures worked out beforehand. Each test starts from fresh totals, so nothing carries over
 * between them. The node tests also read the list by position, which pins down the order of its
 * entries.
 */
#include "calls/totals.h"

#include <gtest/gtest.h>

namespace {

// CountCall indexes zoneCalls with the zone unchecked, so pass one from 0 to kZoneCount - 1.
CallRecord Call(const char* node, CallStatus status, int zone, int units, int seconds, int failed = 0) {
  CallRecord call;
  call.status = status;
  call.nodeName = node;
  call.zone = zone;
  call.units = units;
  call.connectSeconds = seconds;
  call.failed = failed;
  return call;
}

TEST(TotalsTest, CountCallAddsToRunFileAndZone) {
  CallTotals totals;
  CountCall(totals, Call("2:2410/35", Mailed, 1, 3, 100, 1));
  CountCall(totals, Call("nicht belegt", Connected, 2, 2, 50));
  EXPECT_EQ(totals.units, 5);
  EXPECT_EQ(totals.seconds, 150);
  EXPECT_EQ(totals.calls, 2);
  EXPECT_EQ(totals.failedMailSessions, 1);
  EXPECT_EQ(totals.terminalSessions, 1);
  EXPECT_EQ(totals.fileCalls, 2);
  EXPECT_EQ(totals.fileUnits, 5);
  EXPECT_EQ(totals.fileSeconds, 150);
  EXPECT_EQ(totals.zoneCalls[1], 1);
  EXPECT_EQ(totals.zoneCalls[2], 1);
  // The three file sums cannot be negative here, so one sum of 0 shows that each was cleared,
  // while the run's count stays at 2.
  ResetFileTotals(totals);
  EXPECT_EQ(totals.fileCalls + totals.fileUnits + totals.fileSeconds, 0);
  EXPECT_EQ(totals.calls, 2);
}

TEST(TotalsTest, UnitsAndSecondsAddUpPastThe32BitRange) {
  CallTotals totals;
  // Starts both run sums at 2^31 - 1, so that one more unit and second would wrap a 32-bit sum to
  // -2147483648.
  totals.seconds = 2147483647;
  totals.units = 2147483647;
  CountCall(totals, Call("1:1/1", Mailed, 0, 1, 1));
  EXPECT_EQ(totals.seconds, int64_t{2147483648});
  EXPECT_EQ(totals.units, int64_t{2147483648});
  EXPECT_EQ(totals.fileSeconds, 1);
}

TEST(TotalsTest, NodeListKeepsFirstAppearanceAndCase) {
  NodeList nodes;
  CallTotals totals;
  AddToNodeList(nodes, totals, Call("2:2410/35", Mailed, 0, 2, 60));
  AddToNodeList(nodes, totals, Call("nicht belegt", Connected, 0, 1, 30));
  AddToNodeList(nodes, totals, Call("2:2410/35@FIDONET", Mailed, 0, 1, 10));
  // Names match byte by byte, so the lower-case suffix opens a fourth entry. The failed flag makes
  // the later check for 0 failed sessions meaningful.
  AddToNodeList(nodes, totals, Call("2:2410/35@fidonet", Mailed, 0, 1, 10, 1));
  AddToNodeList(nodes, totals, Call("nicht belegt", Connected, 0, 4, 200));
  AddToNodeList(nodes, totals, Call("2:2410/35", Mailed, 0, 3, 90));

  ASSERT_EQ(nodes.nodeCount(), 4);
  EXPECT_EQ(nodes.nodes[0].name.view(), "2:2410/35");
  EXPECT_EQ(nodes.nodes[0].calls, 2);
  EXPECT_EQ(nodes.nodes[0].units, 5);
  EXPECT_EQ(nodes.nodes[0].seconds, 150);
  EXPECT_EQ(nodes.nodes[1].name.view(), "nicht belegt");
  EXPECT_EQ(nodes.nodes[1].calls, 2);
  EXPECT_EQ(nodes.nodes[1].seconds, 230);
  EXPECT_EQ(nodes.nodes[2].name.view(), "2:2410/35@FIDONET");
  EXPECT_EQ(nodes.nodes[3].name.view(), "2:2410/35@fidonet");
  // The run's and the file's units, seconds and calls grow (a plain line names the file's calls);
  // zone, failed and terminal counts do not.
  EXPECT_EQ(totals.calls, 6);
  EXPECT_EQ(totals.units, 12);
  EXPECT_EQ(totals.seconds, 400);
  EXPECT_EQ(totals.fileCalls, 6);
  EXPECT_EQ(totals.fileUnits, 12);
  EXPECT_EQ(totals.fileSeconds, 400);
  EXPECT_EQ(totals.failedMailSessions, 0);
  EXPECT_EQ(totals.terminalSessions, 0);
  EXPECT_EQ(totals.zoneCalls[0], 0);
}

TEST(TotalsTest, NodeListHasNoLimit) {
  NodeList nodes;
  CallTotals totals;
  for (int i = 0; i < 2500; ++i)
    AddToNodeList(nodes, totals, Call(("2:2410/" + std::to_string(i)).c_str(), Mailed, 0, 1, 1));
  // Node i sits at position i, so this repeat finds entry 1234 and raises its calls to 2 without
  // adding an entry.
  AddToNodeList(nodes, totals, Call("2:2410/1234", Mailed, 0, 1, 1));
  EXPECT_EQ(nodes.nodeCount(), 2500);
  EXPECT_EQ(nodes.nodes[1234].calls, 2);
  EXPECT_EQ(nodes.nodes[2499].name.view(), "2:2410/2499");
}

}  // namespace
