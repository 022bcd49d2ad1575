#include "reports/reports.h"

// Placeholders until the report writers are built.
void Hauptbericht(const CallTotals&) {}
void Zwischenbericht(std::string_view, int32_t, int32_t, int32_t) {}
void Einzelbericht(std::string_view, const CallRecord&) {}
void Nodebericht(const NodeList&) {}
void Mailgen(const CallTotals&) {}
