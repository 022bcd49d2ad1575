// The all-nodes report AllNode.ber: a block per node in the order of first appearance, then the
// totals over the nodes that cost something.
#pragma once

#include <string>
#include <string_view>

#include "calls/totals.h"
#include "config/config.h"

// The file name, without directory.
inline constexpr std::string_view kNodeReportFileName = "AllNode.ber";

std::string NodeReportText(const NodeList& nodes, const Config& config, std::string_view dateText);
