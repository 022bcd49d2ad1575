/*
 * Talks to the terminal over standard input and output, with input switched to unechoed single
 * bytes for the length of one exchange and restored when the RawInput object dies. CursorRow sends
 * the request through AskTerminalForRow, which collects the answer and leaves its parsing to
 * RowOfPositionReport. A failure anywhere on that path becomes -1, and the row implied by the
 * program's own output is used instead.
 */
#include "platform/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// How long the terminal may take to answer the position request.
constexpr int kReportTimeoutMs = 300;

// Switches standard input to single bytes without echo for its lifetime.
class RawInput {
 public:
  RawInput() {
    ok_ = tcgetattr(0, &saved_) == 0;
    if (!ok_) return;
    termios raw = saved_;
    // In line mode read would hold the answer back until a newline, but a position report ends in
    // 'R'.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ok_ = tcsetattr(0, TCSANOW, &raw) == 0;
  }
  ~RawInput() {
    if (ok_) tcsetattr(0, TCSANOW, &saved_);
  }
  RawInput(const RawInput&) = delete;
  RawInput& operator=(const RawInput&) = delete;
  bool ok() const { return ok_; }

 private:
  termios saved_{};
  bool ok_ = false;
};

bool ReadByteWithin(int timeout_ms, char* byte) {
  pollfd input{0, POLLIN, 0};
  return poll(&input, 1, timeout_ms) == 1 && read(0, byte, 1) == 1;
}

int AskTerminalForRow() {
  RawInput raw;
  if (!raw.ok()) return -1;
  if (write(1, "\x1b[6n", 4) != 4) return -1;
  char report[32];
  size_t length = 0;
  char byte = 0;
  // The time limit starts anew for each byte, and the buffer size bounds their number.
  while (length < sizeof report && ReadByteWithin(kReportTimeoutMs, &byte)) {
    report[length++] = byte;
    if (byte == 'R') return RowOfPositionReport(std::string_view(report, length));
  }
  return -1;
}

// The row our own output implies; on a terminal the text has scrolled once it passed the bottom
// row, so the cursor cannot stand lower than that.
int OnScreen(int row) {
  winsize size{};
  // With 25 rows, an implied row of 30 becomes 24, while 10 stays 10.
  if (isatty(1) && ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && row >= size.ws_row) return size.ws_row - 1;
  return row;
}

}  // namespace

void WaitForKeyPress() {
  if (!isatty(0)) return;
  RawInput raw;
  if (!raw.ok()) return;
  char key = 0;
  ssize_t ignored = read(0, &key, 1);
  (void)ignored;
}

int CursorRow(int impliedRow) {
  if (isatty(0) && isatty(1)) {
    int row = AskTerminalForRow();
    if (row >= 0) return row;
  }
  return OnScreen(impliedRow);
}

int RowOfPositionReport(std::string_view report) {
  if (report.size() < 6 || report.substr(0, 2) != "\x1b[" || report.back() != 'R') return -1;
  int row = 0;
  size_t i = 2;
  for (; i < report.size() && report[i] >= '0' && report[i] <= '9'; ++i) {
    // Checked before each digit is added, so row stays at or below 99999 and cannot overflow.
    if (row > 9999) return -1;
    row = row * 10 + (report[i] - '0');
  }
  // i == 2 means that no digit followed the bracket. "ESC[12;40R" stops at the semicolon with row
  // 12 and yields 11.
  if (i == 2 || i >= report.size() || report[i] != ';' || row < 1) return -1;
  return row - 1;
}

bool CanWriteWithoutWaiting(int fd) {
  pollfd output{fd, POLLOUT, 0};
  return poll(&output, 1, 0) == 1 && (output.revents & POLLOUT) != 0;
}

bool IsTerminal(int fd) { return isatty(fd) == 1; }

bool TerminalHolds(int fd, int rows, int columns) {
  if (!IsTerminal(fd)) return false;
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return true;
  return size.ws_row >= rows && size.ws_col >= columns;
}
