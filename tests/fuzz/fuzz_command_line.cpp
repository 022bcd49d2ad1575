// A command line through the switch scan and the keyword dispatch, and what the run says of the
// words no report reads. The first byte picks today's date from a table; the rest holds the
// words, one per line, word 0 being the program's name.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "calls/call_selection.h"
#include "fuzz_support.h"
#include "run/command_line.h"
#include "util/text/text.h"

namespace {

// Ordinary days, month and year ends, leap days and the turn of the century.
constexpr std::string_view kToday[] = {"18.03.96", "01.01.00", "29.02.96", "31.12.99",
                                       "01.03.00", "28.02.01", "31.01.26", "01.01.80"};

Words WordsOf(std::string_view text) {
  Words words;
  while (!text.empty()) {
    size_t end = text.find('\n');
    words.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return words;
}

// What the run writes of the words: a word from outside must never act on a terminal.
bool HoldsNoControlByte(std::string_view text) {
  for (char c : text)
    if (IsControlByte(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

namespace {

int gStartDirectory = -1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gStartDirectory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  FUZZ_CHECK(gStartDirectory >= 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view today = kToday[data[0] % std::size(kToday)];
  Words words = WordsOf(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  auto config = std::make_unique<Config>();
  config->msgFromAddressText = "2:2410/35";
  ReportRequest request;
  // /DEBUG writes the trace file into the current directory; libFuzzer's own files stay put.
  FUZZ_CHECK(chdir(ScratchDirectory().c_str()) == 0);
  Trace trace;
  SwitchScan scan = ScanSwitches(words, today, *config, request, trace);
  unlink("ZalDebug.dat");
  FUZZ_CHECK(fchdir(gStartDirectory) == 0);
  int scanFatal = scan.status.ok() ? 0 : scan.status.fatal().code;
  FUZZ_CHECK(scanFatal == 0 || scanFatal == 112 || scanFatal == 150 || scanFatal == 151);
  FUZZ_CHECK(scan.switchCount >= 0 && scan.switchCount <= static_cast<int>(words.size()));
  if (scanFatal != 0) return 0;

  Status dispatched = DispatchKeyword(words, scan.switchCount, today, *config, request);
  if (!dispatched.ok() && dispatched.fatal().cause == FatalCause::Usage) {
    FUZZ_CHECK(!dispatched.fatal().detail.empty() && HoldsNoControlByte(dispatched.fatal().detail));
    return 0;
  }
  int fatal = dispatched.ok() ? 0 : dispatched.fatal().code;
  FUZZ_CHECK(fatal == 0 || fatal == 100 || fatal == 101);
  FUZZ_CHECK(request.kind >= NoReport && request.kind <= SingleConnectionsReportMY);
  if (fatal != 0) return 0;
  UnreadWords unread = ExplainUnreadWords(words, scan, request);
  FUZZ_CHECK(HoldsNoControlByte(unread.unknownOption) && HoldsNoControlByte(unread.warning));
  FUZZ_CHECK(unread.unknownOption.empty() || request.kind == NoReport);
  if (request.kind >= ShiftedMonthReport && request.kind <= ShiftedMonthReportDMY)
    FUZZ_CHECK(request.nextMonth >= 1 && request.nextMonth <= 12);
  SelectionValues values = SelectionValuesOf(request);
  FUZZ_CHECK(values.kind == request.kind);
  return 0;
}
