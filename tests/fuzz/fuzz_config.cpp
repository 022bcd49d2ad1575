// A whole Zalvaris.cfg through the reader, the tariff tables and the zone check; a configuration
// that passes the check must let the costing price any call without a fatal error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "calls/call_cost.h"
#include "calls/time_file_line.h"
#include "config/config_reader.h"
#include "config/tariff_tables.h"
#include "fuzz_support.h"
#include "support/parse_line.h"

namespace {

// Calls into the local area, another domestic zone, an unknown area and abroad, by day and at
// night, on a weekday and on a weekend, a holiday among them.
constexpr std::string_view kCalls[] = {
    "18 Mar 1996 10:10:10  Mailed +49-241-1234567 (2:2410/35) OK 10:00 min.",
    "18 Mar 1996 03:12:51  Mailed +49-2421-55501 (2:2410/35.7@fidonet) FAIL 0:42 min.",
    "17 Mar 1996 22:00:05  Connected to +49-30-12345 (2:2410/998) for 12:34 min.",
    "16 Mar 1996 23:59:59  Connected to 0241123456 for 3:05 min.",
    "25 Dec 1996 12:00:00  Mailed +31-20-6234567 (2:280/1) OK 1:00 min.",
    "01 Jan 2000 00:00:01  Mailed +1-212-5550100 (1:1/1) OK 75:03 min.",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Each input starts from the defaults, as a fresh run does.
  auto config = std::make_unique<Config>();
  int dots = 0;
  ReadConfigText(*config, text, [&dots] { ++dots; });
  FinishTariffTables(*config);
  FUZZ_CHECK(config->timeFileCount >= 0 && config->timeFileCount <= kMaxTimeFiles);
  FUZZ_CHECK(config->highestDomesticZone <= 9 && config->highestForeignZone <= 9);
  for (const TariffZone& zone : config->zones)
    FUZZ_CHECK(zone.prefixCount >= 0 && zone.prefixCount <= kMaxPrefixesPerZone);
  // The check judges in the reader's pass and changes nothing of what is read; every problem it
  // names stands on a line of the text.
  auto checked = std::make_unique<Config>();
  ConfigFindings findings = ReadCheckedConfigText(*checked, text, [] {});
  FUZZ_CHECK(std::memcmp(checked.get(), config.get(), sizeof(Config)) == 0);
  const auto lines = static_cast<long long>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (const ConfigProblem& problem : findings.problems) FUZZ_CHECK(problem.line >= 0 && problem.line <= lines);
  // Without any tariff line the check passes and the costing refuses the first call on purpose.
  if (!config->tariffDefined || FirstIncompleteZone(*config)) return 0;

  CostTables tables = PrepareCosting(*config);
  for (std::string_view line : kCalls) {
    CallRecord call = ParseTimeFileLine(*config, line);
    FUZZ_CHECK(call.status != None);
    FUZZ_CHECK(CostCall(tables, call) == 0);
    FUZZ_CHECK(call.units >= 1);
  }
  return 0;
}
