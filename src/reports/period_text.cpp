#include "reports/period_text.h"

#include "reports/report_text.h"
#include "util/text/text.h"
#include "vocabulary/money.h"

const char* const ReportMonthNames[13] = {" ",      "Januar",    "Februar", "Maerz",    "April",
                                          "Mai",    "Juni",      "Juli",    "August",   "September",
                                          "Oktober", "November", "Dezember"};

const char* ReportMonthName(int month) { return ReportMonthNames[month >= 1 && month <= 12 ? month : 0]; }

// The last day of a shifted month: the day before the start day, but 1 when it starts on the 1st.
static int ShiftedEndDay(int startDay) { return startDay == 1 ? 1 : startDay - 1; }

std::string ReportTitle(const ReportRequest& request) {
  std::string title = "Telefonkostenabrechnung f\x81r ";
  const char* day = request.day.c_str();
  const char* month = ReportMonthName(static_cast<int>(DecimalPrefix(request.month.view())));
  const char* year = request.year.c_str();
  const char* node = request.node.c_str();
  int kind = request.kind;
  if (kind >= DayBeforeReport && kind <= DayReportDMY) {
    AppendFormat(title, ": %s.%s.%s", day, request.month.c_str(), year);
  } else if (kind >= MonthReport && kind <= MonthReportMY) {
    AppendFormat(title, ": %s %s", month, year);
  } else if (kind >= YearReport && kind <= YearReportY) {
    AppendFormat(title, "das Jahr %s", year);
  } else if (kind >= NodeMonthReportN && kind <= NodeMonthReportNMY) {
    AppendFormat(title, ": %s  '%s -> Node %s", month, year, node);
  } else if (kind >= NodeYearReportN && kind <= NodeYearReportNY) {
    AppendFormat(title, " '%s -> Node %s", year, node);
  } else if (kind >= ShiftedMonthReport && kind <= ShiftedMonthReportDMY) {
    // The following year keeps two digits, as every year text does (99 is followed by 00).
    AppendFormat(title, ": %s %s '%s bis %02d %s '%02d", day, month, year,
                 ShiftedEndDay(static_cast<int>(DecimalPrefix(request.day.view()))),
                 ReportMonthName(request.nextMonth), request.nextYear);
  } else if (kind >= WeekReport && kind <= WeekReportDMY) {
    AppendFormat(title, ": die Woche bis zum %s %s '%s", day, month, year);
  }
  return title;
}

// One line per zone with a name of at least 2 characters, for zones with calls or, without
// smallLog, for every such zone. Names beyond 28 characters get no dots rather than a negative count.
static std::string ZoneLines(const CallTotals& totals, const Config& config) {
  std::string out;
  for (int z = 0; z < kZoneCount; ++z) {
    const TariffZone& zone = config.zones[z];
    int32_t calls = totals.zoneCalls[z];
    if (zone.name.size() < 2 || (calls <= 0 && config.smallLog != 0)) continue;
    int dots = zone.name.size() < 28 ? 28 - static_cast<int>(zone.name.size()) : 0;
    AppendFormat(out, "  \xFA Anrufe in der %s %s : %6d\r\n", zone.name.c_str(), std::string(dots, '.').c_str(),
                 calls);
  }
  return out;
}

std::string StatisticsBlock(const CallTotals& totals, const Config& config, const char* lateLineEnd) {
  std::string out;
  const char* n = lateLineEnd;
  const char* currency = config.currency.c_str();
  if (totals.units == 0) {
    AppendFormat(out, " F\x81r den angegebenen Zeitraum/Node sind keine Telefonkosten entstanden%s", n);
    return out;
  }
  AppendFormat(out,
               "  # Anzahl der ausgegangenen Anrufe ........... : %6d\r\n"
               "   > davon Failed Mail Sessions ............... : %6d\r\n",
               totals.calls, totals.failedMailSessions);
  out += ZoneLines(totals, config);
  // Every counted call carries at least one unit, so units above 0 mean calls above 0.
  double unitsPerCall = static_cast<double>(totals.units) / totals.calls;
  AppendFormat(out,
               "  \xAF Anzahl der Terminal Sessions .............. : %6d%s%s"
               "  \xFE Die Anzahl der Connect Sekunden ........... : %6lld%s"
               "  \xFE Die Anzahl der verbrauchten Einheiten ..... : %6lld = %6.2f %s%s%s"
               "  \xED Durchschnittliche Connect Sek. pro Anruf .. : %6lld%s"
               "  \xED Durchschnittliche Einheiten pro Anruf ..... : %6.2f = %6.2f %s%s",
               totals.terminalSessions, n, n, static_cast<long long>(totals.seconds), n,
               static_cast<long long>(totals.units), AmountOf(totals.units, config.unitPrice), currency, n, n,
               static_cast<long long>(totals.seconds / totals.calls), n,
               unitsPerCall, unitsPerCall * static_cast<double>(config.unitPrice), currency, n);
  return out;
}
