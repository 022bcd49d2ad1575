// End-to-end harness: a scratch directory with its own Zalvaris.cfg and time files, and runs of
// the built zalvaris in it under a frozen clock (the preloaded frozen_clock library), with no
// terminal on standard input.
#pragma once

#include <map>
#include <string>
#include <vector>

struct RunOptions {
  std::string clock = "1996-03-18 19:38:44";  // frozen time in UTC, the local time under TZ=UTC
  std::string locale = "C";                   // LC_ALL of the run
  std::string tz = "UTC";
  std::string argv0 = "zalvaris";             // word 0 as the program sees it
  long fileSizeLimit = -1;                    // RLIMIT_FSIZE in bytes, SIGXFSZ ignored; -1 = none
  std::map<std::string, std::string> env;     // further environment variables
  // When not empty, zalvaris runs under strace with these options, and the frozen clock is
  // preloaded into zalvaris alone (strace -E), so that strace's own calls keep to the real clock.
  std::vector<std::string> strace;
};

struct RunResult {
  int exitCode = -1;      // the exit status, or 128 + signal number
  std::string out;        // the bytes of standard output
  std::string err;        // the bytes of standard error
};

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes a file (creating its folders) with exactly these bytes; rel is relative to path().
  void Write(const std::string& rel, const std::string& bytes) const;
  void MakeDir(const std::string& rel) const;
  std::string Read(const std::string& rel) const;
  bool Exists(const std::string& rel) const;
  // Names of the files directly in the folder rel, sorted.
  std::vector<std::string> List(const std::string& rel = ".") const;

  // Runs build/zalvaris with these words in this directory.
  RunResult Run(const std::vector<std::string>& words, const RunOptions& options = {}) const;

 private:
  std::string path_;
};

// The bytes of a file under tests/e2e/expected/.
std::string ReadExpected(const std::string& name);

// The path of libfaketime on this machine, for runs that the harness does not start (in a
// terminal); empty when it is not installed.
std::string FaketimeLibrary();
