// What the configuration reader takes silently, said aloud: keys it does not know (with the
// nearest one it does), keys given twice, values that are no numbers where numbers belong, and
// band plans that are not 24 digits from 1 to 5. The reader itself stays as it is: these are
// warnings, and the configuration is read the same with or without them.
#pragma once

#include <string>
#include <string_view>

#include "vocabulary/warnings.h"

// The name of the configuration file, as every warning about it begins ("Zalvaris.cfg:12").
inline constexpr char kConfigFileName[] = "Zalvaris.cfg";

// Gives a warning for every problem of every line of a configuration text, in line order.
void CheckConfigText(std::string_view text, Warnings& warnings);

// The number of the last line that gives key (upper case), or 0 when no line does.
long long LastLineOfKey(std::string_view text, std::string_view key);

// The known key nearest to key (upper case), or empty when none is close enough to be meant.
std::string NearestConfigKey(std::string_view key);
