/*
 * Turns a fatal condition into what the user sees and the exit code of the process, once for the
 * status screen and once as a single plain line. Both ways take message and exit code from the
 * same entry functions, so they agree on how a run ends. The plain form derives its words by
 * flattening the screen's message, except for the causes whose screen layout does not allow it.
 * Conditions with an entry also leave a line in the trace, and a trace that cannot be written
 * replaces the original condition as the reason for the end.
 */
#include "run/fatal_error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/tone.h"
#include "util/text/text.h"
#include "vocabulary/product_texts.h"
#include "vocabulary/warnings.h"

namespace {

// FatalMessage appends this line and OneLine cuts it off again, so both must use this one
// constant.
constexpr char kAbort[] = "                     Programm wird abgebrochen\n";
// Rows of the status screen where the messages of errors during report output start.
constexpr int kReportErrorRow = 17;
// Two rows lower than the other errors during report output; FatalEntryOf uses it for codes 110
// and 111.
constexpr int kMessageAreaErrorRow = 19;
// The row where the message of a time file that cannot be read starts.
constexpr int kTimeFileErrorRow = 20;
constexpr int kTraceExitCode = 255;
constexpr int kTimeFileExitCode = 255;
// A value of Zalvaris.cfg that no run can use ends as an incomplete tariff zone does.
constexpr int kConfigValueExitCode = 3;
// A command line that cannot be meant ends as the usage pages do.
constexpr int kUsageExitCode = 255;

// Has its own layout with a leading line break and without the closing line of FatalMessage.
// OneLine could not flatten it sensibly, so PlainText words code 89 itself.
std::string VersionMessage(std::string_view configVersion) {
  char text[1024];
  std::snprintf(text, sizeof text,
                "\n \xFE Fataler Fehler : Die Version des Config Files stimmt nicht mit der ben\x94tig-\n"
                "                     ten \x81" "berein. \n"
                "   \xFA Abhilfe      : Vergewissern Sie sich, das der Versions Paramater im\n"
                "                     Zalvaris.cfg File den richtigen Wert hat, oder verwenden\n"
                "                     sie die ben\x94tigte Configurationsdatei f\x81r Zalvaris.\n"
                "\n"
                "  -\xFE-   Ben\x94tigte Versionsnummer -> %s\n"
                "  -\xFE- Eingelesene Versionsnummer -> %s\n",
                kRequiredConfigVersion, std::string(configVersion).c_str());
  return text;
}

// The text passed in must end in a line break, otherwise the closing line would be attached to its
// last words.
std::string FatalMessage(std::string_view first_lines) {
  return " \xFE Fataler Fehler : " + std::string(first_lines) + kAbort;
}

// Writes no trace line, since the trace is the very thing that failed, and sounds no tone.
int TraceFailure(Console& console) {
  console.Write("\xFE Fataler Fehler : Logging nicht m\x94glich !!\n");
  return kTraceExitCode;
}

// Differs from TableFailure in its order and steps: the message comes before the tone, and nothing
// goes to the trace. The path shown is taken from the detail of the condition.
int TimeFileFailure(Console& console, const Fatal& fatal) {
  console.CursorTo(kTimeFileErrorRow, 0);
  WriteTimeFileFailure(console, fatal.detail, fatal.cause == FatalCause::TimeFileOpen ? kCannotOpen : kCannotRead);
  AlarmTone();
  return kTimeFileExitCode;
}

// The trace's line for a run that ends with a table entry; false when it cannot be written.
bool TraceAbnormalExit(const Trace& trace, int code) {
  // A trace that is switched off counts as written, so the callers need to handle only a real
  // failure.
  if (!trace.on()) return true;
  char text[80];
  std::snprintf(text, sizeof text, "  Error: Abnormal Programm exit mit Nummer -> %d !!", code);
  return trace.Log(text).ok();
}

// The order matters: the trace is written before the message, and if that fails the logging
// message appears in place of the original one and 255 is returned. The code decides about the
// tone and goes into the trace, while the entry supplies the exit code; code 253, for example, is
// traced as 253 but ends the process with 200.
int TableFailure(Console& console, const Trace& trace, int code, const FatalEntry& entry) {
  console.Write("\n");
  if (!IsQuietCode(code)) AlarmTone();
  if (!TraceAbnormalExit(trace, code)) return TraceFailure(console);
  // Row 0 means that the message follows directly at the current position, below the line break
  // written above.
  if (entry.cursorRow > 0) console.CursorTo(entry.cursorRow, 0);
  console.Write(entry.message);
  return entry.exitCode;
}

// The table's message as one line: without the "Fataler Fehler" lead and the closing "Programm
// wird abgebrochen", its continuation lines joined by a blank.
std::string OneLine(std::string_view message) {
  constexpr std::string_view kLead = " \xFE Fataler Fehler : ";
  constexpr std::string_view kWatchdogLead = " \xFE ";
  // The long lead has to be tried first, because the watchdog's lead is the beginning of it and
  // would match as well, leaving "Fataler Fehler :" in the line.
  if (message.starts_with(kLead)) message.remove_prefix(kLead.size());
  else if (message.starts_with(kWatchdogLead)) message.remove_prefix(kWatchdogLead.size());
  if (message.ends_with(kAbort)) message.remove_suffix(std::strlen(kAbort));
  std::string line;
  bool blank = false;
  for (char c : message) {
    bool space = c == '\n' || c == ' ';
    // A run of blanks and line breaks is only remembered here and written as one blank before the
    // next visible character. "in einer\n      falschen" becomes "in einer falschen", and blanks
    // at either end disappear.
    if (space && !line.empty()) blank = true;
    if (space) continue;
    if (blank) line += ' ';
    blank = false;
    line += c;
  }
  return line;
}

// Which of the message area's failures it was; detail is the MSGTYPE of an unknown type.
std::string AreaFailureWords(AreaFailure failure, std::string_view detail) {
  switch (failure) {
    case AreaFailure::Missing: return " (nicht vorhanden)";
    case AreaFailure::UnknownType: return " (MSGTYPE " + std::string(detail) + " ist weder SQUISH noch SDM)";
    case AreaFailure::NotSquish: return " (keine oder eine besch\x84" "digte Squish-Area)";
    case AreaFailure::None: return {};
  }
  return {};
}

// The screen's text of the condition in one line, and its number.
std::string PlainText(const Fatal& fatal, std::string_view configVersion, int& number) {
  // Every case sets number as well as returning the words; FatalPlainLine leaves the number out
  // for a quiet code. File names and system reasons are not added here but by FatalPlainLine.
  switch (fatal.cause) {
    case FatalCause::Numbered:
      number = fatal.code;
      if (fatal.code == 89)
        return "Die Version des Config Files stimmt nicht mit der ben\x94tigten \x81" "berein (ben\x94tigt " +
               std::string(kRequiredConfigVersion) + ", eingelesen " + std::string(configVersion) + ")";
      return OneLine(FatalEntryOf(fatal.code, configVersion).message);
    case FatalCause::IncompleteZone:
      number = fatal.code;
      return OneLine(IncompleteZoneEntry(fatal.zone, fatal.detail).message);
    case FatalCause::ConfigValue:
      number = fatal.code;
      return WithoutControlBytes(fatal.detail);
    case FatalCause::TimeFileOpen:
    case FatalCause::TimeFileRead:
      number = kTimeFileExitCode;
      return "Kann die Zeitdatei " + std::string(fatal.cause == FatalCause::TimeFileOpen ? kCannotOpen : kCannotRead);
    case FatalCause::TraceWrite:
      number = kTraceExitCode;
      return "Logging nicht m\x94glich !!";
    case FatalCause::Usage:
      number = kUsageExitCode;
      return WithoutControlBytes(fatal.detail);
  }
  return {};
}

}  // namespace

// Works in three steps: find the exit code, write the trace line, then print. A failing trace ends
// the run before the original line is printed, as it does on the screen.
int PlainFatalError(const Fatal& fatal, const PlainOutput& lines, const PlainOutput& errors, const Trace& trace,
                    std::string_view configVersion) {
  // This starting value is the result for TraceWrite, whose case below sets nothing.
  int exitCode = kTraceExitCode;
  switch (fatal.cause) {
    case FatalCause::Numbered:
      exitCode = FatalEntryOf(fatal.code, configVersion).exitCode;
      break;
    case FatalCause::IncompleteZone:
      exitCode = IncompleteZoneEntry(fatal.zone, fatal.detail).exitCode;
      break;
    case FatalCause::ConfigValue:
      exitCode = ConfigValueEntry(fatal.detail).exitCode;
      break;
    case FatalCause::TimeFileOpen:
    case FatalCause::TimeFileRead:
      exitCode = kTimeFileExitCode;
      break;
    case FatalCause::Usage:
      exitCode = kUsageExitCode;
      break;
    case FatalCause::TraceWrite:
      break;
  }
  // These are the causes that FatalError sends through TableFailure. The two lists must agree, or
  // the trace would differ between a run with a screen and one without.
  const bool tabled = fatal.cause == FatalCause::Numbered || fatal.cause == FatalCause::IncompleteZone ||
                      fatal.cause == FatalCause::ConfigValue || fatal.cause == FatalCause::Usage;
  // A usage error is traced under 255 rather than its own code, matching what FatalError passes
  // on.
  if (tabled && !TraceAbnormalExit(trace, fatal.cause == FatalCause::Usage ? kUsageExitCode : fatal.code)) {
    errors.Lines(FatalPlainLine(TraceWriteFatal(), configVersion));
    return kTraceExitCode;
  }
  std::string line = FatalPlainLine(fatal, configVersion);
  if (fatal.cause == FatalCause::Numbered && IsQuietCode(fatal.code)) lines.Lines(line);
  else errors.Lines(line);
  return exitCode;
}

// Appends the parts from general to specific, each only when it is present: an empty path and a
// system error of 0 add nothing, and neither does an area failure of None.
std::string FatalPlainLine(const Fatal& fatal, std::string_view configVersion) {
  int number = 0;
  std::string text = PlainText(fatal, configVersion, number);
  std::string line = "zalvaris: ";
  if (!(fatal.cause == FatalCause::Numbered && IsQuietCode(fatal.code))) line += "Fehler " + std::to_string(number) + ": ";
  line += text + AreaFailureWords(fatal.area, fatal.detail);
  if (!fatal.path.empty()) line += ": " + fatal.path;
  if (fatal.systemError != 0) line += ": " + std::string(std::strerror(fatal.systemError));
  // Runs over the finished line, so path and detail are both covered, and before the line feed is
  // added, since that is a control byte itself and has to survive.
  ControlBytesToQuestionMarks(line.data(), line.size());
  return line + "\n";
}

// The code is the program's internal number and need not be the exit code: 150 and 151 end with 0,
// and 253 with 200. An unknown code gets a general message and 255. Rows above 0 belong to errors
// that arise while the status screen is up.
FatalEntry FatalEntryOf(int code, std::string_view configVersion) {
  switch (code) {
    case 1:
      return {0, FatalMessage("Kann Zalvaris.cfg nicht \x94" "ffnen\n"), 1};
    case 2:
      return {kReportErrorRow, FatalMessage("Kann den Bericht nicht schreiben\n"), 2};
    case 89:
      return {0, VersionMessage(configVersion), 89};
    case kReportDirectoryBusy:
      return {0, FatalMessage("Das Berichtsverzeichnis wird von einem anderen Lauf benutzt\n"), kReportDirectoryBusy};
    case 100:
      return {0, FatalMessage("Falsche Angabe im Datum gefunden !!\n"), 100};
    case 101:
      return {0,
              FatalMessage("Die Nodeangabe die berechnet werden soll ist in einer\n"
                    "                     falschen Syntax oder zu kurz eingegeben worden\n"),
              101};
    case 102:
      return {0,
              FatalMessage("Es wurden nur Komandoschalter angegeben. Zur korekten\n"
                    "                     Funktion ist aber auch ein Parameter n\x94tig...\n"),
              102};
    case 110:
      return {kMessageAreaErrorRow,
              FatalMessage("Die angegebene MsgArea kann nicht ge\x94" "ffnet werden\n"), 110};
    case 111:
      return {kMessageAreaErrorRow,
              FatalMessage("Es kann keine Msg in dieser Area erstellt werden\n"), 111};
    case 112:
      return {0,
              FatalMessage("Der \x9A" "bergabeparameter /Mail muss mit einem weiteren\n"
                    "                     Parameter verkn\x81pft werden...\n"),
              112};
    case 150:
      // Starts with the short lead that OneLine knows and has no closing line about an abort,
      // because an unmet watchdog is a normal end.
      return {0, " \xFE Watchdog : Das \x81" "bergebene Datum ist noch nicht erreicht\n", 0};
    case 151:
      return {0, " \xFE Watchdog : Der \x81" "bergebene Tag ist noch nicht erreicht\n", 0};
    case 253:
      return {0, FatalMessage("Kann den Speicherblock f\x81r die Nodelist nicht allokieren\n"), 200};
    default:
      return {kReportErrorRow, " \xFE Unbekannter Fehler aufgetreten ??\n", 255};
  }
}

FatalEntry IncompleteZoneEntry(int zone, std::string_view key) {
  char text[256];
  // The key is given with its length because a string_view need not end in a zero byte. The limit
  // of 100 bytes leaves room in the 256 for the words, the closing bracket and the line break that
  // FatalMessage needs.
  std::snprintf(text, sizeof text, "Die Tarifzone %d im Zalvaris.cfg ist unvollst\x84ndig (%.*s)\n",
                zone, static_cast<int>(key.size() < 100 ? key.size() : 100), key.data());
  return {0, FatalMessage(text), 3};
}

// Adds the line break that FatalMessage expects at the end of its text.
FatalEntry ConfigValueEntry(std::string_view whereAndWhy) {
  return {0, FatalMessage(WithoutControlBytes(whereAndWhy) + "\n"), kConfigValueExitCode};
}

FatalEntry UsageEntry(std::string_view why) { return {0, FatalMessage(WithoutControlBytes(why) + "\n"), kUsageExitCode}; }

// Both limits are included. Besides the tone, this decides in the plain form whether the line
// carries "Fehler" and a number and which output receives it. Code 253 lies outside, so the failed
// allocation is treated as an error.
bool IsQuietCode(int code) { return code >= 150 && code <= 250; }

// Picks the closing steps by cause; the result is the exit code for the process. Only the causes
// with a table entry pass a code on for the tone and the trace.
int FatalError(const Fatal& fatal, Console& console, const Trace& trace, std::string_view configVersion) {
  switch (fatal.cause) {
    case FatalCause::Numbered:
      return TableFailure(console, trace, fatal.code, FatalEntryOf(fatal.code, configVersion));
    case FatalCause::IncompleteZone:
      return TableFailure(console, trace, fatal.code, IncompleteZoneEntry(fatal.zone, fatal.detail));
    case FatalCause::ConfigValue:
      return TableFailure(console, trace, fatal.code, ConfigValueEntry(fatal.detail));
    case FatalCause::TimeFileOpen:
    case FatalCause::TimeFileRead:
      return TimeFileFailure(console, fatal);
    case FatalCause::TraceWrite:
      return TraceFailure(console);
    case FatalCause::Usage:
      return TableFailure(console, trace, kUsageExitCode, UsageEntry(fatal.detail));
  }
  // Reached only for a cause outside the cases above; such a run ends like a failed trace.
  return TraceFailure(console);
}

// The path goes through WriteInput and not through Write like the fixed words, which is why the
// message is put out in three pieces instead of being built by FatalMessage.
void WriteTimeFileFailure(Console& console, std::string_view path, std::string_view reason) {
  console.Write(" \xFE Fataler Fehler : Kann ");
  console.WriteInput(path);
  console.Write(" \n                     " + std::string(reason) + "\n                    Programm wird abgebrochen\n");
}

void AlarmTone() {
  for (int round = 0; round < 3; ++round) {
    Beep(1000, 20);
    Beep(1200, 20);
    Beep(1400, 20);
  }
}
