#include "run/trace.h"

// Placeholder until the trace is built.
void TraceLog(std::string_view) {}
