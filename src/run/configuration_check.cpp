/*
 * Checks the configuration without running a report: it reads the file, lets the reader note the
 * problems of single lines, and then tests what a run would stumble over later, such as the
 * version, the zones, the report directory, the time files and the message files. Each check adds
 * its findings to one shared Warnings collection, with the line of the key concerned, and carries
 * on, so one call shows all of them. Most texts name the error with which a run would end. The
 * findings are written after the last check, and the return value tells whether there were any.
 */
#include "run/configuration_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "config/config_check.h"
#include "config/config_reader.h"
#include "config/tariff_tables.h"
#include "reports/mailgen.h"
#include "run/fatal_error.h"
#include "util/files/unnamed_file.h"
#include "util/text/text.h"
#include "vocabulary/product_texts.h"
#include "vocabulary/warnings.h"

namespace {

// Returned when the file cannot be read as well as when the checks found something.
constexpr int kProblemsFound = 1;

std::string Quoted(std::string_view text) { return "\"" + QuotedInput(text) + "\""; }

// Where the last line that gives key stands, or the file alone when no line gives it.
std::string WhereKey(const ConfigFindings& findings, std::string_view key) {
  return ConfigFindings::Where(findings.LineOfKey(key));
}

void ListLineProblems(const ConfigFindings& findings, Warnings& problems) {
  for (const ConfigProblem& problem : findings.problems) {
    if (problem.error) problems.Warn(ConfigFindings::Where(problem.line), problem.what, kErrorLabel);
    else problems.Warn(ConfigFindings::Where(problem.line), problem.what);
  }
}

void CheckVersion(const ConfigFindings& findings, const Config& config, Warnings& problems) {
  // The version has to match as text, character by character; there is no notion of a newer or
  // older one.
  if (config.version.view() == kRequiredConfigVersion) return;
  problems.Warn(WhereKey(findings, "VERSION"),
                "VERSION " + config.version.str() + " statt der ben\x94tigten " + kRequiredConfigVersion +
                    "; so bricht jeder Lauf mit Fehler 89 ab",
                kErrorLabel);
}

void CheckZones(const ConfigFindings& findings, const Config& config, Warnings& problems) {
  // IncompleteZones names for each zone the key that is missing or wrong. The same key gives the
  // position, which falls back to the file alone when no line has it.
  for (const IncompleteZone& zone : IncompleteZones(config))
    problems.Warn(WhereKey(findings, zone.key),
                  "Die Tarifzone " + std::to_string(zone.zone) + " ist unvollst\x84ndig (" + zone.key +
                      " fehlt oder ist falsch); so bricht jeder Lauf mit Fehler 3 ab",
                  kErrorLabel);
}

// Why no new file can be made in directory ("" is the current one), or empty when one can: the
// reports are made there. An unnamed file tries it and leaves nothing behind.
std::string NewFileProblem(const std::string& directory) {
  // An empty name would make stat fail, so the current directory is spelled out.
  const std::string path = directory.empty() ? "." : directory;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return std::strerror(ENOTDIR);
  int fd = OpenUnnamedFile(path, 0600);
  // The file has no name, so closing it is enough to make it vanish.
  if (fd >= 0) {
    close(fd);
    return {};
  }
  // Where the file system knows no unnamed files, the failure says nothing about the directory.
  // The permissions are asked instead: a new entry needs both write and search permission. Any
  // other error is the answer itself.
  if (!UnnamedFilesUnsupported(errno)) return std::strerror(errno);
  return access(path.c_str(), W_OK | X_OK) == 0 ? std::string() : std::strerror(errno);
}

// Why path is no regular file that can be opened for reading, or empty when it is one. Its
// contents are not read.
std::string ReadableFileProblem(const std::string& path) {
  // O_NONBLOCK keeps the check from hanging on a named pipe without a writer; the pipe is opened
  // at once and then refused below as no regular file.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  struct stat info {};
  int statted = fstat(fd, &info);
  // Saved before close, which may overwrite errno.
  int error = errno;
  close(fd);
  if (statted != 0) return std::strerror(error);
  // A directory can be opened for reading, so the successful open does not rule it out.
  if (S_ISDIR(info.st_mode)) return "ein Verzeichnis, keine Datei";
  if (!S_ISREG(info.st_mode)) return "keine gew\x94hnliche Datei";
  return {};
}

void CheckReportDirectory(const ConfigFindings& findings, const Config& config, Warnings& problems) {
  std::string problem = NewFileProblem(config.reportDirectory.str());
  if (problem.empty()) return;
  problems.Warn(WhereKey(findings, "KOSTLOG"),
                "KOSTLOG " + Quoted(config.reportDirectory.view()) + ": kein Verzeichnis, das einen neuen Bericht aufnimmt (" +
                    problem + "); so bricht jeder Bericht mit Fehler 2 ab",
                kErrorLabel);
}

void CheckTimeFiles(const ConfigFindings& findings, const Config& config, Warnings& problems) {
  for (int i = 0; i < config.timeFileCount; ++i) {
    std::string problem = ReadableFileProblem(config.timeFiles[i].str());
    if (problem.empty()) continue;
    // Several lines can give this key, so the position comes from timeFileLines, which runs
    // parallel to timeFiles; WhereKey would point at the last such line for every file.
    problems.Warn(ConfigFindings::Where(findings.timeFileLines[i]),
                  "XENIATIMEFILE " + Quoted(config.timeFiles[i].view()) + ": " + problem +
                      "; so bricht jeder Lauf mit Fehler 255 ab",
                  kErrorLabel);
  }
}

// The area as a /MAIL run opens it, when the file names one, and the files that frame the message.
void CheckMessageFiles(const ConfigFindings& findings, const Config& config, Warnings& problems) {
  // A type without a path is an error. With neither given nothing is reported, and with a path the
  // area itself is tested.
  if (config.msgPath.empty() && !config.msgType.empty()) {
    problems.Warn(WhereKey(findings, "MSGTYPE"), "kein MSGPFAD; so bricht jeder Lauf mit /MAIL mit Fehler 110 ab",
                  kErrorLabel);
  } else if (!config.msgPath.empty()) {
    Status area = CheckMessageArea(config);
    if (!area.ok()) {
      std::string line = FatalPlainLine(area.fatal(), config.version.view());
      // Only the first line of the fatal text is kept, without the program name, because it is
      // embedded in a finding that has its own position in front.
      line = line.substr(0, line.find('\n'));
      if (line.starts_with("zalvaris: ")) line.erase(0, std::strlen("zalvaris: "));
      // Only an unknown type is blamed on MSGTYPE; any other failure of the area points at the
      // path.
      std::string_view key = area.fatal().area == AreaFailure::UnknownType ? "MSGTYPE" : "MSGPFAD";
      problems.Warn(WhereKey(findings, key), "so bricht jeder Lauf mit /MAIL ab: " + line, kErrorLabel);
    }
  }
  for (std::string_view key : {"MSGHEADERFILE", "MSGFOOTERFILE"}) {
    const Field<99>& path = key == "MSGHEADERFILE" ? config.msgHeaderFile : config.msgFooterFile;
    if (path.empty()) continue;
    std::string problem = ReadableFileProblem(path.str());
    if (problem.empty()) continue;
    // Carries no error label, unlike the findings above, because the message is still written
    // without the file.
    problems.Warn(WhereKey(findings, key), std::string(key) + " " + Quoted(path.view()) + ": " + problem +
                                               "; die Nachricht wird ohne diese Datei geschrieben");
  }
}

}  // namespace

int CheckConfiguration(bool utf8) {
  Warnings problems(true, utf8, STDOUT_FILENO);
  int systemError = 0;
  // systemError is meaningful only when no text comes back; there is then nothing to check and the
  // function ends early.
  std::optional<std::string> text = ReadConfigFile(systemError);
  if (!text) {
    problems.Warn(kConfigFileName, "nicht zu lesen: " + std::string(std::strerror(systemError)), kErrorLabel);
    return kProblemsFound;
  }
  // The configuration holds up to 25,000 prefixes: it lives on the heap, not the stack.
  auto config = std::make_unique<Config>();
  ConfigFindings findings = ReadCheckedConfigText(*config, *text, [] {});
  // The order of these calls is the order in which the findings are added: line problems first,
  // then those of the configuration as a whole.
  ListLineProblems(findings, problems);
  CheckVersion(findings, *config, problems);
  CheckZones(findings, *config, problems);
  CheckReportDirectory(findings, *config, problems);
  CheckTimeFiles(findings, *config, problems);
  CheckMessageFiles(findings, *config, problems);
  problems.WriteCollected();
  return problems.count() == 0 ? 0 : kProblemsFound;
}
