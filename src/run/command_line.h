// The command line: the switch scan and the keyword dispatch that turn the words into the one
// ReportRequest of the run.
//
// Both work on the words they are given, today's date text and the records they fill, so that a
// command line can be tried without a clock. A fatal condition is handed back to the caller.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "vocabulary/fatal.h"
#include "vocabulary/report_request.h"
#include "vocabulary/trace.h"

// The command line, word 0 being the program's name.
using Words = std::vector<std::string_view>;

struct SwitchScan {
  int switchCount = 0;      // switch words recognised
  Status status;            // the fatal condition that ended the scan (112, 150, 151, the trace's)
  size_t lastSwitchAt = 0;  // the position of the last switch word, 0 for none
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
// for a day or month out of range (100) or a missing node (101); a usage error for a word in the
// place of a day, month or year that is none (one or two digits for a day or a month, two or four
// for a year), which names the word and what is expected.
Status DispatchKeyword(const Words& words, int switchCount, std::string_view today, const Config& config,
                       ReportRequest& request);

// What the run tells the sysop about the words that no report reads, each text in code page 437
// with the words quoted as input; empty where there is nothing to tell.
struct UnreadWords {
  // An option or switch nobody knows in the keyword's place (--foo, -x, /FOO): the line that
  // names it, shown before the usage pages.
  std::string unknownOption;
  // A warning: the keyword's place holds no keyword, a switch stands behind the keyword, or
  // words follow the last one the keyword takes (the run goes on as without them: the usage
  // pages, or the all-nodes report, which ignores its words).
  std::string warning;
};
// What the filled request leaves unread of the words.
UnreadWords ExplainUnreadWords(const Words& words, const SwitchScan& scan, const ReportRequest& request);

// "--foo: unbekannte Option; siehe zalvaris --help", or "unbekannter Schalter" for "/FOO".
std::string UnknownOptionText(std::string_view word);
// The warning about the words after a keyword that reads none of them ("NR liest keine weiteren
// Wörter; nicht gelesen: a b"); empty for no words.
std::string IgnoredWordsText(std::string_view keyword, const Words& ignored);

// True when the word, upper-cased, equals one of the keywords. The word is compared with at most
// its first 99 characters, as it has always been read into a 100-byte buffer.
bool MatchKeyword(std::string_view word, std::initializer_list<std::string_view> keywords);

// The node of a node report completed from the own address (zone:net/node): 35 becomes
// 2:241/35, 241/35 becomes 2:241/35; a node with ":" stays as it is.
Field<49> CompleteNode(std::string_view node, std::string_view ownAddress);
