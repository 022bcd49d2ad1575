/*
 * Checks both steps of choosing the output mode: which source supplies the value, and which mode
 * that value names.
 */
#include "run/output_mode.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputMode, TheOptionWinsOverTheEnvironmentWhichWinsOverAuto) {
  EXPECT_EQ(OutputModeValue("--screen=plain", "every"), "plain");
  EXPECT_EQ(OutputModeValue("MR", "every"), "every");
  EXPECT_EQ(OutputModeValue("MR", nullptr), "auto");
  EXPECT_EQ(OutputModeValue("--screen=", nullptr), "");  // named, if empty: an error, not auto
}

TEST(OutputMode, EachValueNamesItsModeAndAutoFollowsTheTerminal) {
  EXPECT_EQ(OutputModeNamed("auto", true), OutputMode::PacedScreen);
  EXPECT_EQ(OutputModeNamed("auto", false), OutputMode::PlainLines);
  // A mode named outright must hold whether or not the screen fits; only auto may depend on it.
  for (bool terminal : {false, true}) {
    EXPECT_EQ(OutputModeNamed("paced", terminal), OutputMode::PacedScreen);
    EXPECT_EQ(OutputModeNamed("plain", terminal), OutputMode::PlainLines);
    EXPECT_EQ(OutputModeNamed("every", terminal), OutputMode::EveryCallScreen);
  }
  // Near misses are refused, not repaired: "paced " fails for its trailing space and "everyone"
  // shows that a matching beginning is not enough.
  for (std::string_view wrong : {"", "paced ", "on", "1", "everyone"}) EXPECT_FALSE(OutputModeNamed(wrong, true)) << wrong;
}

TEST(OutputMode, ValuesAreReadInAnyCase) {
  EXPECT_EQ(OutputModeNamed("PLAIN", true), OutputMode::PlainLines);
  EXPECT_EQ(OutputModeNamed("Every", false), OutputMode::EveryCallScreen);
  EXPECT_EQ(OutputModeNamed("Paced", false), OutputMode::PacedScreen);
  EXPECT_EQ(OutputModeNamed("AUTO", false), OutputMode::PlainLines);
}

}  // namespace
