// The interim report: one block per time file, appended to zwischen.ber.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/config.h"

// The boxed file head, the file's figures (or its no-costs line) and the footer.
std::string InterimBlock(std::string_view timeFilePath, int32_t calls, int64_t units, int64_t seconds,
                         const Config& config, std::string_view dateText);
