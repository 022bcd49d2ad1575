#include "reports/reports.h"

// Placeholder until the EchoMail writer is built.
void Mailgen(const CallTotals&) {}
