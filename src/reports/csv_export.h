// A report's calls or nodes as CSV for a spreadsheet: UTF-8, fields as RFC 4180 quotes them, rows
// ended by CR LF. Rows are appended to a buffer that the writer owns and reuses, so that a row
// costs no allocation once the buffer has grown to the longest row.
#pragma once

#include <string>
#include <string_view>

#include "calls/call_record.h"
#include "calls/totals.h"
#include "config/config.h"

// The header row of the period and single-connection reports' CSV: one row per counted call.
inline constexpr std::string_view kCallCsvHeader =
    "datum,zeit,wochentag,node,rufnummer,vorwahl,zone,zonenname,status,sekunden,einheiten,kosten,waehrung\r\n";
// The header row of the all-nodes report's CSV: one row per node.
inline constexpr std::string_view kNodeCsvHeader = "node,anrufe,sekunden,einheiten,kosten,waehrung\r\n";

// Appends a code page 437 text as one field in UTF-8: in quotes, with its quotes doubled, when it
// holds a comma, a quote, CR or LF.
void AppendCsvField(std::string& out, std::string_view cp437);
// The same for a text taken from a time file, whose control bytes are written as "?".
void AppendTimeFileCsvField(std::string& out, std::string_view cp437);

// Appends the row of a counted call. The date is YYYY-MM-DD with the full year (yy from 80 on is
// 19yy, below 20yy); a part the calendar does not know (the month 13 of an unknown abbreviation, a
// day the month does not have) is written as question marks, "1996-??-07", and such a date has no
// weekday. The cost is units times the unit price as every report computes it, with two decimals.
void AppendCallCsvRow(std::string& out, const CallRecord& call, std::string_view dialledNumber,
                      const Config& config);
// Appends the row of one node of the all-nodes report.
void AppendNodeCsvRow(std::string& out, const NodeEntry& node, const Config& config);
