#include "util/safe_text.h"

#include <gtest/gtest.h>

#include <string>

TEST(SafeText, OnlyControlBytesBecomeQuestionMarks) {
  const struct {
    std::string text;
    std::string safe;
  } cases[] = {
      {"", ""},
      {"2:2410/35.7@fidonet", "2:2410/35.7@fidonet"},
      {"a\tb\rc\nd\x1B[2J", "a?b?c?d?[2J"},
      {std::string("nul\0x", 5), "nul?x"},
      {"\x1F\x20\x7E\x7F\x80", "?\x20\x7E?\x80"},  // the bounds: 0x1F and 0x7F go, 0x20, 0x7E, 0x80 stay
      {"M\x84rz \xE1\xFF", "M\x84rz \xE1\xFF"},     // code page 437 letters stay
  };
  for (const auto& c : cases) EXPECT_EQ(SafeText(c.text), c.safe) << c.text;
}
