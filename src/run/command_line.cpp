#include "run/command_line.h"

#include <algorithm>
#include <string>

#include "config/fido_address.h"
#include "run/date_text.h"
#include "run/report_days.h"
#include "run/watchdogs.h"
#include "util/calendar/calendar.h"
#include "util/text/text.h"
#include "vocabulary/warnings.h"

namespace {

// Keywords are read into a 100-byte buffer: longer words are compared by their first 99 bytes.
constexpr size_t kKeywordCapacity = 99;

bool HasSwitchPrefix(std::string_view word, std::string_view upper_prefix) {
  return EqualsUpper(SubString(word, 0, static_cast<int>(upper_prefix.size())), upper_prefix);
}

// The value of a switch: everything after its "=", as typed.
std::string_view ValueAfter(std::string_view word, std::string_view prefix) { return word.substr(prefix.size()); }

template <size_t N>
void Override(Field<N>& field, std::string_view value) {
  field = value;
  UnderscoreToBlank(field);
}

// Sets the address; false when value is given but is no complete FidoNet address.
bool OverrideAddress(Field<19>& text, FidoAddress& address, std::string_view value) {
  address = ParseFidoAddress(value);
  Override(text, value);
  return value.empty() || (value.size() <= text.capacity() && IsCompleteFidoAddress(text));
}

// ---- keyword table ----------------------------------------------------------------------------

enum Part { kNoPart, kDay, kMonth, kYear, kNode };
enum Defaults { kNoDefaults, kDayBefore, kDayMonthYear, kMonthYear, kYearOnly };
enum Check { kNoCheck, kDayAndMonth, kMonthOnly, kMonthAtMost12 };
enum Derived { kNothing, kNodeCompletion, kFollowingMonth, kWeekList };

constexpr int kAnyCount = -1;  // words after the keyword are ignored, kind fixed

struct KeywordRow {
  std::string_view keyword;
  std::string_view shortForm;
  int maxWords;  // kAnyCount: any number, ignored
  int baseKind;  // kind = baseKind + number of words
  Defaults defaults;
  Part parts[3];
  Check check;
  Derived derived;
};

// In the order they are tested. The node reports accept a missing node here so that it is
// reported as the node error, not as an unknown keyword.
constexpr KeywordRow kKeywords[] = {
    {"VORTAGESREPORT", "VT", 0, DayBeforeReport, kDayBefore, {}, kNoCheck, kNothing},
    {"TAGESREPORT", "TR", 3, DayReport, kDayMonthYear, {kDay, kMonth, kYear}, kDayAndMonth, kNothing},
    {"MONATSREPORT", "MR", 2, MonthReport, kMonthYear, {kMonth, kYear}, kMonthOnly, kNothing},
    {"JAHRESREPORT", "JR", 1, YearReport, kYearOnly, {kYear}, kNoCheck, kNothing},
    {"NODEMONATSREPORT", "NMR", 3, NodeMonthReportN - 1, kMonthYear, {kNode, kMonth, kYear}, kMonthOnly,
     kNodeCompletion},
    {"NODEJAHRESREPORT", "NJR", 2, NodeYearReportN - 1, kYearOnly, {kNode, kYear}, kNoCheck, kNodeCompletion},
    {"VERSETZTERMONATSREPORT", "VMR", 3, ShiftedMonthReport, kDayMonthYear, {kDay, kMonth, kYear}, kDayAndMonth,
     kFollowingMonth},
    {"NODEREPORT", "NR", kAnyCount, AllNodesReport, kNoDefaults, {}, kNoCheck, kNothing},
    {"WOCHENREPORT", "WR", 3, WeekReport, kDayMonthYear, {kDay, kMonth, kYear}, kDayAndMonth, kWeekList},
    {"EINZELVERBINDUNGSREPORT", "ER", 2, SingleConnectionsReport, kMonthYear, {kMonth, kYear}, kMonthAtMost12, kNothing},
};

void SetDefaults(Defaults defaults, std::string_view today, ReportRequest& request) {
  if (defaults == kDayBefore) {
    WeekDay before = DayBefore(today);
    request.day = before.day;
    request.month = before.month;
    request.year = before.year;
    return;
  }
  if (defaults == kDayMonthYear) request.day = SubString(today, 0, 2);
  if (defaults == kDayMonthYear || defaults == kMonthYear) request.month = SubString(today, 3, 2);
  if (defaults != kNoDefaults) request.year = SubString(today, 6, 2);
}

bool HasDigits(std::string_view word, size_t fewest, size_t most) {
  return word.size() >= fewest && word.size() <= most && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// A year of four digits from 1980 to 2079 stands for its last two digits, as the time files and
// the report names write it (1996 is 96, 2005 is 05); any other year of four digits is no year
// the program can name. A year of one or two digits is taken as it is.
bool SetYear(std::string_view word, ReportRequest& request) {
  if (word.size() != 4) {
    request.year = word;
    return true;
  }
  int year = NumberOf(word);
  if (year < 1980 || year > 2079) return false;
  char text[3] = {static_cast<char>('0' + year % 100 / 10), static_cast<char>('0' + year % 10), '\0'};
  request.year = text;
  return true;
}

// False for a year that is no year.
bool SetPart(Part part, std::string_view word, ReportRequest& request) {
  switch (part) {
    case kDay: request.day = word; break;
    case kMonth: request.month = word; break;
    case kYear: return SetYear(word, request);
    case kNode: request.node = word; break;
    case kNoPart: break;
  }
  return true;
}

// What the sysop is told about a date word that is no day, month or year, or empty for one that
// is: one or two digits for a day or a month, two or four for a year (one digit is read as ever).
// Without the check "5.3.96" was read as the 5th, "096" cut to "09" and "-96" named a file.
std::string DateWordProblem(Part part, Check check, std::string_view word) {
  std::string quoted = "\"";
  quoted += QuotedInput(word);
  quoted += '"';
  switch (part) {
    case kDay:
      if (HasDigits(word, 1, 2)) return {};
      return "Tag " + quoted + ": erwartet wird eine Zahl von 1 bis 31";
    case kMonth:
      if (HasDigits(word, 1, 2)) return {};
      return "Monat " + quoted + ": erwartet wird eine Zahl von " +
             (check == kMonthAtMost12 ? "0 bis 12 (0: das ganze Jahr)" : "1 bis 12");
    case kYear:
      if (HasDigits(word, 1, 2) || HasDigits(word, 4, 4)) return {};
      return "Jahr " + quoted + ": erwartet werden zwei Ziffern (96) oder vier von 1980 bis 2079 (1996)";
    case kNode:
    case kNoPart:
      return {};
  }
  return {};
}

// For a date written with dots ("5.3.96") in one word: the command line with the dots as blanks,
// when the keyword takes that many words.
std::string DottedDateHint(const KeywordRow& row, std::string_view keyword, const Words& parameters, size_t dotted) {
  std::string hint = "; Tag, Monat und Jahr stehen als eigene W\x94rter";
  std::string line(keyword);
  size_t count = parameters.size();
  for (size_t i = 0; i < parameters.size(); ++i) {
    std::string word(parameters[i]);
    if (i == dotted) {
      count += static_cast<size_t>(std::count(word.begin(), word.end(), '.'));
      std::replace(word.begin(), word.end(), '.', ' ');
    }
    line += ' ';
    line += word;
  }
  if (count > static_cast<size_t>(row.maxWords)) return hint;
  hint += ": ";
  hint += QuotedInput(line);
  return hint;
}

// The first parameter word that is no date word, as a usage error.
Status CheckDateWords(const KeywordRow& row, std::string_view keyword, const Words& parameters) {
  for (size_t i = 0; i < parameters.size(); ++i) {
    std::string problem = DateWordProblem(row.parts[i], row.check, parameters[i]);
    if (problem.empty()) continue;
    if (parameters[i].find('.') != std::string_view::npos) problem += DottedDateHint(row, keyword, parameters, i);
    return UsageFatal(problem);
  }
  return {};
}

bool DateInRange(Check check, const ReportRequest& request) {
  int day = NumberOf(request.day);
  int month = NumberOf(request.month);
  // A day its month does not have is as wrong as day 32 (31.02.96 is no date).
  int longest = month >= 1 && month <= 12 ? DaysInMonth(month, FullYear(NumberOf(request.year))) : 31;
  bool day_ok = day >= 1 && day <= longest;
  bool month_ok = month >= 1 && month <= 12;
  switch (check) {
    case kDayAndMonth: return day_ok && month_ok;
    case kMonthOnly: return month_ok;
    case kMonthAtMost12: return month <= 12;  // 0 asks for the whole year
    case kNoCheck: return true;
  }
  return true;
}

// Fatal only for a missing node.
Status Derive(Derived derived, const Config& config, ReportRequest& request) {
  switch (derived) {
    case kNodeCompletion:
      if (request.node.empty()) return NumberedFatal(101);
      request.node = CompleteNode(request.node.str(), config.msgFromAddressText.view());
      return {};
    case kFollowingMonth: {
      MonthOfYear next = FollowingMonth(NumberOf(request.month), NumberOf(request.year));
      request.nextMonth = next.month;
      request.nextYear = next.year;
      return {};
    }
    case kWeekList:
      BuildWeekList(request.day, request.month, request.year, request.week);
      return {};
    case kNothing:
      return {};
  }
  return {};
}

Status FillRequest(const KeywordRow& row, std::string_view keyword, const Words& parameters, std::string_view today,
                   const Config& config, ReportRequest& request) {
  SetDefaults(row.defaults, today, request);
  if (row.maxWords == kAnyCount) {
    request.kind = row.baseKind;
  } else {
    if (Status checked = CheckDateWords(row, keyword, parameters); !checked.ok()) return checked;
    request.kind = row.baseKind + static_cast<int>(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i)
      if (!SetPart(row.parts[i], parameters[i], request)) return NumberedFatal(100);
  }
  if (!DateInRange(row.check, request)) return NumberedFatal(100);
  return Derive(row.derived, config, request);
}

// Whether a word is written as an option or a switch.
bool IsOptionWord(std::string_view word) { return word.starts_with('-') || word.starts_with('/'); }

// The words as one text, a blank between them, each quoted as input.
std::string JoinedWords(const Words& words) {
  std::string joined;
  for (std::string_view word : words) {
    if (!joined.empty()) joined += ' ';
    joined += QuotedInput(word);
  }
  return joined;
}

// What each parameter word of a keyword is, for the warning about words too many.
const char* NameOf(Part part) {
  switch (part) {
    case kDay: return "Tag";
    case kMonth: return "Monat";
    case kYear: return "Jahr";
    case kNode: return "Node";
    case kNoPart: break;
  }
  return "";
}

std::string TooManyWordsText(const KeywordRow& row, std::string_view keyword, const Words& parameters) {
  std::string text = QuotedInput(keyword);
  if (row.maxWords == 0) {
    text += " nimmt kein Wort";
  } else {
    text += " nimmt h\x94" "chstens " + std::to_string(row.maxWords) + " W\x94rter (";
    for (int i = 0; i < row.maxWords; ++i) text += std::string(i == 0 ? "" : " ") + NameOf(row.parts[i]);
    text += ")";
  }
  Words extra(parameters.begin() + row.maxWords, parameters.end());
  return text + "; zu viel: " + JoinedWords(extra);
}

std::string_view PrefixBefore(std::string_view text, char separator) { return text.substr(0, text.find(separator)); }

}  // namespace

SwitchScan ScanSwitches(const Words& words, std::string_view today, Config& config, ReportRequest& request,
                        Trace& trace) {
  SwitchScan scan;
  for (size_t position = 0; position < words.size(); ++position) {
    std::string_view word = words[position];
    int fatal = 0;
    if (EqualsUpper(word, "/DEBUG")) {
      trace.SwitchOn();
      if (Status traced = trace.Log("Debug wurde von offset erkannt und korigiert"); !traced.ok())
        return {scan.switchCount, traced};
    } else if (EqualsUpper(word, "/MAIL")) {
      // A keyword must still be able to follow the switches found so far and this one.
      if (static_cast<int>(words.size()) < scan.switchCount + 3) return {scan.switchCount, NumberedFatal(112)};
      request.mail = true;
    } else if (HasSwitchPrefix(word, "/DATUM=")) {
      std::string_view value = ValueAfter(word, "/DATUM=");
      if (std::string problem = DatePatternProblem(value); !problem.empty()) return {scan.switchCount + 1, UsageFatal(problem)};
      if (!DateWatchdog(WatchdogPattern(value, today), today)) fatal = 150;
    } else if (HasSwitchPrefix(word, "/TAG=")) {
      std::string_view value = ValueAfter(word, "/TAG=");
      if (std::string problem = WeekdayProblem(value); !problem.empty()) return {scan.switchCount + 1, UsageFatal(problem)};
      if (!WeekdayWatchdog(value, today)) fatal = 151;
    } else if (HasSwitchPrefix(word, "/MSGVONNAME=")) {
      Override(config.msgFromName, ValueAfter(word, "/MSGVONNAME="));
    } else if (HasSwitchPrefix(word, "/MSGANNAME=")) {
      Override(config.msgToName, ValueAfter(word, "/MSGANNAME="));
    } else if (HasSwitchPrefix(word, "/MSGVONADR=")) {
      if (!OverrideAddress(config.msgFromAddressText, config.msgFromAddress, ValueAfter(word, "/MSGVONADR=")))
        scan.incompleteAddresses.push_back(word);
    } else if (HasSwitchPrefix(word, "/MSGANADR=")) {
      if (!OverrideAddress(config.msgToAddressText, config.msgToAddress, ValueAfter(word, "/MSGANADR=")))
        scan.incompleteAddresses.push_back(word);
    } else {
      continue;  // not a switch
    }
    ++scan.switchCount;
    scan.lastSwitchAt = position;
    if (fatal != 0) return {scan.switchCount, NumberedFatal(fatal)};
  }
  return scan;
}

Status DispatchKeyword(const Words& words, int switchCount, std::string_view today, const Config& config,
                       ReportRequest& request) {
  size_t position = static_cast<size_t>(switchCount) + 1;
  if (position >= words.size()) return {};
  Words parameters(words.begin() + static_cast<long>(position) + 1, words.end());
  int count = static_cast<int>(parameters.size());
  for (const KeywordRow& row : kKeywords) {
    if (!MatchKeyword(words[position], {row.keyword, row.shortForm})) continue;
    // More words than the keyword's longest form would spill into another report's kinds.
    if (row.maxWords != kAnyCount && count > row.maxWords) continue;
    return FillRequest(row, words[position], parameters, today, config, request);
  }
  return {};
}

UnreadWords ExplainUnreadWords(const Words& words, const SwitchScan& scan, const ReportRequest& request) {
  size_t position = static_cast<size_t>(scan.switchCount) + 1;
  if (position >= words.size()) return {};
  std::string_view keyword = words[position];
  Words parameters(words.begin() + static_cast<long>(position) + 1, words.end());
  if (request.kind == NoReport && scan.lastSwitchAt > static_cast<size_t>(scan.switchCount))
    return {{}, QuotedInput(words[scan.lastSwitchAt]) + " steht hinter dem Schl\x81sselwort; Schalter geh\x94ren davor"};
  if (request.kind == NoReport && IsOptionWord(keyword)) return {UnknownOptionText(keyword), {}};
  for (const KeywordRow& row : kKeywords) {
    if (!MatchKeyword(keyword, {row.keyword, row.shortForm})) continue;
    if (row.maxWords == kAnyCount) return {{}, IgnoredWordsText(keyword, parameters)};
    if (static_cast<int>(parameters.size()) <= row.maxWords) return {};
    return {{}, TooManyWordsText(row, keyword, parameters)};
  }
  if (request.kind != NoReport) return {};
  return {{}, QuotedInput(keyword) + " ist kein Schl\x81sselwort; siehe zalvaris --help"};
}

std::string UnknownOptionText(std::string_view word) {
  return QuotedInput(word) + (word.starts_with('-') ? ": unbekannte Option" : ": unbekannter Schalter") +
         "; siehe zalvaris --help";
}

std::string IgnoredWordsText(std::string_view keyword, const Words& ignored) {
  if (ignored.empty()) return {};
  return QuotedInput(keyword) + " liest keine weiteren W\x94rter; nicht gelesen: " + JoinedWords(ignored);
}

bool MatchKeyword(std::string_view word, std::initializer_list<std::string_view> keywords) {
  std::string upper = UpperCase(word.substr(0, kKeywordCapacity));
  for (std::string_view keyword : keywords)
    if (upper == UpperCase(keyword)) return true;
  return false;
}

Field<49> CompleteNode(std::string_view node, std::string_view ownAddress) {
  std::string completed(node);
  if (completed.find('/') == std::string::npos && completed.find(':') == std::string::npos)
    completed = std::string(PrefixBefore(ownAddress, '/')) + "/" + completed;
  if (completed.find(':') == std::string::npos)
    completed = std::string(PrefixBefore(ownAddress, ':')) + ":" + completed;
  return Field<49>(completed);
}
