// What the fuzz targets share: the example configuration, a scratch directory in memory, and a
// check that ends the run as a finding.
#pragma once

#include <string>
#include <string_view>

#include "calls/call_cost.h"
#include "config/config.h"

// The bytes of a file, or "" when it cannot be read.
std::string FileBytes(const std::string& path);
void PutFile(const std::string& path, std::string_view bytes);

// examples/Zalvaris.cfg as the program reads it, and its cost tables; read once per process.
const Config& ExampleConfig();
const CostTables& ExampleCostTables();

// A fresh directory under /dev/shm (fsync costs nothing there; /tmp where it is missing), made
// once per process.
const std::string& ScratchDirectory();
// Removes everything inside the directory, keeping the directory itself.
void EmptyDirectory(const std::string& directory);

// Reports a broken property and aborts, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition) \
  ((condition) ? (void)0 : FuzzCheckFailed(#condition, __FILE__, __LINE__))
[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line);
