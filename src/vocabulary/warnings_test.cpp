/*
 * Checks the exact bytes that warnings put out: delivery at once or at the end, the limit on shown
 * lines, and the cutting of quoted input. The first two tests hand the writing end of a pipe to a
 * collector and call Take for what has arrived since the last call.
 */
#include "vocabulary/warnings.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// What a collector wrote to its descriptor: a pipe read after the writes.
class WrittenLines {
 public:
  // Non-blocking, because this object holds the writing end open itself: on an empty pipe a
  // blocking read in Take would wait forever.
  WrittenLines() { EXPECT_EQ(pipe2(fds_, O_NONBLOCK), 0); }
  ~WrittenLines() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int fd() const { return fds_[1]; }
  std::string Take() {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds_[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
  }

 private:
  int fds_[2] = {-1, -1};
};

}  // namespace

TEST(Warnings, ImmediateWritesAtOnceCollectedWaitsForTheEnd) {
  WrittenLines immediate;
  Warnings now(true, false, immediate.fd());
  now.Warn(FileLine("Zalvaris.cfg", 12), "unbekannter Schl\x81ssel KOSTLOK");
  EXPECT_EQ(immediate.Take(), "Zalvaris.cfg:12: Warnung: unbekannter Schl\x81ssel KOSTLOK\n");

  WrittenLines collected;
  Warnings later(false, true, collected.fd());  // and in UTF-8
  // ESC and CR each become '?', while 0x84, an a-umlaut in code page 437, comes out as the two
  // UTF-8 bytes C3 A4.
  later.Warn("a.tim:3", "Zeile\x1b[2J\r mit Steuerzeichen \x84");
  EXPECT_EQ(collected.Take(), "");
  later.WriteCollected();
  EXPECT_EQ(collected.Take(), "a.tim:3: Warnung: Zeile?[2J? mit Steuerzeichen \xc3\xa4\n");
  EXPECT_EQ(later.count(), 1u);
}

TEST(Warnings, AfterTheMostShownOnlyACount) {
  WrittenLines out;
  Warnings warnings(false, false, out.fd());
  // 107 warnings: f:1 to f:100 are kept, f:101 to f:107 only raise the hidden count to 7.
  for (size_t i = 0; i < Warnings::kMostShown + 7; ++i) warnings.Warn("f:" + std::to_string(i + 1), "w");
  warnings.WriteCollected();
  std::string text = out.Take();
  EXPECT_NE(text.find("f:100: Warnung: w\n"), std::string::npos);
  EXPECT_EQ(text.find("f:101:"), std::string::npos);
  EXPECT_TRUE(text.ends_with("zalvaris: 7 weitere Warnungen nicht gezeigt\n")) << text;
  EXPECT_EQ(warnings.count(), Warnings::kMostShown + 7);
}

TEST(Warnings, QuotedInputIsCutAndClean) {
  EXPECT_EQ(QuotedInput("abc\x07"), "abc?");
  EXPECT_EQ(QuotedInput(std::string(70, 'x')), std::string(60, 'x') + "...");
}
