#include "harness.h"

#include <fcntl.h>
#include <glob.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

constexpr char kStrace[] = "/usr/bin/strace";

ScratchDir::ScratchDir() {
  char pattern[] = "/tmp/zalvaris-e2e-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Give back write permission that a test may have taken away, then remove everything.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void ScratchDir::Write(const std::string& rel, const std::string& bytes) const {
  fs::path file = fs::path(path_) / rel;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void ScratchDir::MakeDir(const std::string& rel) const { fs::create_directories(fs::path(path_) / rel); }

std::string ScratchDir::Read(const std::string& rel) const {
  std::ifstream in(fs::path(path_) / rel, std::ios::binary);
  if (!in) return "<missing file " + rel + ">";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool ScratchDir::Exists(const std::string& rel) const { return fs::exists(fs::path(path_) / rel); }

std::vector<std::string> ScratchDir::List(const std::string& rel) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(path_) / rel))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string FaketimeLibrary() {
  glob_t found{};
  std::string library;
  if (glob("/usr/lib/*/faketime/libfaketime.so.1", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
    library = found.gl_pathv[0];
  globfree(&found);
  return library;
}

static void ReadBoth(int out_fd, int err_fd, std::string* out, std::string* err) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {out, err};
  int open_count = 2;
  char buffer[65536];
  while (open_count > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

// The seconds since 1970 of a time "YYYY-MM-DD hh:mm:ss" in UTC.
static std::string SecondsOfClock(const std::string& clock) {
  std::tm fields{};
  std::istringstream text(clock);
  text >> std::get_time(&fields, "%Y-%m-%d %H:%M:%S");
  if (text.fail()) throw std::runtime_error("not a clock time: " + clock);
  return std::to_string(timegm(&fields));
}

RunResult ScratchDir::Run(const std::vector<std::string>& words, const RunOptions& options) const {
  const std::string preload = std::string("LD_PRELOAD=") + FROZEN_CLOCK_LIBRARY;
  const bool traced = !options.strace.empty();
  std::vector<std::string> env_text = {
      "PATH=/usr/bin:/bin",
      "FROZEN_CLOCK_SECONDS=" + SecondsOfClock(options.clock),
      "LC_ALL=" + options.locale,
      "TZ=" + options.tz,
      // The sanitizer runtime must tolerate the clock being preloaded ahead of it.
      "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1",
  };
  for (const auto& [name, value] : options.env) env_text.push_back(name + "=" + value);
  std::vector<std::string> arg_text;
  if (traced) {
    arg_text.push_back(kStrace);
    arg_text.insert(arg_text.end(), options.strace.begin(), options.strace.end());
    arg_text.insert(arg_text.end(), {"-E", preload, ZALVARIS_BIN});
  } else {
    env_text.push_back(preload);
    arg_text.push_back(options.argv0);
  }
  arg_text.insert(arg_text.end(), words.begin(), words.end());

  std::vector<char*> argv, envp;
  for (auto& a : arg_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid == 0) {
    int null_in = open("/dev/null", O_RDONLY);
    dup2(null_in, 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    close(out_pipe[0]);
    close(err_pipe[0]);
    if (chdir(path_.c_str()) != 0) _exit(126);
    setsid();  // no controlling terminal, as in CI
    if (options.fileSizeLimit >= 0) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execve(traced ? kStrace : ZALVARIS_BIN, argv.data(), envp.data());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  RunResult result;
  ReadBoth(out_pipe[0], err_pipe[0], &result.out, &result.err);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string ReadExpected(const std::string& name) {
  std::string path = std::string(ZALVARIS_SOURCE_DIR) + "/tests/e2e/expected/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "missing expected file " << path;
    return {};
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
