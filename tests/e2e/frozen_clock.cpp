// A frozen wall clock for the runs of the end-to-end tests, preloaded into the program: time,
// gettimeofday and clock_gettime on the real-time clocks answer the second given in
// FROZEN_CLOCK_SECONDS; every other clock runs as it does. Unlike libfaketime it makes no system
// call and creates nothing, neither at start-up nor at the end, so a run under strace makes the
// same calls whatever other runs did before or do beside it, and a killed run leaves nothing
// behind.
#include <dlfcn.h>
#include <sys/time.h>
#include <time.h>

#include <cstdlib>

namespace {

time_t FrozenSeconds() {
  const char* text = std::getenv("FROZEN_CLOCK_SECONDS");
  return text == nullptr ? 0 : static_cast<time_t>(std::strtoll(text, nullptr, 10));
}

}  // namespace

extern "C" {

time_t time(time_t* seconds) {
  time_t now = FrozenSeconds();
  if (seconds != nullptr) *seconds = now;
  return now;
}

// glibc declares the time argument nonnull, yet the system call takes a null pointer (a caller
// that asks for the time zone alone), so the check stays and the compiler's note on it is wrong.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnonnull-compare"
int gettimeofday(struct timeval* now, void*) {
  if (now != nullptr) *now = {FrozenSeconds(), 0};
  return 0;
}
#pragma GCC diagnostic pop

int clock_gettime(clockid_t clock, struct timespec* now) {
  if (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE) {
    *now = {FrozenSeconds(), 0};
    return 0;
  }
  using ClockGettime = int (*)(clockid_t, struct timespec*);
  static const auto next = reinterpret_cast<ClockGettime>(dlsym(RTLD_NEXT, "clock_gettime"));
  return next(clock, now);
}

}  // extern "C"
