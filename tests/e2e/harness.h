// End-to-end harness: a scratch directory with its own Zalvaris.cfg and time files, and runs of
// the built zalvaris in it under a frozen local clock, with no terminal on standard input. The
// clock is libfaketime's; a run under strace has one of the tests' own (frozen_clock.cpp) that
// makes no system call, so that strace sees the program's calls alone, the same on every machine.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct RunOptions {
  std::string clock = "1996-03-18 19:38:44";  // frozen time, the local time under TZ=UTC
  std::string locale = "C";                   // LC_ALL of the run
  std::string tz = "UTC";
  std::string argv0 = "zalvaris";             // word 0 as the program sees it
  long fileSizeLimit = -1;                    // RLIMIT_FSIZE in bytes, SIGXFSZ ignored; -1 = none
  std::map<std::string, std::string> env;     // further environment variables; ZALVARIS_SCREEN is
                                              // "every" unless given here
  // Standard output's reader goes away once it has this many bytes (as `| head -c N` does): the
  // pipe is closed, and what is written after is lost.
  size_t outputReadLimit = SIZE_MAX;
  // When not empty, zalvaris runs under strace with these options, and the frozen clock is
  // preloaded into zalvaris alone (strace -E), so that strace's own calls keep to the real clock.
  std::vector<std::string> strace;
};

struct RunResult {
  int exitCode = -1;      // the exit status, or 128 + signal number
  std::string out;        // the bytes of standard output
  std::string err;        // the bytes of standard error
  double seconds = 0;     // wall time from start to exit
};

// How the other end of a pseudo-terminal of 80 x 25 reads what zalvaris writes there: as fast as
// it comes, or in small pieces with pauses (a slow link); and, when signal is not 0, sends the
// signal to zalvaris once that many bytes have come.
struct TerminalReader {
  unsigned short rows = 25;  // the terminal's size
  unsigned short columns = 80;
  size_t piece = 65536;
  int pauseMs = 0;
  int signal = 0;
  size_t signalAfter = 0;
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
  // The same with standard output on a pseudo-terminal read as reader says (options.strace and
  // fileSizeLimit are not taken).
  RunResult RunInTerminal(const std::vector<std::string>& words, const TerminalReader& reader,
                          const RunOptions& options = {}) const;

 private:
  std::string path_;
};

// The bytes of a file under tests/e2e/expected/.
std::string ReadExpected(const std::string& name);

// The path of libfaketime on this machine; the test fails when it is not installed.
std::string FaketimeLibrary();
