/*
 * Builds the all-nodes report as one string in code page 437 and replaces the report file with it.
 * NodeReportText puts the head first, then walks the nodes once, writing each block and adding up
 * the sums that the totals block prints after the loop. Conversion to the configured character set
 * comes last, on the finished text.
 */
#include "reports/node_report.h"

#include "reports/report_file.h"
#include "reports/report_text.h"
#include "reports/reports.h"
#include "util/calendar/calendar.h"
#include "util/text/text.h"
#include "vocabulary/money.h"
#include "vocabulary/product_texts.h"

static const char kRuleLine[] = " ------------------------------------------------------------------------------\r\n";

// The third head line: padded with blanks so that "*/" stands in columns 78 and 79.
static std::string MakerHeadLine() {
  std::string line = "/*           Erstellt durch Zalvaris Version ";
  line += kProgramVersion;
  line += kMakerNotice;
  if (line.size() < 77) line.append(77 - line.size(), ' ');
  return line + "*/\r\n";
}

static std::string NodeHead(int32_t nodeCount) {
  std::string out = kBoxLine;
  // The literal is split after \x81 because b and e are hex digits and would be read as part of
  // the escape.
  out += "/*            Nodebericht \x81" "ber alle gefundenen Nodes in den Tim's            */\r\n";
  out += MakerHeadLine();
  out += kBoxLine;
  AppendFormat(out, "\r\n  # Gefundene Nodes -> %d\r\n\r\n", nodeCount);
  return out;
}

static std::string TotalsBlock(const NodeEntry& sum, const Config& config) {
  std::string out;
  // The empty string printed with %17s yields the 17 blanks before the heading. The price is
  // worked out from the summed units, not by adding up the nodes' printed amounts.
  AppendFormat(out,
               "%17s/-*-\\ Gesammtwerte des Nodeberichts /-*-\\\r\n\r\n"
               "  # Gesammtanzahl der ausgegangenen Anrufe ........... : %6d Anrufe\r\n"
               "  # Gesammtanzahl der verbrauchten Einheiten ......... : %6lld Einheit(en)\r\n"
               "  # Gesammtanzahl der Connectsekunden ................ : %6lld Sekunden\r\n"
               "  \xFA Preis zu entrichten an die Tele*om ............... : %6.2f %s\r\n\r\n",
               "", sum.calls, static_cast<long long>(sum.units), static_cast<long long>(sum.seconds), AmountOf(sum.units, config.unitPrice),
               config.currency.c_str());
  out += kRuleLine;
  out += "\r\n";
  return out;
}

std::string NodeReportText(const NodeList& nodes, const Config& config, std::string_view dateText) {
  std::string out = NodeHead(nodes.nodeCount());
  NodeEntry sum;  // only nodes that cost something count
  for (const NodeEntry& node : nodes.nodes) {
    AppendFormat(out, " F\x81r den Node -> %s ist folgendes angefallen:\r\n\r\n",
                 ReportTextOf(node.name).c_str());
    // Skipping here also keeps the node's calls and seconds out of the totals: 3 calls with 10
    // units on one node and 2 calls with 0 units on another give 3 calls in all.
    if (node.units == 0) {
      out += "  F\x81r diesen Node sind keine Kosten aufgelaufen....\r\n";
      continue;
    }
    out += FigureLines(node.calls, node.units, node.seconds, config);
    out += "\r\n";
    out += kRuleLine;
    out += "\r\n";
    sum.calls += node.calls;
    sum.units += node.units;
    sum.seconds += node.seconds;
  }
  out += TotalsBlock(sum, config);
  out += FooterLines(21, dateText);
  return out;
}

Status WriteAllNodesReport(const ReportContext& context, const NodeList& nodes) {
  return TracedWriter(context.trace, "Nodebericht", [&] {
    std::string path = ReportPath(context.config.reportDirectory, kNodeReportFileName);
    context.display.ShowReportPath(path);
    Status written = ReplaceReportFile(path, InReportCharset(context.config.reportCharset,
                                                             NodeReportText(nodes, context.config, LongDateTime())));
    if (written.ok()) context.display.FileWritten(WrittenFile::Report, path);
    return written;
  });
}
