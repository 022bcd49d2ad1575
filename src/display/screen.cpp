#include "display/screen.h"

#include "display/console.h"
#include "util/text.h"

// Placeholders until the status screen is built.
void DrawScreen(int) {}
void ShowCallStatus(const CallTotals&, const CallRecord&, int) {}

// Long paths are shown as "..." and their last 47 characters.
static void WritePathTail(std::string_view path) {
  if (path.size() <= 47) return ConsoleWrite(path);
  ConsoleWrite("...");
  ConsoleWrite(path.substr(path.size() - 47));
}

void ShowTimeFilePath(std::string_view path) {
  CursorTo(14, 30);
  ConsoleWrite(std::string(50, ' '));
  CursorTo(14, 30);
  WritePathTail(path);
}

void ShowReportPath(std::string_view path) {
  CursorTo(15, 30);
  WritePathTail(path);
}
