/*
 * Shows a run's progress in one of two ways behind the ProgressView interface. ScreenProgress
 * forwards the events to a StatusScreen, which may hold back painting, so the view asks for the
 * latest state at the end of each time file and of the run. PlainProgress turns the start, each
 * finished time file, each written file or message and the end into one line each, and ignores the
 * rest. Callers get either one from the two factory functions.
 */
#include "run/progress_view.h"

#include <cstdio>
#include <string>

#include "display/screen_layout.h"
#include "platform/interruption.h"
#include "platform/monotonic_clock.h"
#include "reports/period_text.h"
#include "run/console_pages.h"
#include "vocabulary/money.h"
#include "vocabulary/product_texts.h"

namespace {

// What an interruption writes while the screen is up: it cancels an escape sequence cut off
// halfway (CAN), resets the colours and leaves the cursor below the frame, so the shell's prompt
// does not land in the middle of the screen.
constexpr std::string_view kRestoreBelowFrame = "\x18\x1b[0m\x1b[21;1H\r\n";

class ScreenProgress : public ProgressView {
 public:
  ScreenProgress(Console& console, const Config& config, ScreenPace pace)
      : console_(console), screen_(console, config, pace, MillisecondsSinceStart) {}
  // Withdraws the restore text, so that an interruption after the view is gone no longer moves the
  // cursor.
  ~ScreenProgress() override { SetTerminalRestore({}); }

  void ReportStarted(const ReportRequest& request, std::string_view) override {
    // Set before the first drawing, so that an interruption halfway through the frame already
    // finds the text that tidies up.
    SetTerminalRestore(kRestoreBelowFrame);
    screen_.Draw(request.kind);
  }
  void TimeFileStarted(std::string_view path) override { screen_.ShowTimeFilePath(path); }
  void CallCounted(const CallTotals& totals, const CallRecord& call) override { screen_.CallCounted(totals, call); }
  void TimeFileFinished(std::string_view, const CallTotals&) override { screen_.PaintLatest(); }
  void RunFinished(double seconds, const CallTotals&) override {
    // With a paced screen the last calls may not be painted yet; they have to be on it before the
    // cursor leaves for the closing line.
    screen_.PaintLatest();
    console_.CursorTo(kClosingLine.row, kClosingLine.column);
    PrintCentered(console_, "%s\n", ClosingText(seconds).c_str());
  }
  void BringUpToDate() override { screen_.PaintLatest(); }

  void ShowReportPath(std::string_view path) override { screen_.ShowReportPath(path); }
  void ShowMailStarted() override { screen_.ShowStatus("Generiere die Mail...                         "); }
  void FileWritten(WrittenFile, std::string_view) override {}
  void MessagePosted(std::string_view, uint32_t) override {}

 private:
  Console& console_;
  StatusScreen screen_;
};

// The name a plain line gives each kind of file.
const char* NameOf(WrittenFile file) {
  switch (file) {
    case WrittenFile::Report: return "Bericht";
    case WrittenFile::InterimReport: return "Zwischenbericht";
    case WrittenFile::SingleConnections: return "Einzelverbindungsnachweis";
    case WrittenFile::Csv: return "CSV-Export";
    case WrittenFile::Chart: return "Grafik";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new kind lacks a name.
  return "Datei";
}

class PlainProgress : public ProgressView {
 public:
  PlainProgress(const PlainOutput& output, const Config& config) : output_(output), config_(config) {}

  void ReportStarted(const ReportRequest& request, std::string_view commandWords) override {
    std::string line = StatusLabel(request.kind) + " (" + std::string(commandWords) + ")";
    std::string title = ReportTitle(request);
    if (title.back() != ' ') line += ": " + title;
    output_.Line(line);
  }
  void TimeFileStarted(std::string_view) override {}
  void CallCounted(const CallTotals&, const CallRecord&) override {}
  // Lets the time-file reader skip reporting calls. They still arrive when the single-connection
  // report or an export needs them, which is why CallCounted exists here with an empty body.
  bool ShowsCalls() const override { return false; }
  void TimeFileFinished(std::string_view path, const CallTotals& totals) override {
    output_.Line("Zeitdatei " + std::string(path) + ": " + std::to_string(totals.fileLines) + " Zeilen gelesen, " +
                 std::to_string(totals.fileCalls) + " Verbindungen gez\x84hlt");
  }
  void RunFinished(double seconds, const CallTotals& totals) override {
    char text[160];
    // The casts match %lld whatever integer type the totals use. A text longer than 159
    // characters, say from a long currency name, is cut and not written past the buffer.
    std::snprintf(text, sizeof text, "Fertig: %lld Verbindungen, %lld Einheiten, %.2f %s ( %.3f s )",
                  static_cast<long long>(totals.calls), static_cast<long long>(totals.units),
                  AmountOf(totals.units, config_.unitPrice), config_.currency.c_str(), seconds);
    output_.Line(text);
  }
  void BringUpToDate() override {}

  void ShowReportPath(std::string_view) override {}
  void ShowMailStarted() override {}
  void FileWritten(WrittenFile file, std::string_view path) override {
    output_.Line(std::string(NameOf(file)) + ": " + std::string(path));
  }
  void MessagePosted(std::string_view area, uint32_t number) override {
    output_.Line("Nachricht Nr. " + std::to_string(number) + " in " + std::string(area));
  }

 private:
  const PlainOutput& output_;
  const Config& config_;
};

}  // namespace

std::unique_ptr<ProgressView> MakeScreenProgress(Console& console, const Config& config, ScreenPace pace) {
  return std::make_unique<ScreenProgress>(console, config, pace);
}

// The view keeps references to output and config, so both must outlive it.
std::unique_ptr<ProgressView> MakePlainProgress(const PlainOutput& output, const Config& config) {
  return std::make_unique<PlainProgress>(output, config);
}

std::string ClosingText(double seconds) {
  char text[160];
  // The seconds are padded to seven characters: 1.5 prints as two spaces and 1.500.
  std::snprintf(text, sizeof text, "Danke f\x81r die Benutzung von Zalvaris V%s f\x81r Xenia ( %7.3f )",
                kProgramVersion, seconds);
  return text;
}
