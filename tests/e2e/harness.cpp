/*
 * Starts zalvaris as a child process in a scratch directory and collects its output, exit code and
 * running time. Both ways of running share one path: CommandFor turns words and options into
 * arguments and an environment, Pointers lays them out for execve, and the parent reads the output
 * to its end before it waits for the exit. Run uses two pipes, drained together by ReadBoth;
 * RunInTerminal puts standard output on a pseudo-terminal and can send a signal midway. The caller
 * fills the directory beforehand and looks at it afterwards, until the destructor deletes it.
 */
#include "harness.h"

#include <fcntl.h>
#include <glob.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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
  // mkdtemp writes the chosen name over the six X, so the pattern has to be a writable array.
  char pattern[] = "/tmp/zalvaris-e2e-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

// The filesystem calls take an error_code, so cleaning up does not throw out of the destructor.
// The iterator enters a folder at the increment after it, when the folder has its permissions
// back.
ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Give back write permission that a test may have taken away, then remove everything.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void ScratchDir::Write(const std::string& rel, const std::string& bytes) const {
  // rel must be relative: the / operator drops path_ when its right side is an absolute path.
  fs::path file = fs::path(path_) / rel;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void ScratchDir::MakeDir(const std::string& rel) const { fs::create_directories(fs::path(path_) / rel); }

std::string ScratchDir::Read(const std::string& rel) const {
  std::ifstream in(fs::path(path_) / rel, std::ios::binary);
  // A missing file gives a marker text instead of an exception, so a failed comparison shows which
  // file was meant. Two missing files of the same name compare equal.
  if (!in) return "<missing file " + rel + ">";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool ScratchDir::Exists(const std::string& rel) const { return fs::exists(fs::path(path_) / rel); }

std::vector<std::string> ScratchDir::List(const std::string& rel) const {
  std::vector<std::string> names;
  // The iterator's order is unspecified, hence the sort below. Folders are listed too, and a rel
  // that does not exist throws.
  for (const auto& entry : fs::directory_iterator(fs::path(path_) / rel))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Takes the first match over the architecture folders and returns an empty string when there is
// none; CommandFor turns that into a test failure.
std::string FaketimeLibrary() {
  glob_t found{};
  std::string library;
  if (glob("/usr/lib/*/faketime/libfaketime.so.1", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
    library = found.gl_pathv[0];
  globfree(&found);
  return library;
}

// Reads both pipes to their ends; standard output's only up to outLimit bytes, after which its
// pipe is closed.
static void ReadBoth(int out_fd, int err_fd, std::string* out, std::string* err, size_t outLimit) {
  // Both pipes are polled together: a child that fills one while the parent waits on the other
  // would block for good.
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
      // At the limit room is 0, which counts as the end of the pipe below, so out never grows
      // beyond outLimit.
      size_t room = i == 0 ? std::min(sizeof buffer, outLimit - out->size()) : sizeof buffer;
      ssize_t n = room == 0 ? 0 : read(fds[i].fd, buffer, room);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips an entry with a negative descriptor, so the other pipe can go on alone.
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

namespace {

// The words and the environment of one run of zalvaris.
struct Command {
  std::vector<std::string> args;
  std::vector<std::string> env;
  bool traced = false;
};

// The seconds since 1970 of a time "YYYY-MM-DD hh:mm:ss" in UTC.
std::string SecondsOfClock(const std::string& clock) {
  std::tm fields{};
  std::istringstream text(clock);
  text >> std::get_time(&fields, "%Y-%m-%d %H:%M:%S");
  if (text.fail()) throw std::runtime_error("not a clock time: " + clock);
  // timegm reads the fields as UTC whatever the machine's time zone: "1996-03-18 19:38:44" gives
  // 827177924.
  return std::to_string(timegm(&fields));
}

Command CommandFor(const std::vector<std::string>& words, const RunOptions& options) {
  Command command;
  command.traced = !options.strace.empty();
  std::string preload = "LD_PRELOAD=";
  if (command.traced) {
    preload += FROZEN_CLOCK_LIBRARY;
    command.env.push_back("FROZEN_CLOCK_SECONDS=" + SecondsOfClock(options.clock));
  } else {
    std::string faketime = FaketimeLibrary();
    if (faketime.empty()) ADD_FAILURE() << "libfaketime is not installed (Debian package faketime); make test installs it";
    preload += faketime;
    command.env.push_back("FAKETIME=" + options.clock);
    // Leaves the monotonic clock running, so that waits measured by it still come to an end.
    command.env.push_back("FAKETIME_DONT_FAKE_MONOTONIC=1");
  }
  command.env.insert(command.env.end(), {
      "PATH=/usr/bin:/bin",
      "LC_ALL=" + options.locale,
      "TZ=" + options.tz,
      // The sanitizer runtime must tolerate libfaketime being preloaded ahead of it.
      "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0",
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1",
  });
  // The expectations hold the status screen's byte stream with every call painted; a test that
  // wants another output mode names it.
  if (!options.env.contains("ZALVARIS_SCREEN")) command.env.push_back("ZALVARIS_SCREEN=every");
  for (const auto& [name, value] : options.env) command.env.push_back(name + "=" + value);
  if (command.traced) {
    command.args.push_back(kStrace);
    command.args.insert(command.args.end(), options.strace.begin(), options.strace.end());
    // strace gets the library as an option for the program it starts, while FROZEN_CLOCK_SECONDS
    // reaches the program through strace's own environment. The program's path is its word 0 here;
    // options.argv0 is not used.
    command.args.insert(command.args.end(), {"-E", preload, ZALVARIS_BIN});
  } else {
    command.env.push_back(preload);
    command.args.push_back(options.argv0);
  }
  command.args.insert(command.args.end(), words.begin(), words.end());
  return command;
}

// The pointers lead into the strings of texts, which must stay alive and unchanged until execve;
// the null pointer ends the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// An exit with 2 gives 2; a death by SIGTERM, signal 15, gives 128 + 15 = 143.
int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// libfaketime keeps its state in a shared memory object and a semaphore named after the process;
// a run that does not end through exit (killed, or ended by its signal handler) leaves them in
// /dev/shm, where nobody else removes them.
void RemoveFaketimeObjects(pid_t pid) {
  // The pid from fork is the right one, because execve keeps it. An object that libfaketime has
  // already removed makes unlink fail, which does no harm.
  for (const char* name : {"/dev/shm/faketime_shm_", "/dev/shm/sem.faketime_sem_"})
    unlink((name + std::to_string(pid)).c_str());
}

}  // namespace

RunResult ScratchDir::Run(const std::vector<std::string>& words, const RunOptions& options) const {
  Command command = CommandFor(words, options);
  std::vector<char*> argv = Pointers(command.args), envp = Pointers(command.env);
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  auto start = std::chrono::steady_clock::now();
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
      // Ignoring a signal survives execve, so a write beyond the limit fails with an error in the
      // program instead of killing it.
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execve(command.traced ? kStrace : ZALVARIS_BIN, argv.data(), envp.data());
    _exit(127);
  }
  // While the parent held a write end, ReadBoth would not see the end of that pipe.
  close(out_pipe[1]);
  close(err_pipe[1]);
  RunResult result;
  // Reading comes before waitpid, since a child with a full pipe cannot exit.
  ReadBoth(out_pipe[0], err_pipe[0], &result.out, &result.err, options.outputReadLimit);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!command.traced) RemoveFaketimeObjects(pid);
  result.exitCode = ExitCodeOf(status);
  result.seconds = SecondsSince(start);
  return result;
}

RunResult ScratchDir::RunInTerminal(const std::vector<std::string>& words, const TerminalReader& reader,
                                    const RunOptions& options) const {
  Command command = CommandFor(words, options);
  std::vector<char*> argv = Pointers(command.args), envp = Pointers(command.env);
  winsize size{};
  size.ws_row = reader.rows;
  size.ws_col = reader.columns;
  int master = -1, slave = -1, err_pipe[2];
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0 || pipe(err_pipe) != 0)
    throw std::runtime_error("openpty failed");
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null_in = open("/dev/null", O_RDONLY);
    dup2(null_in, 0);
    dup2(slave, 1);
    dup2(err_pipe[1], 2);
    close(master);
    close(err_pipe[0]);
    if (chdir(path_.c_str()) != 0) _exit(126);
    setsid();
    execve(ZALVARIS_BIN, argv.data(), envp.data());
    _exit(127);
  }
  // An open slave side in the parent would keep the read below waiting after the program is gone.
  close(slave);
  close(err_pipe[1]);
  RunResult result;
  std::vector<char> buffer(reader.piece);
  bool signalled = reader.signal == 0;
  // The terminal's end reads until zalvaris and every copy of the slave side are gone (EIO).
  for (ssize_t n; (n = read(master, buffer.data(), buffer.size())) > 0;) {
    result.out.append(buffer.data(), static_cast<size_t>(n));
    // Checked after each piece: with pieces of 64 bytes and signalAfter 100 the signal goes out at
    // 128. The child has not been waited for yet, so the pid is still its own.
    if (!signalled && result.out.size() >= reader.signalAfter) {
      kill(pid, reader.signal);
      signalled = true;
    }
    if (reader.pauseMs > 0) usleep(static_cast<useconds_t>(reader.pauseMs) * 1000);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  RemoveFaketimeObjects(pid);
  result.exitCode = ExitCodeOf(status);
  result.seconds = SecondsSince(start);
  char chunk[4096];
  for (ssize_t n; (n = read(err_pipe[0], chunk, sizeof chunk)) > 0;) result.err.append(chunk, static_cast<size_t>(n));
  close(err_pipe[0]);
  close(master);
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
