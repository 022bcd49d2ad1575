#include "reports/reports.h"

// Placeholders until the report writers are built.
void Hauptbericht(const CallTotals&) {}
void Zwischenbericht(std::string_view, int32_t, int32_t, int32_t) {}
void Einzelbericht(std::string_view, const CallRecord&) {}
void Nodebericht(const NodeList&) {}
void Mailgen(const CallTotals&) {}

#include "reports/period_text.h"
std::string ReportTitle(const ReportRequest&) { return {}; }
std::string StatisticsBlock(const CallTotals&, const Config&, const char*) { return {}; }
