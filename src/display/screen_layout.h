// The status screen as data: the cell writes that draw its frame and labels, the zone lines, the
// status label of each report kind and the figure of the all-nodes report. Everything here is
// code page 437 bytes; the screen module hands it to the console.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"

// Colour attributes of the frame and its labels (PC palette, black background).
inline constexpr unsigned char kAttrFrame = 0x03;         // cyan
inline constexpr unsigned char kAttrLabel = 0x06;         // brown
inline constexpr unsigned char kAttrZoneHeading = 0x07;   // light grey
inline constexpr unsigned char kAttrZoneLine = 0x08;      // dark grey
inline constexpr unsigned char kAttrTotalsHeading = 0x0A; // light green
inline constexpr unsigned char kAttrTitle = 0x0B;         // light cyan
inline constexpr unsigned char kAttrTotalsLabel = 0x0C;   // light red
inline constexpr unsigned char kAttrCallHeading = 0x0E;   // yellow

// One write into the screen cells: row and column counted from 0.
struct CellWrite {
  int row;
  int column;
  unsigned char attribute;
  std::string text;
};

// Rows 1 to 18 of the frame for the report kind, top to bottom and left to right.
std::vector<CellWrite> UpperScreenCells(int kind, const TariffZone (&zones)[kZoneCount]);
// Row 19, the bottom frame line (written after the status label).
CellWrite BottomFrameCells();

// "  %-15s:        " with the zone's name; a longer name is kept whole.
std::string ZoneLine(std::string_view name);
// The title "Zalvaris V0.08 { 32 Bit OS/2 App. } ", 36 columns.
std::string TitleText();
// The maker's notice centred in the 36 columns below the title.
std::string MakerNoticeText();
// "Erstelle " and the label of the report kind (nothing more for an unknown kind).
std::string StatusLabel(int kind);

// The figure that fills the empty zone panel of the all-nodes report, line by line.
extern const std::array<std::string_view, 8> kNodeFigure;
