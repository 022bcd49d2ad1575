#include "config/config_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigKeys, NoNameIsTheBeginningOfAnother) {
  // The reader finds a line's key by the beginnings of its first word: two keys that began alike
  // would make the first one found win.
  for (const ConfigKey& a : ConfigKeys())
    for (const ConfigKey& b : ConfigKeys())
      if (&a != &b) EXPECT_FALSE(b.name.starts_with(a.name)) << a.name << " begins " << b.name;
  EXPECT_EQ(ConfigKeys().size(), 24u + 10u * 10u);
  const ConfigKey* key = ConfigKeyNamed("TB_7_TARIFDAUER_3");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->kind, KeyKind::ZoneUnitSeconds);
  EXPECT_EQ(key->zone, 7);
  EXPECT_EQ(key->band, 3);
  EXPECT_EQ(ConfigKeyNamed("kostlog"), nullptr);  // looked up upper case
}

TEST(SplitKeyLine, BlanksAndTabsAlikeSeparateKeyValueAndWhatFollows) {
  struct Case {
    const char* line;
    const char* key;  // nullptr: the line gives none
    const char* value;
    const char* ignored;
  } cases[] = {
      {"KOSTLOG reports\r\n", "KOSTLOG", "reports", ""},
      {"kostlog\treports\n", "KOSTLOG", "reports", ""},
      {"VORWAHL_TB_2 \t 0221\t; Koeln\r\n", "VORWAHL_TB_2", "0221", ""},
      {"MSGPFAD C:\\Msg Area\\Kosten ; Kommentar\r\n", "MSGPFAD", "C:\\Msg", "Area\\Kosten"},
      {"EINHEITENPREIS 0.12 DM\t\r\n", "EINHEITENPREIS", "0.12", "DM"},
      {"KOSTLOG\r\n", "KOSTLOG", "", ""},
      {"KOSTLOG ;reports", "KOSTLOG", "", ""},
      // The value has always been read from right behind the key.
      {"KOSTLOGC:\\LOG x", "KOSTLOG", "C:\\LOG", "x"},
      {"VORWAHL_TB_10 0241", "VORWAHL_TB_1", "0", "0241"},
      {"KOSTLOK reports", nullptr, "", ""},
      {"TB_07_NAME Fern", nullptr, "", ""},
      {"; KOSTLOG reports", nullptr, "", ""},
      {" KOSTLOG reports", nullptr, "", ""},
      {"\tKOSTLOG reports", nullptr, "", ""},
      {"\r\n", nullptr, "", ""},
      {"", nullptr, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    KeyLine parts = SplitKeyLine(c.line);
    if (c.key == nullptr) {
      EXPECT_EQ(parts.key, nullptr);
      continue;
    }
    ASSERT_NE(parts.key, nullptr);
    EXPECT_EQ(parts.key->name, c.key);
    EXPECT_EQ(parts.value, c.value);
    EXPECT_EQ(parts.ignored, c.ignored);
  }
}

TEST(SplitKeyLine, NamesTheWordOfAnIndentedLineAndOfAGluedKey) {
  KeyLine indented = SplitKeyLine(" \tKOSTLOG reports");
  EXPECT_TRUE(indented.indented);
  EXPECT_EQ(indented.word, "KOSTLOG");
  KeyLine glued = SplitKeyLine("KOSTLOGreports");
  EXPECT_TRUE(glued.glued());
  EXPECT_EQ(glued.word, "KOSTLOGreports");
  EXPECT_FALSE(SplitKeyLine("KOSTLOG reports").glued());
  // A word longer than every name still begins with the key it gives.
  KeyLine long_word = SplitKeyLine("TB_9_WOCHENENDSTRUCT444443333333333333333444");
  ASSERT_NE(long_word.key, nullptr);
  EXPECT_EQ(long_word.key->name, "TB_9_WOCHENENDSTRUCT");
  EXPECT_EQ(long_word.value, "444443333333333333333444");
}

}  // namespace
