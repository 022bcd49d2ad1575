#include "platform/interruption.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string_view>

#include "util/files/pending_removals.h"

namespace {

// Written by the run, read by the handler: fixed storage, and a length that is published last.
char restore[64];
std::atomic<size_t> restoreSize{0};
std::atomic<int> announcementFd{-1};

// The line of each signal the handler is installed for, a fixed text: the handler may build
// nothing, only call what is safe in a signal handler.
std::string_view AnnouncementOf(int signal) {
  switch (signal) {
    case SIGINT: return "zalvaris: Lauf durch SIGINT abgebrochen (Exit-Code 130)\n";
    case SIGTERM: return "zalvaris: Lauf durch SIGTERM abgebrochen (Exit-Code 143)\n";
    case SIGHUP: return "zalvaris: Lauf durch SIGHUP abgebrochen (Exit-Code 129)\n";
    default: return {};
  }
}

void WriteAll(int fd, std::string_view bytes) {
  ssize_t written = write(fd, bytes.data(), bytes.size());
  (void)written;  // nothing more can be done for a terminal or a log that is gone
}

void OnInterruption(int signal) {
  if (size_t size = restoreSize.load(); size > 0) WriteAll(STDOUT_FILENO, std::string_view(restore, size));
  if (int fd = announcementFd.load(); fd >= 0) WriteAll(fd, AnnouncementOf(signal));
  RemovePendingFiles();
  _exit(128 + signal);
}

}  // namespace

void HandleInterruptions() {
  struct sigaction action {};
  action.sa_handler = OnInterruption;
  sigemptyset(&action.sa_mask);
  // One handler at a time: the first signal decides.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before {};
    // A signal the run was started to ignore (nohup, a background job) stays ignored.
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

void SetTerminalRestore(std::string_view bytes) {
  restoreSize.store(0);
  size_t size = std::min(bytes.size(), sizeof restore - 1);
  std::copy_n(bytes.data(), size, restore);  // an empty view may have no data at all
  restoreSize.store(size);
}

void AnnounceInterruptionsOn(int fd) { announcementFd.store(fd); }

void KeepRunningWhenOutputCloses() { signal(SIGPIPE, SIG_IGN); }
