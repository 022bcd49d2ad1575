// For tests only: a small model of a terminal of 25 rows and 80 columns that understands what the
// console writes (cursor moves, save and restore, clearing, colours, line breaks, automatic
// wrapping at the right edge), so tests can compare what a byte stream leaves on the screen.
// Cells hold code page 437 bytes; feed it with the UTF-8 conversion switched off.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

struct TestTerminal {
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  std::vector<std::string> text = std::vector<std::string>(kRows, std::string(kColumns, ' '));
  std::vector<std::vector<std::string>> colour =  // the SGR parameters each cell was written with
      std::vector<std::vector<std::string>>(kRows, std::vector<std::string>(kColumns, "0"));
  int row = 0;
  int column = 0;
  bool wrapPending = false;  // the last column was written; the next character goes to a new row
  int savedRow = 0;
  int savedColumn = 0;
  std::string sgr = "0";

  void Feed(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      char c = bytes[i];
      if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= '@' && bytes[end] <= '~')) ++end;
        Control(bytes.substr(i + 2, end - i - 2), end < bytes.size() ? bytes[end] : '?');
        i = end;
      } else if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '7') {
        savedRow = row, savedColumn = column, ++i;
      } else if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '8') {
        row = savedRow, column = savedColumn, wrapPending = false, ++i;
      } else if (c == '\n') {
        NewLine();  // a terminal's output processing adds the carriage return
      } else if (c == '\r') {
        column = 0, wrapPending = false;
      } else {
        Put(c);
      }
    }
  }

 private:
  static std::vector<int> Numbers(std::string_view params) {
    std::vector<int> numbers(1, 0);
    for (char c : params) {
      if (c == ';') numbers.push_back(0);
      else numbers.back() = numbers.back() * 10 + (c - '0');
    }
    return numbers;
  }

  void Control(std::string_view params, char final) {
    std::vector<int> n = Numbers(params);
    wrapPending = false;
    if (final == 'H') {
      row = std::max(1, n[0]) - 1;
      column = std::max(1, n.size() > 1 ? n[1] : 1) - 1;
      row = std::min(row, kRows - 1), column = std::min(column, kColumns - 1);
    } else if (final == 'J' && n[0] == 2) {
      text.assign(kRows, std::string(kColumns, ' '));
      colour.assign(kRows, std::vector<std::string>(kColumns, "0"));
    } else if (final == 'C') {
      column = std::min(kColumns - 1, column + std::max(1, n[0]));
    } else if (final == 'm') {
      sgr = params.empty() ? "0" : std::string(params);
    }
  }

  void NewLine() {
    column = 0, wrapPending = false;
    if (row < kRows - 1) return static_cast<void>(++row);
    text.erase(text.begin()), text.push_back(std::string(kColumns, ' '));
    colour.erase(colour.begin()), colour.push_back(std::vector<std::string>(kColumns, "0"));
  }

  void Put(char c) {
    if (wrapPending) NewLine();
    text[row][column] = c;
    colour[row][column] = sgr;
    if (column < kColumns - 1) ++column;
    else wrapPending = true;
  }
};
