// What the status screen costs a terminal: zalvaris runs a report in a pseudo-terminal of 80 x 25
// whose other end is read as fast as it comes, and the bytes it wrote there and its wall time are
// printed, for the paced screen (the default on a terminal) and for every call painted.
//
//   zal_pty_bench <zalvaris binary> <data directory> <lines>
//
// The data directory is the one zal_bench generated for that many lines.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct PtyRun {
  long bytes = 0;
  double seconds = 0;
  int exitCode = 0;
};

PtyRun RunInPty(const std::string& zalvaris, const std::string& dir, const char* mode,
                const std::vector<std::string>& words) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  auto start = std::chrono::steady_clock::now();
  pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("ZALVARIS_SCREEN", mode, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::vector<char*> argv = {const_cast<char*>(zalvaris.c_str())};
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  PtyRun run;
  char buffer[1 << 16];
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) run.bytes += n;  // EIO once the child is gone
  int status = 0;
  waitpid(child, &status, 0);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  close(master);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zal_pty_bench <zalvaris> <data directory> <lines>\n");
    return 2;
  }
  const std::string zalvaris = std::filesystem::absolute(argv[1]).string();  // run from the data directory
  const std::string dir = argv[2];
  const long lines = std::atol(argv[3]);
  for (const char* mode : {"paced", "every"}) {
    // Every call painted sends about 150 bytes per counted call: only the smaller sizes.
    if (std::string(mode) == "every" && lines > 1000000) continue;
    PtyRun year = RunInPty(zalvaris, dir, mode, {"JAHRESREPORT", "96"});
    std::printf("  year report in a terminal, %-6s %10.3f MB %8.3f s%s\n", mode, year.bytes / 1e6, year.seconds,
                year.exitCode == 0 ? "" : ("  exit " + std::to_string(year.exitCode)).c_str());
  }
  return 0;
}
