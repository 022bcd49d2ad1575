#include "run/run_sequence.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "calls/time_file.h"
#include "config/config.h"
#include "config/config_reader.h"
#include "config/tariff_tables.h"
#include "display/console.h"
#include "display/screen.h"
#include "reports/report_exports.h"
#include "reports/reports.h"
#include "run/command_line.h"
#include "run/configuration_check.h"
#include "run/console_pages.h"
#include "run/fatal_error.h"
#include "run/stopwatch.h"
#include "util/calendar.h"
#include "util/cp437.h"
#include "util/text.h"
#include "util/version.h"
#include "vocabulary/report_request.h"
#include "vocabulary/trace.h"
#include "vocabulary/warnings.h"

namespace {

constexpr int kRunStopwatch = 0;

// Everything one run owns. Each step gets what it reads as a constant and what it fills as a
// reference; nothing of it is global.
struct Run {
  Run(Console& console, Warnings& warnings) : console(console), warnings(warnings) {}
  Console& console;
  Warnings& warnings;
  Trace trace;
  Config config;
  ReportRequest request;
  Stopwatches stopwatches;
};

// The configuration reader's progress on the console: "Lese Configfile" and its dots, each dot
// shown as it comes.
class ConsoleConfigProgress : public ConfigReadProgress {
 public:
  explicit ConsoleConfigProgress(Console& console) : console_(console) {}
  void ReadingStarted() override { console_.Write("Lese Configfile"); }
  void Dot() override {
    console_.Write(".");
    console_.Flush();
  }

 private:
  Console& console_;
};

// Where the time-file reader's and the report writers' news go: the status screen, the progress
// bar of the all-nodes report, the single-connection report, the interim report and the exports.
class ReadingOnScreen : public CallSink, public ReportDisplay {
 public:
  ReadingOnScreen(const Run& run, StatusScreen& screen)
      : context_{run.config, run.request, run.trace, *this}, screen_(screen), exports_(context_),
        warnings_(run.warnings) {}

  const ReportContext& context() const { return context_; }
  ReportExports& exports() { return exports_; }

  Status TimeFileStarted(std::string_view path) override {
    screen_.ShowTimeFilePath(path);
    timeFilePath_ = path;
    return {};
  }
  Status CallCounted(const CallRecord& call, std::string_view dialledNumber, const CallTotals& totals) override {
    const int kind = context_.request.kind;
    if (kind == NodeAlle) screen_.AdvanceProgressBar();
    screen_.ShowCallStatus(totals, call, kind);
    if (IsSingleConnectionKind(kind)) {
      if (Status written = Einzelbericht(context_, singleReport_, timeFilePath_, call); !written.ok()) return written;
    }
    if (!exports_.takesCalls()) return {};
    return exports_.AddCall(call, dialledNumber);
  }
  bool NeedsDialledNumbers() const override { return exports_.needsDialledNumbers(); }
  Status TimeFileFinished(std::string_view path, const CallTotals& totals) override {
    if (context_.config.zwischenBericht == 0 || context_.request.kind == NodeAlle) return {};
    return Zwischenbericht(context_, path, totals.fileCalls, totals.fileUnits, totals.fileSeconds);
  }
  void LongCall(std::string_view path, int64_t line, int32_t seconds) override {
    warnings_.Warn(FileLine(path, line), "eine Verbindung von " + std::to_string(seconds) +
                                             " Sekunden, l\x84nger als ein Tag: gez\x84hlt wie gelesen; ist die Zeile besch\x84" "digt?");
  }
  void ShowReportPath(std::string_view path) override { screen_.ShowReportPath(path); }
  void ShowMailStarted() override { screen_.ShowStatus("Generiere die Mail...                         "); }

 private:
  ReportContext context_;
  StatusScreen& screen_;
  ReportExports exports_;
  SingleReport singleReport_;
  std::string_view timeFilePath_;
  Warnings& warnings_;
};

// /DEBUG as the first word traces the whole run, starting with the words it was given.
Status StartTraceFromFirstWord(Run& run, const Words& words) {
  if (words.size() < 2 || !EqualsUpper(words[1], "/DEBUG")) return {};
  run.trace.SwitchOn();
  for (const char* text : {"-----------------------------------------", "Debug wurde eingeschaltet"})
    if (Status traced = run.trace.Log(text); !traced.ok()) return traced;
  for (size_t i = 0; i < words.size(); ++i) {
    char text[80];  // a longer word is cut, as the line has always been built in 80 bytes
    std::snprintf(text, sizeof text, "  \xFE Main: %zu'ter \x9A" "bergabeparameter = %.*s", i,
                  static_cast<int>(words[i].size()), words[i].data());
    if (Status traced = run.trace.Log(text); !traced.ok()) return traced;
  }
  return {};
}

// Zalvaris.cfg, its version and its tariff: a tariff the costing could not finish with is refused
// before any report is attempted, and after a wrong version.
Status ReadConfiguration(Run& run) {
  if (Status traced = run.trace.Log(" Main: Lese das Configfile aus"); !traced.ok()) return traced;
  ConsoleConfigProgress progress(run.console);
  if (Status read = Config_Lesen(run.config, progress, run.trace, run.warnings); !read.ok()) return read;
  if (Status traced = run.trace.Log(" Main: Pr\x81" "fe die eingelesene Configversion"); !traced.ok()) return traced;
  if (run.config.version.view() != kRequiredConfigVersion) return NumberedFatal(89);
  if (auto problem = FirstIncompleteZone(run.config)) return IncompleteZoneFatal(problem->zone, problem->key);
  return run.trace.Log(" Main: Initialisiere Tagesinformation");
}

// The switch scan and the keyword dispatch.
Status ReadCommandLine(Run& run, const Words& words) {
  std::string today = CurrentDate();
  SwitchScan scan = ScanSwitches(words, today, run.config, run.request, run.trace);
  if (!scan.status.ok()) return scan.status;
  if (scan.switchCount + 1 >= static_cast<int>(words.size())) return NumberedFatal(102);
  return DispatchKeyword(words, scan.switchCount, today, run.config, run.request);
}

// The report that the request asks for, from what the reader counted, the exports beside it, and
// with /MAIL the period report's message: the files are complete before the message tells of them.
Status WriteRequestedReport(const ReportContext& context, const ReadingResult& result, ReportExports& exports) {
  const int kind = context.request.kind;
  const bool periodReport = kind != NodeAlle && !IsSingleConnectionKind(kind);
  Status written = kind == NodeAlle ? Nodebericht(context, result.nodes)
                   : periodReport   ? Hauptbericht(context, result.totals)
                                    : Status{};  // the single connections are written as they come
  if (!written.ok()) return written;
  if (Status exported = exports.Finish(result.nodes); !exported.ok()) return exported;
  if (!periodReport || !context.request.mail) return {};
  return Mailgen(context, result.totals);
}

// The time files are read in a thread of their own, unless ZALVARIS_THREADS is 1: one thread
// does all the work then, which measurements compare against.
ReadingThreads ReadingThreadsOfEnvironment() {
  const char* threads = std::getenv("ZALVARIS_THREADS");
  return threads != nullptr && std::string_view(threads) == "1" ? ReadingThreads::One : ReadingThreads::Two;
}

// The status screen, the time files and the report.
Status ReadAndReport(Run& run) {
  if (Status traced = run.trace.Log(" Main: Zeichne den Rohscreen"); !traced.ok()) return traced;
  StatusScreen screen(run.console, run.config);
  screen.Draw(run.request.kind);
  if (Status traced = run.trace.Log(" Main: Aufruf von TimeFile_Lesen"); !traced.ok()) return traced;
  ReadingOnScreen sink(run, screen);
  ReadingResult result;
  if (Status read = TimeFile_Lesen(run.config, run.request, run.trace, sink, result, ReadingThreadsOfEnvironment()); !read.ok()) return read;
  if (Status written = WriteRequestedReport(sink.context(), result, sink.exports()); !written.ok()) return written;
  if (Status traced = run.trace.Log("  Timefile: R\x81" "cksprung wird vorbereitet"); !traced.ok()) return traced;
  return run.trace.Log(" Main: R\x81" "ckkehr TimeFile_lesen");
}

void PrintClosingLine(Console& console, double seconds) {
  char text[160];
  std::snprintf(text, sizeof text, "Danke f\x81r die Benutzung von Zalvaris V%s f\x81r Xenia ( %7.3f )",
                kProgramVersion, seconds);
  PrintCentered(console, "%s\n", text);
}

Status EndOfRun(const Run& run, int exitCode) {
  // The node list belonged to the time-file reader and is gone with it; the line marks the step.
  if (run.request.kind == NodeAlle) {
    if (Status traced = run.trace.Log(" Main: Speicher f\x81r Nodelist freigegeben"); !traced.ok()) return traced;
  }
  if (Status traced = run.trace.Log(" Main: Programm wird beendet"); !traced.ok()) return traced;
  return run.trace.Log("Programm wird beendet mit Errorcode -> " + std::to_string(exitCode));
}

// --help (-h) and --version (-V) as the first word answer at once and need no configuration, so
// that they work wherever a sysop asks them. True when the word was one of them.
bool AnsweredUnixOption(Console& console, const Words& words) {
  if (words.size() < 2) return false;
  if (words[1] == "--help" || words[1] == "-h") {
    console.Write(HelpText());
    return true;
  }
  if (words[1] == "--version" || words[1] == "-V") {
    console.Write(VersionLine());
    return true;
  }
  return false;
}

// The fixed sequence of a run, from the trace switch to the closing line. exitCode is set for a
// run that ends as planned: --help, --version, the INFO screen, the usage pages, or a report.
Status RunSequence(Run& run, const Words& words, int& exitCode) {
  if (AnsweredUnixOption(run.console, words)) {
    exitCode = 0;
    return {};
  }
  if (Status traced = StartTraceFromFirstWord(run, words); !traced.ok()) return traced;
  Stopwatch(run.stopwatches, kRunStopwatch);
  if (Status read = ReadConfiguration(run); !read.ok()) return read;
  if (words.size() > 1) {
    if (MatchKeyword(words[1], {"INFO"})) {
      ShowInfoScreen(run.console);
      exitCode = 0;
      return {};
    }
    if (Status read = ReadCommandLine(run, words); !read.ok()) return read;
  }
  run.console.ClearScreen();
  if (run.request.kind == Keiner) {
    ShowUsageScreens(run.console);
    exitCode = -1;
    return {};
  }
  if (Status done = ReadAndReport(run); !done.ok()) return done;
  run.console.CursorTo(kClosingLine.row, kClosingLine.column);
  PrintClosingLine(run.console, Stopwatch(run.stopwatches, kRunStopwatch));
  exitCode = run.request.mail ? run.config.msgExitLevel : 0;
  return EndOfRun(run, exitCode);
}

// Where nobody watches the screen (standard output is no terminal), a fatal error also says in one
// line on standard error what it was about, the file and the system's reason. A watchdog that is
// not met is no error and stays quiet there.
void WritePlainFatalLine(const Fatal& fatal, std::string_view configVersion, bool utf8) {
  if (isatty(STDOUT_FILENO) || (fatal.cause == FatalCause::Numbered && IsQuietCode(fatal.code))) return;
  std::string line = FatalPlainLine(fatal, configVersion);
  std::string bytes;
  if (utf8) AppendCp437AsUtf8(bytes, line);
  else bytes = line;
  // Lost when standard error is gone: the exit code still tells.
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, bytes.data(), bytes.size());
}

}  // namespace

int ZalvarisMain(int argc, char** argv) {
  const bool utf8 = LocaleIsUtf8();
  Words words(argv, argv + argc);
  if (words.size() > 1 && words[1] == "--check") return CheckConfiguration(utf8);
  Console console(STDOUT_FILENO, utf8);
  // Nobody watches a screen that goes to a pipe or a file: there each warning is written as it
  // occurs; on a terminal they wait below the closing line.
  Warnings warnings(!isatty(STDOUT_FILENO), utf8, STDERR_FILENO);
  // The configuration holds up to 25,000 prefixes: the run lives on the heap, not the stack.
  auto run = std::make_unique<Run>(console, warnings);
  int exitCode = 0;
  Status status = RunSequence(*run, words, exitCode);
  if (!status.ok()) {
    exitCode = FatalError(status.fatal(), console, run->trace, run->config.version.view());
    console.Flush();
    WritePlainFatalLine(status.fatal(), run->config.version.view(), utf8);
  }
  console.Flush();
  warnings.WriteCollected();
  return exitCode;
}
