// The command line: the switch scan and the keyword dispatch that turn the words into the one
// ReportRequest of the run.
//
// Both work on the words they are given, today's date text and the records they fill, so that a
// command line can be tried without a clock. A fatal condition is handed back to the caller.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "vocabulary/fatal.h"
#include "vocabulary/report_request.h"
#include "vocabulary/trace.h"

// The command line, word 0 being the program's name.
using Words = std::vector<std::string_view>;

struct SwitchScan {
  int switchCount = 0;  // switch words recognised
  Status status;        // the fatal condition that ended the scan (112, 150, 151, the trace's)
  // The address switches whose value is given but is no complete FidoNet address
  // (/MSGVONADR=2410/100): said, and with /MAIL refused.
  std::vector<std::string_view> incompleteAddresses = {};
};

// Scans every word from position 0 for the switches, in order: /DEBUG, /MAIL, /DATUM=, /TAG=,
// /MSGVONNAME=, /MSGANNAME=, /MSGVONADR=, /MSGANADR=. Switches the trace on and sets request.mail,
// runs the watchdogs against today ("dd.mm.yy") and stores the message overrides in config. Writes
// the trace line of every /DEBUG. Stops at the first fatal condition.
SwitchScan ScanSwitches(const Words& words, std::string_view today, Config& config, ReportRequest& request,
                        Trace& trace);

// Tests the word after the switches against the report keywords and fills kind, the date texts,
// the node, the week list and the following month. An unknown keyword leaves kind at 0. Fatal
// for a day or month out of range (100) or a missing node (101).
Status DispatchKeyword(const Words& words, int switchCount, std::string_view today, const Config& config,
                       ReportRequest& request);

// True when the word, upper-cased, equals one of the keywords. The word is compared with at most
// its first 99 characters, as it has always been read into a 100-byte buffer.
bool MatchKeyword(std::string_view word, std::initializer_list<std::string_view> keywords);

// The node of a node report completed from the own address (zone:net/node): 35 becomes
// 2:241/35, 241/35 becomes 2:241/35; a node with ":" stays as it is.
Field<49> CompleteNode(std::string_view node, std::string_view ownAddress);
