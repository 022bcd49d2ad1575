/*
 * Builds the picture of the status screen as a list of cell writes and leaves the drawing to the
 * caller. UpperScreenCells collects rows 1 to 18 from the banner and panel helpers, which append
 * to one shared vector, while BottomFrameCells gives row 19 on its own. The list has to be applied
 * in order, because a later write may cover the end of an earlier one. Each finished frame row
 * ends at column 79, so text lengths and start columns must be changed together.
 */
#include "display/screen_layout.h"

#include "vocabulary/report_request.h"
#include "vocabulary/product_texts.h"

namespace {

constexpr char kBar = '\xB3';         // │
constexpr char kDouble = '\xCD';      // ═
constexpr char kArrowDown = '\x19';   // ↓
constexpr char kArrowRight = '\x1A';  // →
constexpr int kPanelWidth = 36;       // title and notice

// count must not be negative: the cast would turn it into a huge size and the string constructor
// would throw.
std::string Run(int count, char c) { return std::string(static_cast<size_t>(count), c); }

// A frame line: the left end, runs of ═ separated by the given joints, the right end.
std::string FrameLine(char left, std::initializer_list<std::pair<int, char>> runs) {
  std::string line(1, left);
  // Each pair adds count + 1 columns to the left end, so row 5 comes to 1 + 26 + 23 + 30 = 80.
  for (const auto& [count, end] : runs) line += Run(count, kDouble) + end;
  return line;
}

// Blanks up to the frame's right edge, and the edge.
std::string FrameEnd(int blanks) {
  std::string text(static_cast<size_t>(blanks) + 1, ' ');
  text.back() = kBar;
  return text;
}

void AddBar(std::vector<CellWrite>& cells, int row, int column) {
  cells.push_back({row, column, kAttrFrame, std::string(1, kBar)});
}

void AddBannerRows(std::vector<CellWrite>& cells) {
  cells.push_back({1, 0, kAttrFrame, FrameLine('\xD5', {{78, '\xB8'}})});
  AddBar(cells, 2, 0);
  cells.push_back({2, 1, kAttrLabel,
                   "            >>>>>>>                                       <<<<<<              "});
  AddBar(cells, 2, 79);
  AddBar(cells, 3, 0);
  cells.push_back({3, 1, kAttrLabel, "              >>>>>> "});
  cells.push_back({3, 22, kAttrTitle, TitleText()});
  cells.push_back({3, 58, kAttrLabel, "<<<<<                "});
  AddBar(cells, 3, 79);
  AddBar(cells, 4, 0);
  // One column shorter than its counterpart in row 3, so column 21 stays unwritten before the
  // notice at 22.
  cells.push_back({4, 1, kAttrLabel, "            >>>>>>> "});
  cells.push_back({4, 22, kAttrTitle, MakerNoticeText()});
  cells.push_back({4, 58, kAttrLabel, " <<<<<<              "});
  AddBar(cells, 4, 79);
  cells.push_back({5, 0, kAttrFrame, FrameLine('\xC6', {{25, '\xD1'}, {22, '\xD1'}, {29, '\xB5'}})});
}

// Rows 7 to 10: the totals labels and the labels of the current call, between single bars.
void AddLabelPanels(std::vector<CellWrite>& cells, int row) {
  // Indexed by row - 7, so only rows 7 to 10 may be passed in. The texts of 22 and 29 columns
  // exactly fill the gaps between the bars at 26, 49 and 79.
  static const char* const kTotals[4] = {"    Anrufe :          ", " Con. Zeit :          ",
                                          " Einheiten :          ", "    Kosten :          "};
  static const char* const kCall[4] = {"    Adr.:                    ", " Vorwahl:                    ",
                                        " Co.Zeit:                    ", "  Status:                    "};
  AddBar(cells, row, 26);
  cells.push_back({row, 27, kAttrTotalsLabel, kTotals[row - 7]});
  AddBar(cells, row, 49);
  cells.push_back({row, 50, kAttrLabel, kCall[row - 7]});
  AddBar(cells, row, 79);
}

// Rows 11 to 16 right of the zone panel: the end of the totals panel and the log-file panel.
void AddLogFilePanel(std::vector<CellWrite>& cells, int row) {
  if (row == 11) {
    cells.push_back({row, 26, kAttrFrame, FrameLine('\xC6', {{22, '\xB5'}})});
    cells.push_back({row, 50, kAttrLabel, "  Kosten:                    "});
    AddBar(cells, row, 79);
  } else if (row == 12) {
    // Starting from a std::string makes each + append; a literal plus a char would only move a
    // pointer. The head takes 23 columns and the frame part 31, together columns 26 to 79.
    std::string head = std::string(1, kBar) + "  " + kArrowDown + "   Log File's   " + kArrowDown + "  ";
    cells.push_back({row, 26, kAttrFrame, head + FrameLine('\xD4', {{29, '\xB5'}})});
  } else {
    cells.push_back({row, 26, kAttrFrame, std::string(1, kBar) + kArrowRight + Run(51, ' ') + kBar});
  }
}

void AddPanelRows(std::vector<CellWrite>& cells, int kind, const TariffZone (&zones)[kZoneCount]) {
  bool node_report = kind == AllNodesReport;
  AddBar(cells, 6, 0);
  cells.push_back({6, 1, kAttrZoneHeading, node_report ? Run(25, ' ') : " Statistik der Anrufe in "});
  AddBar(cells, 6, 26);
  cells.push_back({6, 27, kAttrTotalsHeading,
                   std::string("   ") + kArrowDown + " Gesamtwerte " + kArrowDown + "   "});
  AddBar(cells, 6, 49);
  cells.push_back({6, 50, kAttrCallHeading, "     Aktueller Datensatz     "});
  AddBar(cells, 6, 79);
  for (int row = 7; row <= 16; ++row) {
    AddBar(cells, row, 0);
    // Must come before the panel of the same row: ZoneLine gives at least 26 columns, so its end
    // lies on column 26 or beyond, where the panel then puts its bar and labels.
    cells.push_back({row, 1, kAttrZoneLine, node_report ? Run(25, ' ') : ZoneLine(zones[row - 7].name)});
    if (row <= 10) AddLabelPanels(cells, row);
    else AddLogFilePanel(cells, row);
  }
}

}  // namespace

std::vector<CellWrite> UpperScreenCells(int kind, const TariffZone (&zones)[kZoneCount]) {
  std::vector<CellWrite> cells;
  AddBannerRows(cells);
  AddPanelRows(cells, kind, zones);
  cells.push_back({17, 0, kAttrFrame, FrameLine('\xC6', {{25, '\xCF'}, {52, '\xB5'}})});
  AddBar(cells, 18, 0);
  cells.push_back({18, 1, kAttrLabel, " Statusmeldung: "});
  // Columns 17 to 25 are left out. The status text starts at column 17, which is column 18 in
  // CursorTo's counting.
  cells.push_back({18, 26, kAttrFrame, FrameEnd(53)});
  return cells;
}

CellWrite BottomFrameCells() { return {19, 0, kAttrFrame, FrameLine('\xD4', {{78, '\xBE'}})}; }

std::string ZoneLine(std::string_view name) {
  std::string line = "  ";
  line += name;
  // "City" gets 11 blanks. The test keeps the unsigned difference from wrapping for names longer
  // than 15.
  if (name.size() < 15) line += Run(static_cast<int>(15 - name.size()), ' ');
  return line + ":        ";
}

// Nothing is padded or cut here, so the title fills its 36 columns only with a version of four
// characters: 10 + 4 + 22.
std::string TitleText() { return std::string("Zalvaris V") + kProgramVersion + " { 32 Bit OS/2 App. } "; }

std::string MakerNoticeText() {
  std::string_view notice = std::string_view(kMakerNotice).substr(0, kPanelWidth);
  // An odd remainder goes to the right: 23 characters leave 13 blanks, 6 before and 7 after.
  int left = (kPanelWidth - static_cast<int>(notice.size())) / 2;
  return Run(left, ' ') + std::string(notice) + Run(kPanelWidth - left - static_cast<int>(notice.size()), ' ');
}

std::string StatusLabel(int kind) {
  const char* label = "";
  if (kind == DayBeforeReport) label = "Vortagesreport";
  else if (kind >= DayReport && kind <= DayReportDMY) label = "Tagesreport";
  else if (kind >= MonthReport && kind <= MonthReportMY) label = "Monatsreport";
  else if (kind >= YearReport && kind <= YearReportY) label = "Jahresreport";
  else if (kind >= NodeMonthReportN && kind <= NodeMonthReportNMY) label = "Node Monatsreport";
  else if (kind >= NodeYearReportN && kind <= NodeYearReportNY) label = "Node Jahresreport";
  else if (kind >= ShiftedMonthReport && kind <= ShiftedMonthReportDMY) label = "Versetzter Monatsreport";
  else if (kind == AllNodesReport) label = "Kompletten Nodereport";
  else if (kind >= WeekReport && kind <= WeekReportDMY) label = "Wochenreport";
  else if (kind >= SingleConnectionsReport && kind <= SingleConnectionsReportMY) label = "Einzelverbindugsnachweis";
  return std::string("Erstelle ") + label;
}

// The lines are not padded and the widest has 24 characters, so the figure stays inside the 25
// columns of the zone panel.
const std::array<std::string_view, 8> kNodeFigure = {
    "           \\|/",
    "          /   \\",
    " ---oOOO-( o o )-OOOo---",
    "     .oooO ( )",
    "     (   )     Oooo.",
    " -----\\ (------(   )----",
    "       \\ )      ) /",
    "                ( /",
};
