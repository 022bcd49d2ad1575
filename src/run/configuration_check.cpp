#include "run/configuration_check.h"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "config/config_check.h"
#include "config/config_reader.h"
#include "config/tariff_tables.h"
#include "util/version.h"
#include "vocabulary/warnings.h"

namespace {

constexpr int kProblemsFound = 1;
// The label of a problem that ends every run, beside the warnings a run survives.
constexpr std::string_view kError = "Fehler";

// "Zalvaris.cfg:<line>" of the key, or the file alone when no line gives it.
std::string WhereKey(std::string_view text, std::string_view key) {
  long long line = LastLineOfKey(text, key);
  return line > 0 ? FileLine(kConfigFileName, line) : std::string(kConfigFileName);
}

void CheckVersion(std::string_view text, const Config& config, Warnings& problems) {
  if (config.version.view() == kRequiredConfigVersion) return;
  problems.Warn(WhereKey(text, "VERSION"), "VERSION " + config.version.str() + " statt der ben\x94tigten " +
                                               kRequiredConfigVersion + "; so bricht jeder Lauf mit Fehler 89 ab",
                kError);
}

void CheckZones(std::string_view text, const Config& config, Warnings& problems) {
  for (const IncompleteZone& zone : IncompleteZones(config))
    problems.Warn(WhereKey(text, zone.key), "Die Tarifzone " + std::to_string(zone.zone) + " ist unvollst\x84ndig (" +
                                                zone.key + " fehlt oder ist falsch); so bricht jeder Lauf mit Fehler 3 ab",
                  kError);
}

}  // namespace

int CheckConfiguration(bool utf8) {
  Warnings problems(true, utf8, STDOUT_FILENO);
  int systemError = 0;
  std::optional<std::string> text = ReadConfigFile(systemError);
  if (!text) {
    problems.Warn(kConfigFileName, "nicht zu lesen: " + std::string(std::strerror(systemError)), kError);
    return kProblemsFound;
  }
  // The configuration holds up to 25,000 prefixes: it lives on the heap, not the stack.
  auto config = std::make_unique<Config>();
  ReadConfigText(*config, *text, [] {});
  FinishTariffTables(*config);
  CheckConfigText(*text, problems);
  CheckVersion(*text, *config, problems);
  CheckZones(*text, *config, problems);
  problems.WriteCollected();
  return problems.count() == 0 ? 0 : kProblemsFound;
}
