#include "run/run_sequence.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "calls/time_file.h"
#include "config/config.h"
#include "config/config_reader.h"
#include "config/fido_address.h"
#include "config/tariff_tables.h"
#include "display/console.h"
#include "display/screen.h"
#include "platform/directory_lock.h"
#include "platform/interruption.h"
#include "platform/monotonic_clock.h"
#include "platform/terminal.h"
#include "reports/report_exports.h"
#include "reports/reports.h"
#include "run/command_line.h"
#include "run/configuration_check.h"
#include "run/console_pages.h"
#include "run/date_text.h"
#include "run/fatal_error.h"
#include "run/output_mode.h"
#include "run/progress_view.h"
#include "run/stopwatch.h"
#include "util/calendar/calendar.h"
#include "util/text/plain_output.h"
#include "util/text/text.h"
#include "vocabulary/product_texts.h"
#include "vocabulary/report_request.h"
#include "vocabulary/trace.h"
#include "vocabulary/warnings.h"

namespace {

constexpr int kRunStopwatch = 0;
// The status screen's size: a smaller terminal gets plain lines (in auto).
constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
// How long a run waits for another run's lock on the report directory unless ZALVARIS_LOCK_WAIT
// says otherwise: a year report over ten million lines takes a few seconds.
constexpr int kDefaultLockWaitSeconds = 60;
constexpr int kLockPollMilliseconds = 100;
// Where the command line's warnings say they come from.
constexpr std::string_view kCommandLine = "zalvaris";

// Everything one run owns. Each step gets what it reads as a constant and what it fills as a
// reference; nothing of it is global.
struct Run {
  Run(Console& console, OutputMode mode, Warnings& warnings)
      : console(console), mode(mode), lines(STDOUT_FILENO, console.utf8()), errorLines(STDERR_FILENO, console.utf8()),
        warnings(warnings) {}
  bool plain() const { return mode == OutputMode::PlainLines; }

  Console& console;
  const OutputMode mode;
  const PlainOutput lines;       // plain mode's progress
  const PlainOutput errorLines;  // plain mode's failure line
  Warnings& warnings;
  Trace trace;
  Config config;
  ReportRequest request;
  Stopwatches stopwatches;
  std::string commandWords;  // the keyword and the words after it
  std::string unknownOption; // the line naming an option nobody knows, shown before the usage pages
  DirectoryLock reportLock;  // held from before the first report file until the run ends
  std::unique_ptr<ProgressView> progress;
  CallTotals totals;
};

// The configuration reader's progress on the console: "Lese Configfile" and its dots, each dot
// shown as it comes. Plain lines leave it out.
class ConsoleConfigProgress : public ConfigReadProgress {
 public:
  explicit ConsoleConfigProgress(Console* console) : console_(console) {}
  void ReadingStarted() override {
    if (console_ != nullptr) console_->Write("Lese Configfile");
  }
  void Dot() override {
    if (console_ == nullptr) return;
    console_->Write(".");
    console_->Flush();
  }

 private:
  Console* console_;
};

// Where the time-file reader's news go: the progress view, the single-connection report, the
// interim report and the exports.
class ReadingSink : public CallSink {
 public:
  ReadingSink(const Run& run, ProgressView& view)
      : context_{run.config, run.request, run.trace, view}, view_(view), exports_(context_), warnings_(run.warnings) {}

  const ReportContext& context() const { return context_; }
  ReportExports& exports() { return exports_; }

  Status TimeFileStarted(std::string_view path) override {
    view_.TimeFileStarted(path);
    timeFilePath_ = path;
    return {};
  }
  bool TakesCalls() const override {
    return view_.ShowsCalls() || IsSingleConnectionKind(context_.request.kind) || exports_.takesCalls();
  }
  bool CallCounted(const CallRecord& call, std::string_view dialledNumber, const CallTotals& totals) override {
    view_.CallCounted(totals, call);
    failure_ = HandOn(call, dialledNumber);
    return failure_.ok();
  }
  Status CallFailure() const override { return failure_; }
  bool NeedsDialledNumbers() const override { return exports_.needsDialledNumbers(); }
  Status TimeFileFinished(std::string_view path, const CallTotals& totals) override {
    view_.TimeFileFinished(path, totals);
    if (context_.config.interimReport == 0 || context_.request.kind == AllNodesReport) return {};
    return AppendInterimReport(context_, path, totals.fileCalls, totals.fileUnits, totals.fileSeconds);
  }
  void LongCall(std::string_view path, int64_t line, int32_t seconds) override {
    warnings_.Warn(FileLine(path, line), "eine Verbindung von " + std::to_string(seconds) +
                                             " Sekunden, l\x84nger als ein Tag: gez\x84hlt wie gelesen; ist die Zeile besch\x84" "digt?");
  }

 private:
  // The call into the single-connection report and the exports that take calls.
  Status HandOn(const CallRecord& call, std::string_view dialledNumber) {
    if (IsSingleConnectionKind(context_.request.kind)) {
      if (Status written = AppendSingleConnection(context_, singleReport_, timeFilePath_, call); !written.ok()) return written;
    }
    if (!exports_.takesCalls()) return {};
    return exports_.AddCall(call, dialledNumber);
  }

  ReportContext context_;
  ProgressView& view_;
  ReportExports exports_;
  SingleReport singleReport_;
  std::string_view timeFilePath_;
  Warnings& warnings_;
  Status failure_;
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
  ConsoleConfigProgress progress(run.plain() ? nullptr : &run.console);
  std::optional<Fatal> refused;
  if (Status read = ReadConfig(run.config, progress, run.trace, run.warnings, refused); !read.ok()) return read;
  if (Status traced = run.trace.Log(" Main: Pr\x81" "fe die eingelesene Configversion"); !traced.ok()) return traced;
  if (run.config.version.view() != kRequiredConfigVersion) return NumberedFatal(89);
  if (refused) return *refused;
  if (auto problem = FirstIncompleteZone(run.config)) return IncompleteZoneFatal(problem->zone, problem->key);
  return run.trace.Log(" Main: Initialisiere Tagesinformation");
}

// Only the period reports are posted with /MAIL; the all-nodes and single-connection reports
// write their files alone.
bool IsPeriodReport(int kind) { return kind != NoReport && kind != AllNodesReport && !IsSingleConnectionKind(kind); }

// An address of the message that is no address is said; where the run will post the message it
// is refused before anything is read or posted. Zalvaris.cfg's own were said when it was read.
Status CheckMessageAddresses(Run& run, const SwitchScan& scan) {
  const bool posts = run.request.mail && IsPeriodReport(run.request.kind);
  for (std::string_view word : scan.incompleteAddresses) {
    std::string what(kNoCompleteAddress);
    if (posts) return UsageFatal(std::string(word) + ": " + what + "; mit /MAIL wird nichts geschrieben");
    run.warnings.Warn(word, what + "; mit /MAIL bricht der Lauf ab, ehe er etwas schreibt");
  }
  if (!posts) return {};
  if (std::string problem = IncompleteMessageAddresses(run.config); !problem.empty()) return ConfigValueFatal(problem);
  return {};
}

// The switch scan and the keyword dispatch; then what the words leave unread is said, and the
// message's addresses are checked.
Status ReadCommandLine(Run& run, const Words& words) {
  std::string today = CurrentDate();
  SwitchScan scan = ScanSwitches(words, today, run.config, run.request, run.trace);
  if (!scan.status.ok()) return scan.status;
  if (scan.switchCount + 1 >= static_cast<int>(words.size())) return NumberedFatal(102);
  for (size_t i = static_cast<size_t>(scan.switchCount) + 1; i < words.size(); ++i) {
    if (!run.commandWords.empty()) run.commandWords += ' ';
    run.commandWords += words[i];
  }
  if (Status dispatched = DispatchKeyword(words, scan.switchCount, today, run.config, run.request); !dispatched.ok())
    return dispatched;
  UnreadWords unread = ExplainUnreadWords(words, scan, run.request);
  if (!unread.warning.empty()) run.warnings.Warn(kCommandLine, unread.warning);
  run.unknownOption = std::move(unread.unknownOption);
  return CheckMessageAddresses(run, scan);
}

// The usage pages, after the line that names an unknown option when there is one: on standard
// error with plain lines, at the top of the cleared screen otherwise.
void ShowUsagePages(const Run& run) {
  const std::string named = run.unknownOption.empty() ? "" : std::string(kCommandLine) + ": " + run.unknownOption;
  if (run.plain()) {
    if (!named.empty()) run.errorLines.Line(named);
    run.lines.Lines(UsagePagesPlainText());
    return;
  }
  run.console.ClearScreen();
  if (!named.empty()) run.console.Write(named + "\n");
  ShowUsageScreens(run.console);
}

// The seconds to wait for the report directory's lock: ZALVARIS_LOCK_WAIT, or the default.
Status LockWaitSeconds(int& seconds) {
  const char* value = std::getenv("ZALVARIS_LOCK_WAIT");
  seconds = kDefaultLockWaitSeconds;
  if (value == nullptr) return {};
  std::string_view text = value;
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return UsageFatal(std::string("ZALVARIS_LOCK_WAIT=") + QuotedInput(text) + ": erwartet werden Sekunden (0 bis 99999)");
  seconds = NumberOf(text);
  return {};
}

// Two runs writing into one report directory at once would mix their files (einzel.ber and
// zwischen.ber are appended to, a report is replaced twice): a run holds the directory's lock
// until it ends, and waits a bounded time for a run that holds it, saying so. A directory that
// is not there is left to the report writers, which say so; one whose file system takes no lock
// is written as before, with a warning.
Status LockReportDirectory(Run& run) {
  int waitSeconds = 0;
  if (Status read = LockWaitSeconds(waitSeconds); !read.ok()) return read;
  const std::string directory = run.config.reportDirectory.empty() ? "." : run.config.reportDirectory.str();
  LockAttempt attempt = run.reportLock.TryTake(directory);
  if (attempt == LockAttempt::Busy) {
    std::string waiting = "Warte auf das Berichtsverzeichnis " + WithoutControlBytes(directory) +
                          ": ein anderer Lauf schreibt dort (h\x94" "chstens " + std::to_string(waitSeconds) + " s)";
    if (run.plain()) {
      run.lines.Line(waiting);
    } else {
      run.console.Write("\n" + waiting + "\n");  // below "Lese Configfile...", which ends no line
      run.console.Flush();
    }
    const int64_t deadline = MillisecondsSinceStart() + int64_t{waitSeconds} * 1000;
    while (attempt == LockAttempt::Busy && MillisecondsSinceStart() < deadline) {
      SleepMilliseconds(kLockPollMilliseconds);
      attempt = run.reportLock.TryTake(directory);
    }
    if (attempt == LockAttempt::Busy) return PathFatal(kReportDirectoryBusy, directory, 0);
  }
  const int error = run.reportLock.systemError();
  if (attempt == LockAttempt::Failed && error != ENOENT && error != ENOTDIR) {
    run.warnings.Warn(directory, std::string("keine Sperre gegen einen gleichzeitigen Lauf m\x94glich (") +
                                     std::strerror(error) + "); die Berichte werden ohne sie geschrieben");
  }
  return {};
}

// The report that the request asks for, from what the reader counted, the exports beside it, and
// with /MAIL the period report's message: the files are complete before the message tells of them.
Status WriteRequestedReport(const ReportContext& context, const ReadingResult& result, ReportExports& exports) {
  const int kind = context.request.kind;
  const bool periodReport = IsPeriodReport(kind);
  Status written = kind == AllNodesReport ? WriteAllNodesReport(context, result.nodes)
                   : periodReport   ? WritePeriodReport(context, result.totals)
                                    : Status{};  // the single connections are written as they come
  if (!written.ok()) return written;
  if (Status exported = exports.Finish(result.nodes); !exported.ok()) return exported;
  if (!periodReport || !context.request.mail) return {};
  return PostReportMessage(context, result.totals);
}

// The view of the run's progress that its output mode asks for.
std::unique_ptr<ProgressView> MakeProgress(const Run& run) {
  if (run.plain()) return MakePlainProgress(run.lines, run.config);
  ScreenPace pace = run.mode == OutputMode::EveryCallScreen ? ScreenPace::EveryCall : ScreenPace::Paced;
  return MakeScreenProgress(run.console, run.config, pace);
}

// The status screen, the time files and the report.
Status ReadAndReport(Run& run) {
  if (Status traced = run.trace.Log(" Main: Zeichne den Rohscreen"); !traced.ok()) return traced;
  run.progress = MakeProgress(run);
  run.progress->ReportStarted(run.request, run.commandWords);
  if (Status traced = run.trace.Log(" Main: Aufruf von TimeFile_Lesen"); !traced.ok()) return traced;
  ReadingSink sink(run, *run.progress);
  ReadingResult result;
  if (Status read = ReadTimeFiles(run.config, run.request, run.trace, sink, result); !read.ok()) return read;
  run.totals = result.totals;
  if (Status written = WriteRequestedReport(sink.context(), result, sink.exports()); !written.ok()) return written;
  if (Status traced = run.trace.Log("  Timefile: R\x81" "cksprung wird vorbereitet"); !traced.ok()) return traced;
  return run.trace.Log(" Main: R\x81" "ckkehr TimeFile_lesen");
}

Status EndOfRun(const Run& run, int exitCode) {
  // The node list belonged to the time-file reader and is gone with it; the line marks the step.
  if (run.request.kind == AllNodesReport) {
    if (Status traced = run.trace.Log(" Main: Speicher f\x81r Nodelist freigegeben"); !traced.ok()) return traced;
  }
  if (Status traced = run.trace.Log(" Main: Programm wird beendet"); !traced.ok()) return traced;
  return run.trace.Log("Programm wird beendet mit Errorcode -> " + std::to_string(exitCode));
}

// --help (-h) and --version (-V) as the first word answer at once and need no configuration, so
// that they work wherever a sysop asks them; both are plain text. True when the word was one of
// them.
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
  // Any other option is unknown; like the options known, it is answered before the configuration.
  if (words.size() > 1 && words[1].starts_with('-')) {
    run.unknownOption = UnknownOptionText(words[1]);
    ShowUsagePages(run);
    exitCode = -1;
    return {};
  }
  if (Status traced = StartTraceFromFirstWord(run, words); !traced.ok()) return traced;
  Stopwatch(run.stopwatches, kRunStopwatch);
  if (Status read = ReadConfiguration(run); !read.ok()) return read;
  if (words.size() > 1) {
    if (MatchKeyword(words[1], {"INFO"})) {
      std::string ignored = IgnoredWordsText(words[1], Words(words.begin() + 2, words.end()));
      if (!ignored.empty()) run.warnings.Warn(kCommandLine, ignored);
      if (run.plain()) run.lines.Lines(InfoPlainText());
      else ShowInfoScreen(run.console);
      exitCode = 0;
      return {};
    }
    if (Status read = ReadCommandLine(run, words); !read.ok()) return read;
  }
  if (run.request.kind == NoReport) {
    ShowUsagePages(run);
    exitCode = -1;
    return {};
  }
  if (Status locked = LockReportDirectory(run); !locked.ok()) return locked;
  if (!run.plain()) run.console.ClearScreen();
  if (Status done = ReadAndReport(run); !done.ok()) return done;
  run.progress->RunFinished(Stopwatch(run.stopwatches, kRunStopwatch), run.totals);
  exitCode = run.request.mail ? run.config.msgExitLevel : 0;
  return EndOfRun(run, exitCode);
}

// The output mode the first word or the environment asks for; an unknown one ends the run as a
// usage error. A first word that chose it is taken out of words.
Status ChooseOutputMode(Words& words, OutputMode& mode) {
  std::string_view first = words.size() > 1 ? words[1] : std::string_view();
  const bool option = first.starts_with(kScreenOption);
  std::string_view value = OutputModeValue(first, std::getenv("ZALVARIS_SCREEN"));
  std::optional<OutputMode> named = OutputModeNamed(value, TerminalHolds(STDOUT_FILENO, kScreenRows, kScreenColumns));
  if (!named) {
    return UsageFatal((option ? "--screen=" : "ZALVARIS_SCREEN=") + std::string(value) +
                      ": unbekannte Bildschirmausgabe; erlaubt sind auto, paced, plain und every");
  }
  if (option) words.erase(words.begin() + 1);
  mode = *named;
  return {};
}

// NO_COLOR set and not empty asks for a screen without colour attributes (no-color.org).
bool ColourWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  return noColour == nullptr || *noColour == '\0';
}

}  // namespace

int ZalvarisMain(int argc, char** argv) {
  HandleInterruptions();
  KeepRunningWhenOutputCloses();
  const bool utf8 = LocaleIsUtf8();
  Words words(argv, argv + argc);
  OutputMode mode = OutputMode::EveryCallScreen;
  if (Status chosen = ChooseOutputMode(words, mode); !chosen.ok())
    return PlainFatalError(chosen.fatal(), PlainOutput(STDOUT_FILENO, utf8), PlainOutput(STDERR_FILENO, utf8), Trace(), "");
  if (words.size() > 1 && words[1] == "--check") return CheckConfiguration(utf8);
  if (mode == OutputMode::PlainLines) AnnounceInterruptionsOn(STDERR_FILENO);
  Console console(STDOUT_FILENO, utf8, ColourWanted());
  // With plain lines each warning is written as it occurs; below a screen the warnings wait for
  // the closing line, so that they are the last thing the sysop sees.
  Warnings warnings(mode == OutputMode::PlainLines, utf8, STDERR_FILENO);
  // The configuration holds up to 25,000 prefixes: the run lives on the heap, not the stack.
  auto run = std::make_unique<Run>(console, mode, warnings);
  int exitCode = 0;
  Status status = RunSequence(*run, words, exitCode);
  if (!status.ok()) {
    if (run->progress) run->progress->BringUpToDate();
    exitCode = run->plain() ? PlainFatalError(status.fatal(), run->lines, run->errorLines, run->trace,
                                              run->config.version.view())
                            : FatalError(status.fatal(), console, run->trace, run->config.version.view());
  }
  console.Flush();
  warnings.WriteCollected();
  return exitCode;
}
