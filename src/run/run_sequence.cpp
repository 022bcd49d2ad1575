#include "run/run_sequence.h"

#include <cstdio>
#include <string>

#include "calls/time_file.h"
#include "config/config.h"
#include "config/config_reader.h"
#include "config/tariff_tables.h"
#include "display/console.h"
#include "display/screen.h"
#include "run/command_line.h"
#include "run/console_pages.h"
#include "run/fatal_error.h"
#include "run/report_request.h"
#include "run/stopwatch.h"
#include "run/trace.h"
#include "util/calendar.h"
#include "util/text.h"
#include "util/version.h"

namespace {

constexpr int kRunStopwatch = 0;
// The closing line stands below the status screen's frame.
constexpr int kClosingRow = 21;

void Trace(std::string_view text) {
  if (gRequest.debug) TraceLog(text);
}

// /DEBUG as the first word traces the whole run, starting with the words it was given.
void StartTraceFromFirstWord(int argc, char** argv) {
  if (argc < 2 || !EqualsUpper(argv[1], "/DEBUG")) return;
  gRequest.debug = true;
  TraceLog("-----------------------------------------");
  TraceLog("Debug wurde eingeschaltet");
  for (int i = 0; i < argc; ++i) {
    char text[80];  // a longer word is cut, as the line has always been built in 80 bytes
    std::snprintf(text, sizeof text, "  \xFE Main: %d'ter \x9A" "bergabeparameter = %s", i, argv[i]);
    TraceLog(text);
  }
}

void CheckConfigVersion() {
  Trace(" Main: Pr\x81" "fe die eingelesene Configversion");
  if (gConfig.version.view() != kRequiredConfigVersion) FatalError(89);
}

// The switch scan and the keyword dispatch; a fatal condition of either ends the run here.
void ReadCommandLine(const Words& words) {
  std::string today = CurrentDate();
  SwitchScan scan = ScanSwitches(words, today, gConfig, gRequest);
  if (scan.fatalCode != 0) FatalError(scan.fatalCode);
  if (scan.switchCount + 1 >= static_cast<int>(words.size())) FatalError(102);
  if (int code = DispatchKeyword(words, scan.switchCount, today, gConfig, gRequest); code != 0) FatalError(code);
}

void PrintClosingLine(double seconds) {
  char text[160];
  std::snprintf(text, sizeof text, "Danke f\x81r die Benutzung von Zalvaris V%s f\x81r Xenia ( %7.3f )",
                kProgramVersion, seconds);
  PrintCentered("%s\n", text);
}

int EndOfRun() {
  int exit_code = gRequest.mail ? gConfig.msgExitLevel : 0;
  // The node list belongs to the time-file reader and is gone with it; the line marks the step.
  if (gRequest.kind == NodeAlle) Trace(" Main: Speicher f\x81r Nodelist freigegeben");
  Trace(" Main: Programm wird beendet");
  Trace("Programm wird beendet mit Errorcode -> " + std::to_string(exit_code));
  return exit_code;
}

}  // namespace

int ZalvarisMain(int argc, char** argv) {
  ConsoleInit();
  StartTraceFromFirstWord(argc, argv);
  Stopwatch(kRunStopwatch);
  Trace(" Main: Lese das Configfile aus");
  Config_Lesen();
  CheckConfigVersion();
  // A tariff the costing could not finish with is refused before any report is attempted.
  ValidateTariffZones();
  Trace(" Main: Initialisiere Tagesinformation");
  gRequest.day = "0";
  gRequest.month = "0";
  gRequest.year = "0";
  Words words(argv, argv + argc);
  if (argc > 1) {
    if (MatchKeyword(words[1], {"INFO"})) ShowInfoScreen();
    ReadCommandLine(words);
  }
  ClearScreen();
  if (gRequest.kind == Keiner) ShowUsageScreens();
  Trace(" Main: Zeichne den Rohscreen");
  DrawScreen(gRequest.kind);
  Trace(" Main: Aufruf von TimeFile_Lesen");
  TimeFile_Lesen(gRequest);
  Trace(" Main: R\x81" "ckkehr TimeFile_lesen");
  CursorTo(kClosingRow, 0);
  PrintClosingLine(Stopwatch(kRunStopwatch));
  return EndOfRun();
}
