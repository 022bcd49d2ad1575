#include "run/fatal_error.h"

#include <cstdio>
#include <cstdlib>

#include "platform/tone.h"
#include "util/version.h"

namespace {

constexpr char kAbort[] = "                     Programm wird abgebrochen\n";
// Rows of the status screen where the messages of errors during report output start.
constexpr int kReportErrorRow = 17;
constexpr int kMessageAreaErrorRow = 19;
// The row where the message of a time file that cannot be read starts.
constexpr int kTimeFileErrorRow = 20;
constexpr int kTraceExitCode = 255;
constexpr int kTimeFileExitCode = 255;
constexpr int kUsageExitCode = 255;
constexpr char kTraceMessage[] = "Logging nicht m\x94glich !!";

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

std::string FatalMessage(std::string_view first_lines) {
  return " \xFE Fataler Fehler : " + std::string(first_lines) + kAbort;
}

int TraceFailure(Console& console) {
  console.Write("\xFE Fataler Fehler : " + std::string(kTraceMessage) + "\n");
  return kTraceExitCode;
}

// The trace's line for a run that ends with a numbered failure; false when it cannot be written.
bool TraceAbnormalExit(const Trace& trace, int code) {
  if (!trace.on()) return true;
  char text[80];
  std::snprintf(text, sizeof text, "  Error: Abnormal Programm exit mit Nummer -> %d !!", code);
  return trace.Log(text).ok();
}

int TimeFileFailure(Console& console, const Fatal& fatal) {
  console.CursorTo(kTimeFileErrorRow, 0);
  WriteTimeFileFailure(console, fatal.detail, fatal.cause == FatalCause::TimeFileOpen ? kCannotOpen : kCannotRead);
  AlarmTone();
  return kTimeFileExitCode;
}

int TableFailure(Console& console, const Trace& trace, int code, const FatalEntry& entry) {
  console.Write("\n");
  if (!IsQuietCode(code)) AlarmTone();
  if (!TraceAbnormalExit(trace, code)) return TraceFailure(console);
  if (entry.cursorRow > 0) console.CursorTo(entry.cursorRow, 0);
  console.Write(entry.message);
  return entry.exitCode;
}

}  // namespace

FatalEntry FatalEntryOf(int code, std::string_view configVersion) {
  switch (code) {
    case 1:
      return {0, FatalMessage("Kann Zalvaris.cfg nicht \x94" "ffnen\n"), 1};
    case 2:
      return {kReportErrorRow, FatalMessage("Kann den Bericht nicht schreiben\n"), 2};
    case 89:
      return {0, VersionMessage(configVersion), 89};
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
  std::snprintf(text, sizeof text, "Die Tarifzone %d im Zalvaris.cfg ist unvollst\x84ndig (%.*s)\n",
                zone, static_cast<int>(key.size() < 100 ? key.size() : 100), key.data());
  return {0, FatalMessage(text), 3};
}

bool IsQuietCode(int code) { return code >= 150 && code <= 250; }

int FatalError(const Fatal& fatal, Console& console, const Trace& trace, std::string_view configVersion) {
  switch (fatal.cause) {
    case FatalCause::Numbered:
      return TableFailure(console, trace, fatal.code, FatalEntryOf(fatal.code, configVersion));
    case FatalCause::IncompleteZone:
      return TableFailure(console, trace, fatal.code, IncompleteZoneEntry(fatal.zone, fatal.detail));
    case FatalCause::TimeFileOpen:
    case FatalCause::TimeFileRead:
      return TimeFileFailure(console, fatal);
    case FatalCause::TraceWrite:
      return TraceFailure(console);
    case FatalCause::Usage:
      console.Write(FatalMessage(fatal.detail + "\n"));
      return kUsageExitCode;
  }
  return TraceFailure(console);
}

int PlainFatalError(const Fatal& fatal, const PlainOutput& lines, const PlainOutput& errors, const Trace& trace,
                    std::string_view configVersion) {
  auto failure = [&](int number, std::string_view message) {
    errors.Line("zalvaris: Fehler " + std::to_string(number) + ": " + OneLineMessage(message));
  };
  switch (fatal.cause) {
    case FatalCause::Numbered:
    case FatalCause::IncompleteZone: {
      FatalEntry entry = fatal.cause == FatalCause::Numbered ? FatalEntryOf(fatal.code, configVersion)
                                                             : IncompleteZoneEntry(fatal.zone, fatal.detail);
      if (!TraceAbnormalExit(trace, fatal.code)) {
        failure(kTraceExitCode, kTraceMessage);
        return kTraceExitCode;
      }
      if (IsQuietCode(fatal.code)) lines.Line(OneLineMessage(entry.message));
      else failure(fatal.code, entry.message);
      return entry.exitCode;
    }
    case FatalCause::TimeFileOpen:
    case FatalCause::TimeFileRead:
      failure(kTimeFileExitCode, "Kann " + fatal.detail + " " +
                                     std::string(fatal.cause == FatalCause::TimeFileOpen ? kCannotOpen : kCannotRead));
      return kTimeFileExitCode;
    case FatalCause::TraceWrite:
      break;
    case FatalCause::Usage:
      errors.Line("zalvaris: " + fatal.detail);
      return kUsageExitCode;
  }
  failure(kTraceExitCode, kTraceMessage);
  return kTraceExitCode;
}

std::string OneLineMessage(std::string_view message) {
  std::string line;
  for (char c : message) {
    bool blank = c == ' ' || c == '\n';
    if (blank && (line.empty() || line.back() == ' ')) continue;
    line += blank ? ' ' : c;
  }
  for (std::string_view heading : {"\xFE Fataler Fehler : ", "\xFE "})
    if (line.starts_with(heading)) line.erase(0, heading.size());
  for (std::string_view ending : {" Programm wird abgebrochen ", " "})
    if (line.ends_with(ending)) line.erase(line.size() - ending.size());
  return line;
}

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
