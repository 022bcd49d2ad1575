#include "calls/time_file.h"

// Placeholder until the reader is built.
void TimeFile_Lesen(const ReportRequest&) {}
