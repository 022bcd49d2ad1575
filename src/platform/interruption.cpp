#include "platform/interruption.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "util/pending_removals.h"

namespace {

// Written by the run, read by the handler: fixed storage, and a length that is published last.
char restore[64];
std::atomic<size_t> restoreSize{0};

void OnInterruption(int signal) {
  if (size_t size = restoreSize.load(); size > 0) {
    ssize_t written = write(STDOUT_FILENO, restore, size);
    (void)written;  // nothing more can be done for a terminal that is gone
  }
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
