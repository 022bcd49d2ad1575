/*
 * Defines one global report request, which starts out with its type's defaults.
 */
#include "run/report_request.h"

ReportRequest gRequest;
