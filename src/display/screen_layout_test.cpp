/*
 * Checks the screen layout by replaying its cell writes onto a grid of 20 rows by 80 columns and
 * comparing the result with a hand-written picture. One table holds the characters and a second
 * the colour attributes; Glyphs and ExpandRuns turn them into the bytes that Grid stores. Draw
 * applies the writes in the order they are returned, so overlaps resolve as they would on a
 * screen. The remaining tests call the text functions directly and check padding, centring and the
 * label of each report kind.
 */
#include "display/screen_layout.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vocabulary/product_texts.h"

namespace {

// The finished screen as drawn by the cell writes, written down from the screen's picture with
// '=' for the double line and '|' for the single bar; z marks a zone name of 15 characters and
// ~ the 36 columns of the maker's notice. Row 0 stays blank.
const char* const kFinishedScreen[20] = {
    "                                                                                ",
    "\xD5==============================================================================\xB8",
    "|            >>>>>>>                                       <<<<<<              |",
    "|              >>>>>> Zalvaris V0.08 { 32 Bit OS/2 App. } <<<<<                |",
    "|            >>>>>>>  ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~ <<<<<<              |",
    "\xC6=========================\xD1======================\xD1=============================\xB5",
    "| Statistik der Anrufe in |   \x19 Gesamtwerte \x19    |     Aktueller Datensatz     |",
    "|  zzzzzzzzzzzzzzz:       |    Anrufe :          |    Adr.:                    |",
    "|  zzzzzzzzzzzzzzz:       | Con. Zeit :          | Vorwahl:                    |",
    "|  zzzzzzzzzzzzzzz:       | Einheiten :          | Co.Zeit:                    |",
    "|  zzzzzzzzzzzzzzz:       |    Kosten :          |  Status:                    |",
    "|  zzzzzzzzzzzzzzz:       \xC6======================\xB5  Kosten:                    |",
    "|  zzzzzzzzzzzzzzz:       |  \x19   Log File's   \x19  \xD4=============================\xB5",
    "|  zzzzzzzzzzzzzzz:       |\x1A                                                   |",
    "|  zzzzzzzzzzzzzzz:       |\x1A                                                   |",
    "|  zzzzzzzzzzzzzzz:       |\x1A                                                   |",
    "|  zzzzzzzzzzzzzzz:       |\x1A                                                   |",
    "\xC6=========================\xCF====================================================\xB5",
    "| Statusmeldung:                                                               |",
    "\xD4==============================================================================\xBE",
};

// The attribute of every cell, as runs: f frame 0x03, b brown 0x06, g grey 0x07, d dark grey
// 0x08, G green 0x0A, T title 0x0B, R red 0x0C, Y yellow 0x0E, . not written.
const char* const kAttributeRuns[20] = {
    ".80",         "f80",         "f1 b78 f1",         "f1 b21 T36 b21 f1",   "f1 b20 .1 T36 b21 f1",
    "f80",         "f1 g25 f1 G21 .1 f1 Y29 f1",          "f1 d25 f1 R22 f1 b29 f1",
    "f1 d25 f1 R22 f1 b29 f1",    "f1 d25 f1 R22 f1 b29 f1",             "f1 d25 f1 R22 f1 b29 f1",
    "f1 d25 f24 b29 f1",          "f1 d25 f54",        "f1 d25 f54",          "f1 d25 f54",
    "f1 d25 f54",  "f1 d25 f54",  "f80",               "f1 b16 .9 f54",       "f80",
};

// The values are written out instead of taken from the kAttr constants, so changing a constant in
// the header makes the comparison fail. The '.' falls to the default 0, the value Grid starts
// with, which also proves that a cell was not written.
unsigned char AttributeOf(char code) {
  switch (code) {
    case 'f': return 0x03;
    case 'b': return 0x06;
    case 'g': return 0x07;
    case 'd': return 0x08;
    case 'G': return 0x0A;
    case 'T': return 0x0B;
    case 'R': return 0x0C;
    case 'Y': return 0x0E;
    default: return 0;
  }
}

// Each run is a letter and a decimal length, separated by one blank: "f1 b78 f1" gives 1 + 78 + 1
// = 80 attributes. The lengths of a row must add up to 80, or the comparison with the grid row
// fails on size alone.
std::vector<unsigned char> ExpandRuns(const std::string& runs) {
  std::vector<unsigned char> cells;
  for (size_t i = 0; i < runs.size();) {
    char code = runs[i++];
    size_t end = runs.find(' ', i);
    if (end == std::string::npos) end = runs.size();
    cells.insert(cells.end(), std::stoul(runs.substr(i, end - i)), AttributeOf(code));
    // After the last run this is one past the size, which ends the loop.
    i = end + 1;
  }
  return cells;
}

// Replaces each '=' and '|', so the picture cannot use either as ordinary text. Corners, joints
// and arrows are already given as code page bytes.
std::string Glyphs(std::string row) {
  for (char& c : row) {
    if (c == '=') c = '\xCD';
    if (c == '|') c = '\xB3';
  }
  return row;
}

// The rows of a drawn screen: cell writes applied in order, as the video service does.
struct Grid {
  std::vector<std::string> text = std::vector<std::string>(20, std::string(80, ' '));
  std::vector<std::vector<unsigned char>> attribute =
      std::vector<std::vector<unsigned char>>(20, std::vector<unsigned char>(80, 0));
  // The row must be 0 to 19, as it indexes the vectors directly. A write past column 79 fails the
  // assertion and is dropped, but that only leaves Apply; the caller goes on with the next write.
  void Apply(const CellWrite& cell) {
    ASSERT_LE(cell.column + cell.text.size(), 80u) << "row " << cell.row;
    for (size_t i = 0; i < cell.text.size(); ++i) {
      text[cell.row][cell.column + i] = cell.text[i];
      attribute[cell.row][cell.column + i] = cell.attribute;
    }
  }
};

// No status label is written between the two parts, so columns 17 to 25 of row 18 keep their
// blanks and attribute 0, the ".9" run in the table.
Grid Draw(int kind, const TariffZone (&zones)[kZoneCount]) {
  Grid grid;
  for (const CellWrite& cell : UpperScreenCells(kind, zones)) grid.Apply(cell);
  grid.Apply(BottomFrameCells());
  return grid;
}

TEST(ScreenLayout, DrawsEveryRowOfTheFinishedScreen) {
  static TariffZone zones[kZoneCount];
  // Exactly 15 characters, so the name fills its field and needs no padding.
  for (TariffZone& zone : zones) zone.name = "zzzzzzzzzzzzzzz";
  Grid grid = Draw(8, zones);
  for (int row = 0; row < 20; ++row) {
    std::string expected = Glyphs(kFinishedScreen[row]);
    // The notice comes from MakerNoticeText, so this test checks its place and colour; its wording
    // and centring are checked further down.
    if (row == 4) expected.replace(22, 36, MakerNoticeText());
    EXPECT_EQ(grid.text[row], expected) << "row " << row;
    EXPECT_EQ(grid.attribute[row], ExpandRuns(kAttributeRuns[row])) << "row " << row;
  }
}

TEST(ScreenLayout, WritesRowsTopDownAndLeftToRightEndingWithTheStatusRow) {
  static TariffZone zones[kZoneCount];
  std::vector<CellWrite> cells = UpperScreenCells(8, zones);
  for (size_t i = 1; i < cells.size(); ++i) {
    // Columns must strictly increase within a row, so two writes starting at the same cell fail.
    // Only the starts are compared: a zone line at column 1 may still run into the bar written at
    // 26.
    bool in_order = cells[i - 1].row < cells[i].row ||
                    (cells[i - 1].row == cells[i].row && cells[i - 1].column < cells[i].column);
    EXPECT_TRUE(in_order) << "write " << i << " at " << cells[i].row << "," << cells[i].column;
  }
  EXPECT_EQ(cells.front().row, 1);
  EXPECT_EQ(cells.back().row, 18);
  EXPECT_EQ(BottomFrameCells().row, 19);
}

// The zones have names here to show that kind 20 ignores them. Everything from column 26 on must
// match the picture used for the other kinds.
TEST(ScreenLayout, NodeReportLeavesTheZonePanelBlank) {
  static TariffZone zones[kZoneCount];
  for (TariffZone& zone : zones) zone.name = "Zone";
  Grid grid = Draw(20, zones);
  for (int row = 6; row <= 16; ++row) {
    EXPECT_EQ(grid.text[row].substr(1, 25), std::string(25, ' ')) << "row " << row;
    EXPECT_EQ(grid.text[row].substr(26), Glyphs(kFinishedScreen[row]).substr(26)) << "row " << row;
  }
  // The blank panel still carries its colours, so the blanks must really be written, not skipped.
  EXPECT_EQ(grid.attribute[6][1], 0x07);
  EXPECT_EQ(grid.attribute[7][1], 0x08);
}

TEST(ZoneLine, PadsTheNameTo15AndKeepsLongerNamesWhole) {
  EXPECT_EQ(ZoneLine("City"), "  City           :        ");
  EXPECT_EQ(ZoneLine("Fernzone 2 Ausl"), "  Fernzone 2 Ausl:        ");  // colon at column 18
  EXPECT_EQ(ZoneLine(""), "                 :        ");
  // A name of 21 characters gets no padding, and the line grows from 26 to 32 columns.
  EXPECT_EQ(ZoneLine("Regionalzone bis 50km"), "  Regionalzone bis 50km:        ");
}

TEST(ZoneLine, ALongNameIsCutByTheMiddlePanelOnScreen) {
  static TariffZone zones[kZoneCount];
  zones[0].name = "Regionalzone bis 50km";
  zones[1].name = "Fernzone 2 Ausl";
  Grid grid = Draw(8, zones);
  // The name ends at column 23 and the colon stands at 24. The zone line reaches column 32, but
  // the panel written after it covers everything from 26 on.
  EXPECT_EQ(grid.text[7].substr(0, 28), "\xB3  Regionalzone bis 50km: \xB3 ");
  EXPECT_EQ(grid.text[7].substr(26), Glyphs(kFinishedScreen[7]).substr(26));
  EXPECT_EQ(grid.text[8].substr(0, 27), "\xB3  Fernzone 2 Ausl:       \xB3");
  EXPECT_EQ(grid.text[9].substr(0, 27), "\xB3                 :       \xB3");
}

TEST(ScreenLayout, TitleAndMakersNoticeFillTheir36Columns) {
  // The version is spelled out here and in row 3 of the picture, so a new kProgramVersion means
  // changing both.
  EXPECT_EQ(TitleText(), "Zalvaris V0.08 { 32 Bit OS/2 App. } ");
  // The notice (23 characters with its leading blank) centred: 6 blanks before, 7 after.
  ASSERT_EQ(std::string(kMakerNotice).size(), 23u);
  EXPECT_EQ(MakerNoticeText(), std::string(6, ' ') + kMakerNotice + std::string(7, ' '));
}

TEST(StatusLabel, NamesTheReportOfEveryKind) {
  // The index is the kind itself, so the entries must stay in the numeric order of the report
  // kinds. Entries 0 and 28 are the numbers just outside the known kinds and expect an empty
  // label.
  const char* const kLabels[29] = {
      "",
      "Vortagesreport",
      "Tagesreport", "Tagesreport", "Tagesreport", "Tagesreport",
      "Monatsreport", "Monatsreport", "Monatsreport",
      "Jahresreport", "Jahresreport",
      "Node Monatsreport", "Node Monatsreport", "Node Monatsreport",
      "Node Jahresreport", "Node Jahresreport",
      "Versetzter Monatsreport", "Versetzter Monatsreport", "Versetzter Monatsreport",
      "Versetzter Monatsreport",
      "Kompletten Nodereport",
      "Wochenreport", "Wochenreport", "Wochenreport", "Wochenreport",
      "Einzelverbindugsnachweis", "Einzelverbindugsnachweis", "Einzelverbindugsnachweis",
      "",
  };
  for (int kind = 0; kind <= 28; ++kind)
    EXPECT_EQ(StatusLabel(kind), std::string("Erstelle ") + kLabels[kind]) << kind;
  // A negative kind has no table entry, so it is checked separately.
  EXPECT_EQ(StatusLabel(-1), "Erstelle ");
}

}  // namespace
