/*
 * Checks two ways of reading an address: ParseFidoAddress takes what numbers it can from a text
 * and leaves 0 for the rest, while IsCompleteFidoAddress accepts just the strict form.
 * IncompleteMessageAddresses builds on the strict one to word a single message for a Config. The
 * last test covers the underscore rule of the message settings.
 */
#include "config/fido_address.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ParseFidoAddress, CutsZoneNetNodeAndPoint) {
  struct Case {
    const char* text;
    int zone, net, node, point;
  } cases[] = {
      {"2:24/100.3", 2, 24, 100, 3},
      {"2:24/100", 2, 24, 100, 0},
      {"2:24/100.", 2, 24, 100, 0},
      {"240/5", 240, 0, 0, 0},        // without ":" the whole text is the zone
      {"::2:24/100.3", 2, 24, 100, 3},  // delimiters in front of a part are skipped
      {"2:24//100.3", 2, 24, 0, 3},     // ... but only the part's own: "/100" reads as 0
      {"2:24/100..3", 2, 24, 100, 0},   // the point is the whole rest, ".3"
      {"2:24/100.3x", 2, 24, 100, 3},
      {"2:x/100.3", 2, 0, 100, 3},
      {"", 0, 0, 0, 0},
      {"2:24/100.70000", 2, 24, 100, 70000 - 65536},  // kept in 16 bits
      {"2:24/100.1234567890123", 2, 24, 100, int16_t(1234567890)},  // 19 characters count
  };
  // The last two rows narrow the point to 16 bits: 70000 gives 4464. In the longer one 2:24/100.
  // takes nine of the 19 characters, so ten digits remain and 1234567890 comes out as 722.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FidoAddress address = ParseFidoAddress(c.text);
    EXPECT_EQ(address.zone, c.zone);
    EXPECT_EQ(address.net, c.net);
    EXPECT_EQ(address.node, c.node);
    EXPECT_EQ(address.point, c.point);
  }
}

TEST(IsCompleteFidoAddress, ZoneNetNodeAndAPointAtMost) {
  for (const char* complete : {"2:2410/100", "2:2410/100.7", "1:1/0", "32767:32767/32767.32767", "2:240/5 "})
    EXPECT_TRUE(IsCompleteFidoAddress(complete)) << complete;
  // A sign, a zone 0, a number above 32767 or a point without digits is enough to fail. Blanks are
  // dropped behind the address but not in front of it.
  for (const char* incomplete : {"2410/100", "2:2410.100", "2-2410-100", "2:2410/", "2:2410/100.", "0:2410/100",
                                 "2:2410/100.7.1", "2:32768/1", "2:2410/100@fidonet", "", " 2:2410/100", "2:+24/1"})
    EXPECT_FALSE(IsCompleteFidoAddress(incomplete)) << incomplete;
}

TEST(IncompleteMessageAddresses, NamesEachGivenAddressThatIsNoAddress) {
  auto config = std::make_unique<Config>();
  EXPECT_EQ(IncompleteMessageAddresses(*config), "");  // both left out
  config->msgFromAddressText = "2410/100";
  config->msgToAddressText = "2:2410/100";
  EXPECT_EQ(IncompleteMessageAddresses(*config),
            "MSGVONADR 2410/100: keine vollst\x84ndige FidoNet-Adresse Zone:Netz/Node[.Point] wie 2:2410/100; mit /MAIL "
            "wird nichts geschrieben");
  // Both addresses now share one message, the sender first, with the explanation once at the end.
  config->msgToAddressText = "2:2410";
  EXPECT_EQ(IncompleteMessageAddresses(*config),
            "MSGVONADR 2410/100; MSGANADR 2:2410: keine vollst\x84ndige FidoNet-Adresse Zone:Netz/Node[.Point] wie "
            "2:2410/100; mit /MAIL wird nichts geschrieben");
}

TEST(UnderscoreToBlank, ReplacesEveryUnderscore) {
  // Each underscore is replaced one for one, so the run in the middle stays two wide and neither
  // end is trimmed.
  Field<35> name("_Otto__Normal_");
  UnderscoreToBlank(name);
  EXPECT_EQ(name, " Otto  Normal ");
}

}  // namespace
