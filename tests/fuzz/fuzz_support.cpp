/*
 * Gives the fuzz targets file access, example tables, a scratch directory and the failing end of a
 * check. The tables and the directory are function-local statics, built on first use and kept for
 * the process; ExampleCostTables() pulls in ExampleConfig() on the way.
 */
#include "fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/config_reader.h"
#include "config/tariff_tables.h"

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void PutFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const Config& ExampleConfig() {
  static const Config* config = [] {
    std::string text = FileBytes(ZALVARIS_SOURCE_DIR "/examples/Zalvaris.cfg");
    // FileBytes() gives an empty string for an unreadable file, so a missing example stops here.
    FUZZ_CHECK(!text.empty());
    auto* read = new Config();
    ReadConfigText(*read, text, [] {});
    FinishTariffTables(*read);
    FUZZ_CHECK(!FirstIncompleteZone(*read));
    return read;
  }();
  return *config;
}

const CostTables& ExampleCostTables() {
  static const CostTables tables = PrepareCosting(ExampleConfig());
  return tables;
}

const std::string& ScratchDirectory() {
  // Never destroyed, so that it outlives the removal at exit.
  static const std::string* directory = [] {
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    pattern += "/zalvaris-fuzz-XXXXXX";
    // mkdtemp() overwrites the six X in place, so pattern holds the real name afterwards.
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    std::atexit([] { std::filesystem::remove_all(ScratchDirectory()); });
    return new std::string(pattern);
  }();
  return *directory;
}

void EmptyDirectory(const std::string& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    std::filesystem::remove_all(entry.path());
}

void FuzzCheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
  // abort() runs no atexit handlers, so the scratch directory stays on disk after a failed check.
  std::abort();
}
