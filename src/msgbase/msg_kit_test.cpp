/*
 * Drives the message kit on real files in a temporary folder: *.MSG areas, which are folders of
 * numbered files, and Squish bases, which are pairs of .sqd and .sqi files. The fixture sets up
 * folder and kit for each of its tests. A post goes from an area handle through a message handle
 * to MsgWriteMessage, which asks a builder for the control information; Serial builders take a
 * MSGID serial at that point and note it, so a test can see when it was taken. Stored bytes are
 * read back and compared, and child processes act as other writers.
 */
#include "msgbase/msg_kit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "msgbase/area_formats.h"
#include "msgbase/byte_order.h"
#include "msgbase/file_io.h"
#include "msgbase/squish_format.h"
#include "util/files/temp_file_names.h"

namespace {

namespace fs = std::filesystem;

// Handles that a test opens are locals of its body, so they are destroyed before TearDown stops
// the kit they came from and deletes the files under them.
class MsgKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the six X characters, so the pattern has to be a
    // writable array.
    char pattern[] = "/tmp/msgkit_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    kit_ = MsgKitStart({0, 2, 0});
  }
  void TearDown() override {
    MsgKitStop(kit_);
    fs::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Overwrites an existing file in place, so a handle already open on it sees the new bytes. The
  // unnamed stream is closed at the end of its statement, which puts the bytes into the file
  // before Put returns.
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // A missing file gives an empty string too, so a comparison with "" does not show that the file
  // exists.
  std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in a folder, sorted, each followed by a blank.
  std::string Names(const std::string& folder) const {
    // The set does the sorting, because a directory is listed in no particular order.
    std::set<std::string> sorted;
    for (const auto& entry : fs::directory_iterator(Path(folder))) sorted.insert(entry.path().filename().string());
    std::string names;
    for (const std::string& name : sorted) names += name + " ";
    return names;
  }

  // An empty Squish base as a tosser creates it.
  void MakeEmptySquish(const std::string& base) const {
    uint8_t header[kSquishBaseHeaderSize] = {};
    EncodeBaseHeaderInto(SquishBaseHeader{}, header);
    Put(base + ".sqd", std::string(reinterpret_cast<char*>(header), sizeof header));
    // The index has to exist even without entries: a .sqd file alone does not open, as
    // MissingAreasDoNotOpen checks.
    Put(base + ".sqi", "");
  }

  static MessageHeader Header(const char* to) {
    MessageHeader header;
    header.attribute = kAttrLocal;
    header.from = "Sysop";
    header.to = to;
    header.subject = "Kosten";
    header.origin = {2, 240, 5, 0};
    header.destination = {2, 240, 0, 0};
    return header;
  }

  // Posts one message the way the EchoMail writer does; false when any step fails.
  bool Post(const std::string& area, int type, const char* to = "All") const {
    // The length 8 is given because a string built from the literal alone would stop before its
    // zero byte.
    return PostWith(area, type, Fixed(std::string("\x01PID: X\0", 8)), to);
  }
  // Opens its own area handle for each post, so a handle the test already holds sees it like a
  // post from another run. On an early return the message is destroyed before its area, because it
  // is declared later.
  bool PostWith(const std::string& area, int type, const ControlInfoBuilder& control, const char* to = "All") const {
    auto handle = MsgOpenArea(kit_, Path(area), kOpenExistingArea, type);
    if (!handle) return false;
    auto message = MsgOpenMessage(*handle, kCreateMessage, 0);
    if (!message) return false;
    bool ok = MsgWriteMessage(*message, Header(to), std::string("Text\r\0", 6), control);
    // The message is closed even when writing it failed. After a failed step MsgCloseArea is
    // skipped, and the area goes when the handle is destroyed.
    return MsgCloseMessage(std::move(message)) && ok && MsgCloseArea(std::move(handle));
  }

  // Control information that does not depend on where the message goes.
  static ControlInfoBuilder Fixed(const std::string& control) {
    // The text is captured by value, so the builder may outlive the argument it was made from.
    return [control](MsgArea&) { return control; };
  }

  // Control information with a serial taken as the EchoMail writer takes it, at the time now; each
  // serial taken is noted in *serials.
  static ControlInfoBuilder Serial(std::string* serials, uint32_t now = kNow) {
    // The builder runs during MsgWriteMessage, so *serials grows only when a serial is really
    // taken. The string has to live until the last call of the builder.
    return [serials, now](MsgArea& area) -> std::optional<std::string> {
      std::optional<uint32_t> serial = MsgTakeSerial(area, kSender, now);
      if (!serial) return std::nullopt;
      *serials += Hex(*serial) + " ";
      // The zero byte ends the item; a *.MSG area stores it as a carriage return.
      return "\x01MSGID: " + std::string(kSender) + " " + Hex(*serial) + '\0';
    };
  }
  static std::string Hex(uint32_t value) {
    // Room for eight digits and the terminating zero. Leading zeros are kept, so the text has
    // eight digits whatever the value.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
  }
  // A fixed time takes the place of the clock, so the expected serials can be written out: the
  // first in a new area is this value, the next in the same second 314dbbc5.
  static constexpr uint32_t kNow = 0x314dbbc4;
  static constexpr char kSender[] = "2:240/5.0";

  std::string dir_;
  MsgKit kit_;
};

// Zero is the answer for a name that is not a message file. The ending may be in either case but
// nothing may follow it, and 99999999999 is refused as too large for 32 bits.
TEST(MsgFileNames, NumbersOfMessageFiles) {
  EXPECT_EQ(MessageNumberOfName("12.msg"), 12u);
  EXPECT_EQ(MessageNumberOfName("7.MSG"), 7u);
  EXPECT_EQ(MessageNumberOfName(".msg"), 0u);
  EXPECT_EQ(MessageNumberOfName("1a.msg"), 0u);
  EXPECT_EQ(MessageNumberOfName("12.msg.bak"), 0u);
  EXPECT_EQ(MessageNumberOfName("99999999999.msg"), 0u);
}

TEST_F(MsgKitTest, MissingAreasDoNotOpen) {
  EXPECT_EQ(MsgOpenArea(kit_, Path("nowhere"), kOpenExistingArea, kAreaTypeEcho | 1), nullptr);
  EXPECT_EQ(MsgOpenArea(kit_, Path("nowhere"), kOpenExistingArea, kAreaTypeSquish), nullptr);
  // A data file as long as a base header but with no index beside it: opening has to fail without
  // creating half.sqi.
  Put("half.sqd", std::string(256, '\0'));
  EXPECT_EQ(MsgOpenArea(kit_, Path("half"), kOpenExistingArea, kAreaTypeSquish), nullptr);
  EXPECT_FALSE(fs::exists(Path("half.sqi")));
  EXPECT_FALSE(fs::exists(Path("nowhere")));
}

TEST_F(MsgKitTest, EmptyEchoAreaStartsAtTwoAndNumbersRise) {
  fs::create_directory(Path("echo"));
  auto area = MsgOpenArea(kit_, Path("echo"), kOpenExistingArea, kAreaTypeEcho | 1);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(MsgHighestNumber(*area), 0u);
  auto message = MsgOpenMessage(*area, kCreateMessage, 0);
  ASSERT_NE(message, nullptr);
  // Opening a new message already counts it, so the highest number goes from 0 straight to 2;
  // number 1 is left out.
  EXPECT_EQ(MsgHighestNumber(*area), 2u);
  // In a *.MSG area the message number serves as the identifier as well.
  EXPECT_EQ(MsgNumberToUid(*area, 2), 2u);
  ASSERT_TRUE(MsgWriteMessage(*message, Header("All"), std::string("Hi\r\0", 4),
                              Fixed(std::string("\x01PID: X\0", 8))));
  // A message can be written once. The second write is refused and leaves the first one's bytes
  // alone, as the size below shows.
  EXPECT_FALSE(MsgWriteMessage(*message, Header("All"), "again", Fixed("")));
  ASSERT_TRUE(MsgCloseMessage(std::move(message)));
  EXPECT_FALSE(fs::exists(Path("echo/1.msg")));
  std::string stored = Get("echo/2.msg");
  // 190 bytes of header, 8 of control information and 4 of text. The zero byte after the control
  // information has become a carriage return, which makes the item a line of its own.
  ASSERT_EQ(stored.size(), 190u + 8 + 4);
  EXPECT_EQ(stored.substr(190), std::string("\x01PID: X\rHi\r\0", 12));
  EXPECT_TRUE(Post("echo", kAreaTypeEcho | 1));
  EXPECT_TRUE(fs::exists(Path("echo/3.msg")));
}

TEST_F(MsgKitTest, ShortFilesDoNotCountAndTakenNumbersAreSkipped) {
  fs::create_directory(Path("echo"));
  // A file of exactly the header's length, with no text, is enough to count, so the highest number
  // is 5.
  Put("echo/5.msg", std::string(190, 'x'));
  Put("echo/9.msg", std::string(100, 'x'));  // too short to be a message
  auto area = MsgOpenArea(kit_, Path("echo"), kOpenExistingArea, kAreaTypeEcho | 1);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(MsgHighestNumber(*area), 5u);
  auto message = MsgOpenMessage(*area, kCreateMessage, 0);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(MsgHighestNumber(*area), 6u);
  Put("echo/6.msg", "");  // another program took 6 meanwhile
  std::string serials;
  // Number 6 was intended for this message when it was opened but is taken by the time it is
  // written. The write has to move on to 7 without touching the other program's empty file.
  ASSERT_TRUE(MsgWriteMessage(*message, Header("All"), "Hi", Serial(&serials)));
  EXPECT_EQ(message->number, 7u);
  EXPECT_EQ(serials, "314dbbc4 ");  // one serial, whatever number the message gets
  EXPECT_EQ(Get("echo/7.msg").substr(190), std::string("\x01MSGID: 2:240/5.0 314dbbc4\rHi"));
  EXPECT_EQ(Get("echo/6.msg"), "");
  EXPECT_EQ(Get("echo/5.msg"), std::string(190, 'x'));
  EXPECT_TRUE(MsgCloseMessage(std::move(message)));
  EXPECT_EQ(Names("echo"), "5.msg 6.msg 7.msg 9.msg zalvaris.zid ");
}

TEST_F(MsgKitTest, UnwrittenMessageLeavesNoFile) {
  fs::create_directory(Path("echo"));
  auto area = MsgOpenArea(kit_, Path("echo"), kOpenExistingArea, kAreaTypeEcho | 1);
  ASSERT_NE(area, nullptr);
  auto message = MsgOpenMessage(*area, kCreateMessage, 0);
  ASSERT_NE(message, nullptr);
  // Until it is written whole, the message has no name in the area.
  EXPECT_EQ(Names("echo"), "");
  EXPECT_FALSE(MsgCloseMessage(std::move(message)));
  EXPECT_TRUE(fs::is_empty(Path("echo")));
  message = MsgOpenMessage(*area, kCreateMessage, 0);
  ASSERT_NE(message, nullptr);
  // Dropping the handle without closing it has to leave as little behind as closing it unwritten.
  message.reset();
  EXPECT_TRUE(fs::is_empty(Path("echo")));
}

TEST_F(MsgKitTest, ControlInfoThatCannotBeBuiltWritesNothing) {
  fs::create_directory(Path("echo"));
  MakeEmptySquish("base");
  for (auto [name, type] : {std::pair{"echo", kAreaTypeEcho | 1}, std::pair{"base", kAreaTypeSquish}}) {
    auto area = MsgOpenArea(kit_, Path(name), kOpenExistingArea, type);
    ASSERT_NE(area, nullptr) << name;
    auto message = MsgOpenMessage(*area, kCreateMessage, 0);
    ASSERT_NE(message, nullptr) << name;
    // The builder gives up without asking for a serial, so not even a record file appears and the
    // echo folder can be expected to stay empty.
    EXPECT_FALSE(MsgWriteMessage(*message, Header("All"), "x", [](MsgArea&) { return std::nullopt; })) << name;
    EXPECT_FALSE(MsgCloseMessage(std::move(message))) << name;
  }
  EXPECT_TRUE(fs::is_empty(Path("echo")));
  EXPECT_EQ(Get("base.sqi"), "");
  EXPECT_EQ(Get("base.sqd").size(), kSquishBaseHeaderSize);
}

TEST_F(MsgKitTest, LeftoversOfEndedWritersAreClearedAwayWhenTheAreaIsOpened) {
  // A child that exits at once supplies the process number of a writer that is gone. It has to be
  // waited for, since until then it still exists as a zombie under that number.
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  fs::create_directory(Path("echo"));
  const std::string leftover = TempFileName(kMsgTempStem, ended);
  // The parent of the test process is still running, so a temporary file under its number counts
  // as being in use.
  const std::string running = TempFileName(kMsgTempStem, getppid());
  Put("echo/" + leftover, "half a message");
  Put("echo/" + running, "a message being written");
  // Neither 0 nor 12x is the number of a writer, so these two files stay although their names look
  // much like the kit's own.
  Put("echo/zalvaris-0.tmp", "not ours");
  Put("echo/zalvaris-12x.tmp", "not ours");
  ASSERT_NE(MsgOpenArea(kit_, Path("echo"), kOpenExistingArea, kAreaTypeEcho | 1), nullptr);
  EXPECT_FALSE(fs::exists(Path("echo/" + leftover)));
  EXPECT_TRUE(fs::exists(Path("echo/" + running)));
  EXPECT_TRUE(fs::exists(Path("echo/zalvaris-0.tmp")));
  EXPECT_TRUE(fs::exists(Path("echo/zalvaris-12x.tmp")));
}

TEST_F(MsgKitTest, SquishAppendsFramesIndexAndCounters) {
  MakeEmptySquish("base");
  auto area = MsgOpenArea(kit_, Path("base"), kOpenExistingArea, kAreaTypeSquish);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(MsgHighestNumber(*area), 0u);
  EXPECT_EQ(MsgNumberToUid(*area, 0), 0u);
  // Each Post below opens the base afresh, so the second one has to find its place from what the
  // first one stored in the files.
  area.reset();
  ASSERT_TRUE(Post("base", kAreaTypeSquish, "All"));
  ASSERT_TRUE(Post("base", kAreaTypeSquish, "Sysop"));

  std::string data = Get("base.sqd");
  const auto* d = reinterpret_cast<const uint8_t*>(data.data());
  // 238 bytes of message header, 8 of control information and 6 of text make 252. The second frame
  // therefore starts at 256 + 28 + 252 = 536, and the data ends at 536 + 28 + 252 = 816.
  uint32_t messageLength = 238 + 8 + 6;
  uint32_t second = 256 + 28 + messageLength;
  SquishBaseHeader base = DecodeBaseHeader(d);
  EXPECT_EQ(base.messageCount, 2u);
  EXPECT_EQ(base.highestNumber, 2u);
  EXPECT_EQ(base.nextUid, 3u);
  EXPECT_EQ(base.firstFrame, 256u);
  EXPECT_EQ(base.lastFrame, second);
  EXPECT_EQ(base.endOfData, second + 28 + messageLength);
  EXPECT_EQ(data.size(), base.endOfData);

  SquishFrameHeader first = DecodeFrameHeader(d + 256);
  SquishFrameHeader last = DecodeFrameHeader(d + second);
  // The frames form a list linked in both directions, in which 0 marks either end.
  EXPECT_EQ(first.next, second);
  EXPECT_EQ(first.previous, 0u);
  EXPECT_EQ(last.previous, 256u);
  EXPECT_EQ(last.next, 0u);
  EXPECT_EQ(last.messageLength, messageLength);
  EXPECT_EQ(last.frameLength, messageLength);
  EXPECT_EQ(last.controlLength, 8u);
  // Writing adds kAttrUidValid to the attribute that Header sets; the identifier itself lies 214
  // bytes into the message header.
  EXPECT_EQ(GetU32(d + second + 28), kAttrLocal | kAttrUidValid);
  EXPECT_EQ(GetU32(d + second + 28 + 214), 2u);
  // Unlike a *.MSG file, the base keeps the zero byte between control information and text.
  EXPECT_EQ(data.substr(second + 28 + 238), std::string("\x01PID: X\0Text\r\0", 14));

  std::string index = Get("base.sqi");
  // Two entries of 12 bytes, each holding the frame's position, the identifier and the recipient
  // hash.
  ASSERT_EQ(index.size(), 24u);
  const auto* x = reinterpret_cast<const uint8_t*>(index.data());
  EXPECT_EQ(GetU32(x), 256u);
  EXPECT_EQ(GetU32(x + 4), 1u);
  // The hash of "All" shifts left by four bits and adds the next lower-case letter: 0x61, then
  // 0x610 + 0x6C = 0x67C, then 0x67C0 + 0x6C = 0x682C.
  EXPECT_EQ(GetU32(x + 8), 0x682Cu);
  EXPECT_EQ(GetU32(x + 12), second);
  EXPECT_EQ(GetU32(x + 20), RecipientHash("Sysop"));

  area = MsgOpenArea(kit_, Path("base"), kOpenExistingArea, kAreaTypeSquish);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(MsgHighestNumber(*area), 2u);
  EXPECT_EQ(MsgNumberToUid(*area, 2), 2u);
  // A number past the last message gives 0, just as number 0 does; an empty result is kept for an
  // index that cannot be read.
  EXPECT_EQ(MsgNumberToUid(*area, 3), 0u);
}

TEST_F(MsgKitTest, SquishReadFlagGoesIntoTheIndexHash) {
  MakeEmptySquish("base");
  auto area = MsgOpenArea(kit_, Path("base"), kOpenExistingArea, kAreaTypeSquish);
  ASSERT_NE(area, nullptr);
  auto message = MsgOpenMessage(*area, kCreateMessage, 0);
  ASSERT_NE(message, nullptr);
  MessageHeader header = Header("All");
  header.attribute |= kAttrRead;
  ASSERT_TRUE(MsgWriteMessage(*message, header, "x", Fixed("")));
  EXPECT_EQ(message->number, 1u);
  std::string index = Get("base.sqi");
  // The hash of "All" is 0x682C, and the top bit added to it marks the message as read.
  EXPECT_EQ(GetU32(reinterpret_cast<const uint8_t*>(index.data()) + 8), 0x8000682Cu);
}

// Each damage is applied to a base holding one message; the damaged base must be refused when
// opened and stay byte for byte as it was.
TEST_F(MsgKitTest, DamagedSquishBasesAreRefusedAndLeftAlone) {
  // A damage edits copies of the two files in memory: data is the .sqd file, index the .sqi file.
  struct Case {
    const char* what;
    void (*damage)(std::string& data, std::string& index);
  } cases[] = {
      {"short header", [](std::string& d, std::string&) { d.resize(200); }},
      {"header length", [](std::string& d, std::string&) { d[0] = 100; d[1] = 0; }},
      {"count above highest", [](std::string& d, std::string&) { d[4] = 2; }},
      {"frame chain past the end",
       [](std::string& d, std::string&) { PutU32(reinterpret_cast<uint8_t*>(&d[256 + 12]), 5000); }},
      {"bad frame id", [](std::string& d, std::string&) { d[256] = 0; }},
      {"end of data past the file",
       [](std::string& d, std::string&) { PutU32(reinterpret_cast<uint8_t*>(&d[120]), 99999); }},
      {"index shorter than the count", [](std::string&, std::string& x) { x.resize(6); }},
      {"index points past the data",
       [](std::string& d, std::string& x) {
         // The size is the first position after the data, so it is the smallest one that lies
         // outside.
         PutU32(reinterpret_cast<uint8_t*>(&x[0]), static_cast<uint32_t>(d.size()));
       }},
      {"identifier not below the next one",
       [](std::string&, std::string& x) { PutU32(reinterpret_cast<uint8_t*>(&x[4]), 7); }},
  };
  // MakeEmptySquish replaces both files, so one case's damage does not reach the next. After the
  // single post the highest number is 1 and the next identifier 2, which a count of 2 or an
  // identifier of 7 contradicts.
  for (const Case& c : cases) {
    MakeEmptySquish("base");
    ASSERT_TRUE(Post("base", kAreaTypeSquish));
    std::string data = Get("base.sqd");
    std::string index = Get("base.sqi");
    c.damage(data, index);
    Put("base.sqd", data);
    Put("base.sqi", index);
    EXPECT_EQ(MsgOpenArea(kit_, Path("base"), kOpenExistingArea, kAreaTypeSquish), nullptr) << c.what;
    EXPECT_EQ(Get("base.sqd"), data) << c.what;
    EXPECT_EQ(Get("base.sqi"), index) << c.what;
  }
}

TEST_F(MsgKitTest, SquishBaseDamagedAfterOpeningRefusesTheMessage) {
  MakeEmptySquish("base");
  auto area = MsgOpenArea(kit_, Path("base"), kOpenExistingArea, kAreaTypeSquish);
  ASSERT_NE(area, nullptr);
  auto message = MsgOpenMessage(*area, kCreateMessage, 0);
  ASSERT_NE(message, nullptr);
  std::string damaged = Get("base.sqd");
  damaged[130] = 30;  // frame header size no longer 28
  // The file is rewritten in place, so the handles opened above now work on damaged bytes. The
  // check made on opening is not enough: writing has to look at the base again, and so does
  // opening another message.
  Put("base.sqd", damaged);
  EXPECT_FALSE(MsgWriteMessage(*message, Header("All"), "x", Fixed("")));
  EXPECT_EQ(Get("base.sqd"), damaged);
  EXPECT_EQ(Get("base.sqi"), "");
  EXPECT_EQ(MsgOpenMessage(*area, kCreateMessage, 0), nullptr);
}

TEST_F(MsgKitTest, SquishSerialIsTakenAsTheMessageIsAppended) {
  MakeEmptySquish("base");
  auto area = MsgOpenArea(kit_, Path("base"), kOpenExistingArea, kAreaTypeSquish);
  ASSERT_NE(area, nullptr);
  auto message = MsgOpenMessage(*area, kCreateMessage, 0);
  ASSERT_NE(message, nullptr);
  std::string serials;
  ASSERT_TRUE(PostWith("base", kAreaTypeSquish, Serial(&serials)));  // another run posts in between
  ASSERT_TRUE(MsgWriteMessage(*message, Header("All"), "x", Serial(&serials)));
  EXPECT_EQ(serials, "314dbbc4 314dbbc5 ");  // taken as the message is appended, in the same second
  // The message was opened while the base was empty but gets number 2, because the post in between
  // took 1. Number and serial are both settled on writing.
  EXPECT_EQ(message->number, 2u);
  EXPECT_TRUE(MsgCloseMessage(std::move(message)));
}

TEST_F(MsgKitTest, SquishIndexThatCannotBeReadGivesNoIdentifierAndNoMessage) {
  MakeEmptySquish("base");
  ASSERT_TRUE(Post("base", kAreaTypeSquish));
  const std::string data = Get("base.sqd");
  auto area = MsgOpenArea(kit_, Path("base"), kOpenExistingArea, kAreaTypeSquish);
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(MsgNumberToUid(*area, 1), std::optional<uint32_t>(1));
  auto message = MsgOpenMessage(*area, kCreateMessage, 0);
  ASSERT_NE(message, nullptr);
  // The index as a descriptor that cannot be read from.
  int writeOnly = open(Path("base.sqi").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writeOnly, 0);
  // The old descriptor is closed before its number is overwritten, or it would stay open. Reading
  // from a write-only descriptor fails even for root, whom file permissions would not stop.
  close(area->indexFd);
  area->indexFd = writeOnly;
  EXPECT_EQ(MsgNumberToUid(*area, 1), std::nullopt);
  // Number 0 is answered without the index, so it still has its result.
  EXPECT_EQ(MsgNumberToUid(*area, 0), std::optional<uint32_t>(0));
  std::string serials;
  EXPECT_FALSE(MsgWriteMessage(*message, Header("All"), "x", Serial(&serials)));
  // No serial is used up for a message that is refused.
  EXPECT_EQ(serials, "");
  EXPECT_EQ(Get("base.sqd"), data);
}

// Both kinds of area: where each keeps its record of the last serial.
struct SerialArea {
  const char* name;
  int type;
  const char* record;
};
const SerialArea kSerialAreas[] = {{"echo", kAreaTypeEcho | 1, "echo/zalvaris.zid"}, {"base", kAreaTypeSquish, "base.zid"}};

TEST_F(MsgKitTest, SerialsRiseAboveTheLastOneAndFollowTheClock) {
  fs::create_directory(Path("echo"));
  MakeEmptySquish("base");
  for (const SerialArea& area : kSerialAreas) {
    std::string serials;
    ASSERT_TRUE(PostWith(area.name, area.type, Serial(&serials))) << area.name;
    ASSERT_TRUE(PostWith(area.name, area.type, Serial(&serials))) << area.name;               // the same second
    ASSERT_TRUE(PostWith(area.name, area.type, Serial(&serials, kNow - 86400))) << area.name;  // clock set back
    ASSERT_TRUE(PostWith(area.name, area.type, Serial(&serials, kNow + 100))) << area.name;   // later
    // The clock gives the first serial; the same second and the clock set back each give one above
    // the last. A later clock takes over again: 0x314dbbc4 + 100 = 0x314dbc28.
    EXPECT_EQ(serials, "314dbbc4 314dbbc5 314dbbc6 314dbc28 ") << area.name;
    EXPECT_EQ(Get(area.record), "314dbc28\n") << area.name;
  }
}

// Another run that is taking a serial of the area holds the record's lock; a serial is taken only
// after it has noted its own.
TEST_F(MsgKitTest, ASerialIsTakenUnderTheRecordsLock) {
  fs::create_directory(Path("echo"));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t other = fork();
  if (other == 0) {
    int fd = open(Path("echo/zalvaris.zid").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // The byte is sent once the lock is held, so the parent cannot start its post before that.
    if (fd < 0 || !LockByteZero(fd, 0) || write(ready[1], "x", 1) != 1) _exit(1);
    // 300 ms is well within the 5000 ms that TakeSerial waits for a record's lock, so the post
    // waits and does not give up.
    usleep(300000);
    // _exit ends the child without the fixture's cleanup, which would delete the folder the parent
    // is still using.
    _exit(pwrite(fd, "40000000\n", 9, 0) == 9 ? 0 : 1);  // the lock goes with the process
  }
  char signal = 0;
  ASSERT_EQ(read(ready[0], &signal, 1), 1);
  std::string serials;
  EXPECT_TRUE(PostWith("echo", kAreaTypeEcho | 1, Serial(&serials)));
  int status = -1;
  waitpid(other, &status, 0);
  EXPECT_EQ(status, 0);
  // 0x40000000 lies ahead of kNow, so 40000001 shows that the record was read after the child had
  // written it. Read earlier, it would have led to 314dbbc4.
  EXPECT_EQ(serials, "40000001 ");
  close(ready[0]);
  close(ready[1]);
}

TEST_F(MsgKitTest, WithoutItsRecordAnAreaIsReadForTheSendersHighestSerial) {
  fs::create_directory(Path("echo"));
  MakeEmptySquish("base");
  for (const SerialArea& area : kSerialAreas) {
    // Messages of the sender and of others, as earlier runs and other programs left them.
    for (const char* control : {"\x01MSGID: 2:240/5.0 7ffffffe\x01PID: X", "\x01MSGID: 2:240/5.1 9fffffff",
                                "\x01MSGID: 2:240/5.0 7fffffff\x01PID: X", "\x01MSGID: 2:240/5.0 affffffff"}) {
      // Fixed text bypasses the record, so none exists when a serial is first asked for. The
      // sender's highest is 7fffffff, since 9fffffff belongs to another address and the last item
      // has nine digits; one above it is 80000000, which is ahead of kNow.
      ASSERT_TRUE(PostWith(area.name, area.type, Fixed(std::string(control) + '\0'))) << area.name;
    }
    std::string serials;
    ASSERT_TRUE(PostWith(area.name, area.type, Serial(&serials))) << area.name;
    EXPECT_EQ(Get(area.record), "80000000\n") << area.name;
    // Without its line feed this is no record. The new scan finds 80000000 in the message just
    // posted, so 80000001 follows.
    Put(area.record, "80000000");  // damaged: the area is read again
    ASSERT_TRUE(PostWith(area.name, area.type, Serial(&serials))) << area.name;
    EXPECT_EQ(serials, "80000000 80000001 ") << area.name;
  }
}

// A mode other than kOpenExistingArea or kCreateMessage is refused, and so is a new message that
// asks for number 3 instead of passing 0.
TEST_F(MsgKitTest, OnlyExistingAreasAndNewMessagesAreOffered) {
  fs::create_directory(Path("echo"));
  EXPECT_EQ(MsgOpenArea(kit_, Path("echo"), 1, kAreaTypeEcho | 1), nullptr);
  auto area = MsgOpenArea(kit_, Path("echo"), kOpenExistingArea, kAreaTypeEcho | 1);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(MsgOpenMessage(*area, 1, 0), nullptr);
  EXPECT_EQ(MsgOpenMessage(*area, kCreateMessage, 3), nullptr);
}

}  // namespace

namespace {

// A lock held by another process makes the kit wait a bounded time and then give up.
TEST(SquishLock, GivesUpWhenAnotherProcessKeepsTheLock) {
  char path[] = "/tmp/msgkit_lock_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The child inherits fd, so both processes share one open file. The test depends on a lock that
  // belongs to the process: one tied to the open file, as flock makes, would not keep the parent
  // out.
  pid_t child = fork();
  if (child == 0) {
    LockByteZero(fd, 0);
    char signal = 1;
    if (write(ready[1], &signal, 1) != 1) _exit(1);
    sleep(5);
    _exit(0);
  }
  char signal = 0;
  ASSERT_EQ(read(ready[0], &signal, 1), 1);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(LockByteZero(fd, 300));
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  // The child sleeps for 5 seconds, so returning within 3 shows that the call gave up by itself
  // and not because the lock came free.
  EXPECT_LT(waited, std::chrono::milliseconds(3000));
  kill(child, SIGKILL);
  // Waiting for the killed child makes sure that its lock is gone before the next attempt.
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(LockByteZero(fd, 300));
  UnlockByteZero(fd);
  close(fd);
  unlink(path);
}

}  // namespace
