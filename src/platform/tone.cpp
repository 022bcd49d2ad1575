#include "platform/tone.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#if defined(__linux__)
#include <linux/kd.h>
#endif

namespace {

// The programmable interval timer's input clock; the console divides it down to the tone.
constexpr long kTimerClockHz = 1193180;

void Pause(int milliseconds) {
  timespec wait{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0) {
  }
}

bool LogTone(int hz, int milliseconds) {
  const char* log = std::getenv("ZALVARIS_TONE_LOG");
  if (log == nullptr || *log == '\0') return false;
  if (std::FILE* file = std::fopen(log, "a")) {
    std::fprintf(file, "%d Hz %d ms\n", hz, milliseconds);
    std::fclose(file);
  }
  return true;
}

// True when the terminal has a tone generator that played the tone.
bool ConsoleTone(int terminal, int hz, int milliseconds) {
#if defined(__linux__)
  if (hz <= 0 || ioctl(terminal, KIOCSOUND, static_cast<int>(kTimerClockHz / hz)) != 0) return false;
  Pause(milliseconds);
  ioctl(terminal, KIOCSOUND, 0);
  return true;
#else
  (void)terminal, (void)hz, (void)milliseconds;
  return false;
#endif
}

}  // namespace

void Beep(int hz, int milliseconds) {
  if (LogTone(hz, milliseconds)) return;
  int terminal = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return;  // no controlling terminal: silent
  if (!ConsoleTone(terminal, hz, milliseconds)) {
    ssize_t ignored = write(terminal, "\a", 1);
    (void)ignored;
    Pause(milliseconds);
  }
  close(terminal);
}
