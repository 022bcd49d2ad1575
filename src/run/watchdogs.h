// The watchdog switches /DATUM= and /TAG=: a run that is started every day but should only work
// on certain days ends quietly on the others.
#pragma once

#include <string>
#include <string_view>

// The date pattern of a /DATUM= value: LASTDAYOFMONTH and LDOM (any case) become "<n>.*.*" with
// the number of days of today's month; any other value is the pattern itself.
std::string WatchdogPattern(std::string_view value, std::string_view today);

// True when today ("dd.mm.yy") matches the pattern dd.mm.yy, where a part that is a joker "*" or
// has no leading digits matches anything, and so does a part that is missing.
bool DateWatchdog(std::string_view pattern, std::string_view today);

// True when the name (any case) is the German name of today's weekday; Sonnabend is Samstag.
bool WeekdayWatchdog(std::string_view name, std::string_view today);

// Why a /DATUM= value can never be met as the sysop meant it, or empty when it can: it must be
// LDOM, LASTDAYOFMONTH or dd.mm.yy, each part a joker "*" or a number (day 1 to 31, month 1 to
// 12, year of two digits or 1980 to 2079; parts at the end may be left out), and a day that its
// month has. Without the check a mistyped pattern would match every day.
std::string DatePatternProblem(std::string_view value);
// Why a /TAG= value names no weekday, or empty when it does.
std::string WeekdayProblem(std::string_view name);
