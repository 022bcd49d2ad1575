#include "reports/reports.h"

