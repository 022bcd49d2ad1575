/*
 * Checks TraceLine's exact bytes; the second blank after the colon is the text's own.
 */
#include "vocabulary/trace.h"

#include <gtest/gtest.h>

TEST(Trace, LineFormat) {
  EXPECT_EQ(TraceLine("18.03.96", "19:38:44", " Main: Lese das Configfile aus"),
            "18.03.96 19:38:44 :  Main: Lese das Configfile aus \r\n");
}
