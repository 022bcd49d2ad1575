// The two questions the program asks the terminal: wait for one key press, and where the cursor
// stands. Both hold back when standard input is no terminal, so a run with redirected input never
// blocks.
#pragma once

#include <string_view>

// Reads one key press without echo. Returns at once when standard input is not a terminal. The
// caller hands its output to the terminal first, so that the prompt is on the screen.
void WaitForKeyPress();

// The cursor's row, counted from 0. Asked of the terminal (ESC [ 6 n) only when standard input
// and output are terminals, with a bounded wait for the answer; otherwise, and when no answer
// comes, impliedRow, the row that the program's own output implies (on a terminal at most its
// bottom row, since the text scrolls there; in a pipe, where nothing scrolls, as given). The
// caller hands its output to the terminal first, so that the terminal reports where it ends.
int CursorRow(int impliedRow);

// The row, counted from 0, of a cursor position report "ESC [ row ; col R"; -1 when the text is
// no such report.
int RowOfPositionReport(std::string_view report);

// Whether a write to fd would not wait now: a terminal that has not taken what it was given
// (a slow link, a paused window) says no.
bool CanWriteWithoutWaiting(int fd);

// Whether fd is a terminal.
bool IsTerminal(int fd);

// Whether fd is a terminal of at least rows x columns. A terminal that does not tell its size
// (a serial line says 0 x 0) counts as large enough, as every terminal did before sizes were told.
bool TerminalHolds(int fd, int rows, int columns);
