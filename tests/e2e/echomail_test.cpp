// The EchoMail message (/MAIL) as other software reads it: *.MSG areas through crashmail, Squish
// areas through the tests' own reader; the message text byte for byte; the failures that end a
// run with 110 or 111; the exit code; two runs posting into one area at the same moment; MSGID
// serials that never repeat, whatever happens to the area.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "squish_reader.h"

namespace {

// City 60 s per unit (prefix 0241), Region50 30 s (02421), Fern 10 s for every other number.
std::string Tariff() {
  std::string cfg;
  struct Zone {
    const char* number;
    const char* name;
    const char* seconds;
    const char* prefix;
  } zones[] = {{"0", "City", "60", "0241"}, {"1", "Region50", "30", "02421"}, {"2", "Fern", "10", nullptr}};
  for (const Zone& zone : zones) {
    std::string tb = std::string("TB_") + zone.number + "_";
    cfg += tb + "NAME " + zone.name + "\r\n";
    for (int band = 1; band <= 5; ++band) cfg += tb + "TARIFDAUER_" + std::to_string(band) + " " + zone.seconds + "\r\n";
    cfg += tb + "WOCHENSTRUCT 111111111111111111111111\r\n";
    cfg += tb + "WOCHENENDSTRUCT 111111111111111111111111\r\n";
    cfg += tb + "AUSLAND NEIN\r\n";
    if (zone.prefix != nullptr) cfg += std::string("VORWAHL_TB_") + zone.number + " " + zone.prefix + "\r\n";
  }
  return cfg;
}

// Three calls on 17 March 1996: City 120 s (2 units), Region50 45 s failed (2 units), a terminal
// session to the City 150 s (3 units).
const char kCalls[] =
    "17 Mar 1996 10:12:10  Mailed +49-241-12345 (2:2410/35) OK 2:00 min.\r\n"
    "17 Mar 1996 11:00:55  Mailed +49-2421-555 (2:240/512) FAIL 0:45 min.\r\n"
    "17 Mar 1996 12:02:40  Connected to 0241123456 for 2:30 min.\r\n";

// A scratch directory with report directory, time file and message settings; area and type
// and further lines come from the test.
void Prepare(const ScratchDir& dir, const std::string& area, const std::string& type,
             const std::string& extra = "") {
  dir.Write("Zalvaris.cfg",
            "VERSION V0.08\r\nKOSTLOG rep\r\nLANDESCODE 49\r\nEINHEITENPREIS 0.12\r\n" + Tariff() +
                "XENIATIMEFILE calls.tim\r\nMSGPFAD " + area + "\r\nMSGTYPE " + type +
                "\r\nMSGVONNAME Zalvaris_Bot\r\nMSGANNAME All\r\nMSGSUBJEKT Telefonkosten_1996\r\n"
                "MSGORIGIN Die_Testbox\r\nMSGVONADR 2:240/5\r\nMSGANADR 2:240/0\r\nMSGATTRIB 256\r\n" +
                extra);
  dir.Write("calls.tim", kCalls);
  dir.MakeDir("rep");
}

void WithHeaderAndFooterFiles(const ScratchDir& dir) {
  dir.Write("kopf.txt", "Kopfzeile 1\r\nKopfzeile 2\r\n");
  dir.Write("fuss.txt", "Fusszeile 1\r\nFusszeile 2\r\n");
}
const char kFileLines[] = "MSGHEADERFILE kopf.txt\r\nMSGFOOTERFILE fuss.txt\r\n";

void MakeEmptySquish(const ScratchDir& dir, const std::string& base) {
  dir.Write(base + ".sqd", squish_reader::EmptyBaseHeader());
  dir.Write(base + ".sqi", "");
}

uint16_t Le16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

const uint16_t kDate18Mar96 = (16 << 9) | (3 << 5) | 18;
const uint16_t kTime193844 = (19 << 11) | (38 << 5) | 22;
// The MSGID serial of a first post is the frozen clock in seconds: 827177924 = 0x314dbbc4.
const char kKludges[] = "\x01MSGID: 2:240/5.0 314dbbc4\r\x01" "CHRS: IBMPC 2\r\x01PID: Zalvaris V0.08\r";

// One message of a type-2 packet as a tosser sends it.
struct PacketMessage {
  std::string to, from, subject, dateText, text;
};

std::vector<PacketMessage> DecodePacket(const std::string& packet) {
  std::vector<PacketMessage> messages;
  size_t at = 58;
  auto cString = [&](size_t limit) {
    size_t end = packet.find('\0', at);
    if (end == std::string::npos || end - at > limit) end = packet.size();
    std::string text = packet.substr(at, end - at);
    at = end + 1;
    return text;
  };
  while (at + 2 <= packet.size() && Le16(packet, at) == 2) {
    at += 14;
    PacketMessage m;
    m.dateText = packet.substr(at, 20);
    m.dateText = m.dateText.substr(0, m.dateText.find('\0'));
    at += 20;
    m.to = cString(36);
    m.from = cString(36);
    m.subject = cString(72);
    m.text = cString(packet.size());
    messages.push_back(m);
  }
  return messages;
}

// Exports the *.MSG area with crashmail (RESCAN, or SCAN as a tosser does) and decodes the packet.
std::vector<PacketMessage> CrashmailExport(const ScratchDir& dir, const std::string& area, bool scan) {
  const std::string ws = dir.path() + "/cm";
  // Packets are named after the second they are made in: an earlier export's packet stays beside
  // this one when the two runs fall in different seconds, so it goes first.
  std::filesystem::remove_all(ws + "/pkt");
  for (const char* sub : {"log", "inb", "outb", "tmp", "pktc", "pkt", "net", "bad"}) dir.MakeDir(std::string("cm/") + sub);
  dir.Write("cm/crashmail.prefs",
            "SYSOP \"Check\"\nLOGFILE \"" + ws + "/log/crashmail.log\"\nLOGLEVEL 6\nDUPEFILE \"" + ws +
                "/log/dupes\" 200\nDUPEMODE IGNORE\nLOOPMODE IGNORE\nDEFAULTZONE 2\nINBOUND \"" + ws +
                "/inb\"\nOUTBOUND \"" + ws + "/outb\"\nTEMPDIR \"" + ws + "/tmp\"\nCREATEPKTDIR \"" + ws +
                "/pktc\"\nPACKETDIR \"" + ws + "/pkt\"\nSTATSFILE \"" + ws +
                "/log/crashmail.stats\"\nAKA 2:999/1.0\nDOMAIN \"FidoNet\"\nNODE 2:999/2.0 \"\" \"\"\n" +
                (scan ? "MSG_HIGHWATER\n" : "") + "NETMAIL \"NETMAIL\" 2:999/1.0 MSG \"" + ws +
                "/net\"\nAREA \"BAD\" 2:999/1.0 MSG \"" + ws + "/bad\"\nAREA \"CHECKAREA\" 2:999/1.0 MSG \"" +
                dir.path() + "/" + area + "\"\nEXPORT 2:999/2.0\n");
  std::string command = "crashmail SETTINGS " + ws + "/crashmail.prefs " +
                        (scan ? std::string("SCAN") : std::string("RESCAN CHECKAREA RESCANNODE 2:999/2.0")) +
                        " >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<PacketMessage> messages;
  for (const std::string& name : dir.List("cm/pkt")) {
    auto decoded = DecodePacket(dir.Read("cm/pkt/" + name));
    messages.insert(messages.end(), decoded.begin(), decoded.end());
  }
  return messages;
}

// The lines of a text that ends lines with CR (a CR LF pair ends one line).
bool HasLine(const std::string& text, const std::string& line) {
  return ("\r" + text).find("\r" + line + "\r") != std::string::npos;
}

TEST(EchoMail, MsgAreaMessageIsExportedByCrashmail) {
  ScratchDir dir;
  Prepare(dir, "area", "SDM", kFileLines);
  WithHeaderAndFooterFiles(dir);
  dir.MakeDir("area");
  RunResult run = dir.Run({"/MAIL", "TR", "17", "03", "96"});
  EXPECT_EQ(run.exitCode, 250) << run.out;
  // Beside the message, the record of the last MSGID serial, which crashmail passes over below.
  ASSERT_EQ(dir.List("area"), (std::vector<std::string>{"2.msg", "zalvaris.zid"}));
  EXPECT_EQ(dir.Read("area/zalvaris.zid"), "314dbbc4\n");
  EXPECT_TRUE(dir.Exists("rep/Tag_1703.096"));
  EXPECT_NE(run.out.find("\x1b[19;18HGeneriere die Mail...                         "), std::string::npos);

  std::string stored = dir.Read("area/2.msg");
  ASSERT_GT(stored.size(), 190u);
  EXPECT_EQ(stored.substr(0, 13), std::string("Zalvaris Bot\0", 13));
  EXPECT_EQ(stored.substr(36, 4), std::string("All\0", 4));
  EXPECT_EQ(stored.substr(72, 19), std::string("Telefonkosten 1996\0", 19));
  EXPECT_EQ(stored.substr(144, 20), std::string("18 Mar 96  19:38:44\0", 20));
  EXPECT_EQ(Le16(stored, 176), kDate18Mar96);
  EXPECT_EQ(Le16(stored, 178), kTime193844);
  EXPECT_EQ(Le16(stored, 186), 0x0100);
  // Both addresses are in the default zone 2 without points: no INTL, FMPT or TOPT line.
  EXPECT_EQ(stored.substr(190), kKludges + ReadExpected("mail_costs"));

  for (bool scan : {false, true}) {
    auto messages = CrashmailExport(dir, "area", scan);
    ASSERT_EQ(messages.size(), 1u) << (scan ? "SCAN" : "RESCAN");
    const PacketMessage& m = messages[0];
    EXPECT_EQ(m.from, "Zalvaris Bot");
    EXPECT_EQ(m.to, "All");
    EXPECT_EQ(m.subject, "Telefonkosten 1996");
    EXPECT_EQ(m.dateText, "18 Mar 96  19:38:44");
    EXPECT_EQ(m.text.rfind("AREA:CHECKAREA\r", 0), 0u) << m.text;
    EXPECT_TRUE(HasLine(m.text, "\x01MSGID: 2:240/5.0 314dbbc4"));
    EXPECT_TRUE(HasLine(m.text, "\x01" "CHRS: IBMPC 2"));
    EXPECT_TRUE(HasLine(m.text, "\x01PID: Zalvaris V0.08"));
    EXPECT_TRUE(HasLine(m.text, " Telefonkostenabrechnung f\x81r : 17.03.96 "));
    EXPECT_TRUE(HasLine(m.text, "Zalvaris V0.08 (c) 2026 Zalvaris-Team -> Montag 18 M\x84rz 1996 19:38:44"));
    EXPECT_TRUE(HasLine(m.text, "--- Zalvaris V0.08"));
    EXPECT_TRUE(HasLine(m.text, " * Origin: Die Testbox (2:240/5.0)"));
    std::string body = ReadExpected("mail_costs");
    std::string statistics = body.substr(body.find("  # Anzahl"), body.find("\rZalvaris") - body.find("  # Anzahl"));
    EXPECT_NE(m.text.find(statistics), std::string::npos) << m.text;
  }
}

TEST(EchoMail, SquishAreaTwoRunsGiveRisingNumbersAndSerials) {
  ScratchDir dir;
  Prepare(dir, "mail/kosten", "squish", kFileLines);
  WithHeaderAndFooterFiles(dir);
  MakeEmptySquish(dir, "mail/kosten");
  EXPECT_EQ(dir.Run({"/MAIL", "TR", "17", "03", "96"}).exitCode, 250);
  EXPECT_EQ(dir.Run({"/MAIL", "TR", "17", "03", "96"}).exitCode, 250);

  squish_reader::Base base = squish_reader::Read(dir.path() + "/mail/kosten");
  ASSERT_EQ(base.problem, "");
  EXPECT_EQ(base.count, 2u);
  EXPECT_EQ(base.highest, 2u);
  EXPECT_EQ(base.nextUid, 3u);
  EXPECT_EQ(base.endOfData, dir.Read("mail/kosten.sqd").size());
  ASSERT_EQ(base.messages.size(), 2u);
  ASSERT_EQ(base.index.size(), 2u);
  const char* serials[] = {"314dbbc4", "314dbbc5"};  // the clock's second, then one above the last serial
  for (size_t i = 0; i < 2; ++i) {
    const squish_reader::Message& m = base.messages[i];
    EXPECT_EQ(m.uid, i + 1);
    EXPECT_EQ(base.index[i].uid, i + 1);
    EXPECT_EQ(base.index[i].hash, 0x682Cu);
    EXPECT_EQ(base.index[i].hash, squish_reader::NameHash("All"));
    EXPECT_EQ(m.frameType, 0);
    EXPECT_EQ(m.frameLength, m.messageLength);
    EXPECT_EQ(m.attribute, 0x00020100u);
    EXPECT_EQ(m.from, "Zalvaris Bot");
    EXPECT_EQ(m.to, "All");
    EXPECT_EQ(m.subject, "Telefonkosten 1996");
    EXPECT_EQ(m.origin[0], 2);
    EXPECT_EQ(m.origin[1], 240);
    EXPECT_EQ(m.origin[2], 5);
    EXPECT_EQ(m.origin[3], 0);
    EXPECT_EQ(m.destination[1], 240);
    EXPECT_EQ(m.destination[2], 0);
    EXPECT_EQ(m.writtenDate, kDate18Mar96);
    EXPECT_EQ(m.writtenTime, kTime193844);
    EXPECT_EQ(m.arrivedDate, kDate18Mar96);
    EXPECT_EQ(m.arrivedTime, kTime193844);
    EXPECT_EQ(m.dateText, "18 Mar 96  19:38:44");
    EXPECT_EQ(m.control, std::string("\x01MSGID: 2:240/5.0 ") + serials[i] +
                             "\x01" "CHRS: IBMPC 2\x01PID: Zalvaris V0.08" + std::string(1, '\0'));
    EXPECT_EQ(m.text, ReadExpected("mail_costs"));
  }
}

TEST(EchoMail, NoCostsWithoutHeaderAndFooterFiles) {
  ScratchDir dir;
  Prepare(dir, "area", "sdm", "MSGHEADERFILE fehlt.txt\r\n");
  dir.MakeDir("area");
  EXPECT_EQ(dir.Run({"/MAIL", "TR", "01", "01", "96"}).exitCode, 250);
  std::string stored = dir.Read("area/2.msg");
  EXPECT_EQ(stored.substr(190), std::string("\x01MSGID: 2:240/5.0 314dbbc4\r\x01" "CHRS: IBMPC 2\r\x01PID: Zalvaris V0.08\r") +
                                    ReadExpected("mail_no_costs"));
}

TEST(EchoMail, HeaderFileGivesItsFirst1023BytesFooterFileStopsAtNul) {
  ScratchDir dir;
  Prepare(dir, "area", "SDM", kFileLines);
  dir.Write("kopf.txt", std::string(1022, 'k') + "\nXYZ");
  dir.Write("fuss.txt", std::string("Ende\n\0Rest", 10));
  dir.MakeDir("area");
  EXPECT_EQ(dir.Run({"/MAIL", "TR", "17", "03", "96"}).exitCode, 250);
  std::string text = dir.Read("area/2.msg").substr(190 + sizeof kKludges - 1);
  EXPECT_EQ(text.substr(0, 1025), std::string(1022, 'k') + " \r ");
  EXPECT_NE(text.find(" 19:38:44\r\rEnde \r--- Zalvaris V0.08\r"), std::string::npos);
}

TEST(EchoMail, TraceLinesInOrder) {
  ScratchDir dir;
  Prepare(dir, "area", "SDM");
  dir.MakeDir("area");
  EXPECT_EQ(dir.Run({"/DEBUG", "/MAIL", "TR", "17", "03", "96"}).exitCode, 250);
  std::string trace = dir.Read("ZalDebug.dat");
  std::vector<std::string> lines;
  for (size_t at = trace.find("Mailgen:"); at != std::string::npos; at = trace.find("Mailgen:", at + 1)) {
    size_t start = trace.rfind(" : ", at) + 3;
    lines.push_back(trace.substr(start, trace.find("\r\n", at) - start));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "   Mailgen: Start ",
                       "   Mailgen: \x99" "ffne msgapic.lib ",
                       "   Mailgen: \x99" "ffne Area -> area ",
                       "   Mailgen: \x99" "ffne Msg ",
                       "   Mailgen: Schreibe Msg ",
                       "   Mailgen: Schlie\xE1" "e MsgBase ",
                       "   Mailgen: Schlie\xE1" "e Msgapic.lib ",
                   }));
}

TEST(EchoMail, RecipientFromCommandLineAndStampOfTheRunTime) {
  ScratchDir dir;
  Prepare(dir, "area", "SDM", "MSGEXITLEVEL 7\r\n");
  dir.MakeDir("area");
  dir.Write("area/5.msg", std::string(200, 'x'));  // a message of another program stays as it is
  RunOptions options;
  options.clock = "1996-03-18 10:20:45";
  EXPECT_EQ(dir.Run({"/MSGANNAME=Der_Sysop", "/MAIL", "TR", "17", "03", "96"}, options).exitCode, 7);
  EXPECT_EQ(dir.Read("area/5.msg"), std::string(200, 'x'));
  std::string stored = dir.Read("area/6.msg");
  ASSERT_GT(stored.size(), 190u);
  EXPECT_EQ(stored.substr(36, 10), std::string("Der Sysop\0", 10));
  uint16_t time = Le16(stored, 178);
  EXPECT_EQ(time & 0x1F, 22);
  EXPECT_EQ((time >> 5) & 0x3F, 20);
  EXPECT_EQ(time >> 11, 10);
  EXPECT_EQ(Le16(stored, 182), time);
  EXPECT_EQ(stored.substr(144, 20), std::string("18 Mar 96  10:20:44\0", 20));
  EXPECT_NE(stored.find("\x01MSGID: 2:240/5.0 314d38fd\r"), std::string::npos);  // 827144445 s
}

TEST(EchoMail, ZoneLinesForARecipientInAnotherZone) {
  ScratchDir dir;
  Prepare(dir, "area", "SDM", "MSGANADR 1:104/3.4\r\nMSGVONADR 2:240/5.7\r\n");
  dir.MakeDir("area");
  EXPECT_EQ(dir.Run({"/MAIL", "TR", "17", "03", "96"}).exitCode, 250);
  std::string stored = dir.Read("area/2.msg");
  const std::string lines = "\x01INTL 1:104/3 2:240/5\r\x01" "FMPT 7\r\x01TOPT 4\r\x01MSGID: 2:240/5.7 314dbbc4\r";
  EXPECT_EQ(stored.substr(190, lines.size()), lines);
}

TEST(EchoMail, AreaThatCannotBeOpenedEndsWith110AfterTheReport) {
  struct Case {
    const char* what;
    const char* area;
    const char* type;
  } cases[] = {
      {"missing *.MSG directory", "fehlt", "SDM"},
      {"missing Squish base", "fehlt", "SQUISH"},
      {"unknown message type", "area", "JAM"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    Prepare(dir, c.area, c.type);
    dir.MakeDir("area");
    RunResult run = dir.Run({"/MAIL", "TR", "17", "03", "96"});
    EXPECT_EQ(run.exitCode, 110) << c.what;
    EXPECT_NE(run.out.find("Die angegebene MsgArea kann nicht ge\x94" "ffnet werden"), std::string::npos) << c.what;
    EXPECT_TRUE(dir.Exists("rep/Tag_1703.096")) << c.what;
    EXPECT_FALSE(dir.Exists("fehlt")) << c.what;
    EXPECT_FALSE(dir.Exists("fehlt.sqd")) << c.what;
    EXPECT_TRUE(dir.List("area").empty()) << c.what;
  }
}

TEST(EchoMail, DamagedSquishBaseIsRefusedAndLeftAsItWas) {
  ScratchDir dir;
  Prepare(dir, "kosten", "SQUISH");
  std::string damaged = squish_reader::EmptyBaseHeader();
  damaged[4] = 1;  // one message, but highest number 0 and no frames
  dir.Write("kosten.sqd", damaged);
  dir.Write("kosten.sqi", "");
  EXPECT_EQ(dir.Run({"/MAIL", "TR", "17", "03", "96"}).exitCode, 110);
  EXPECT_EQ(dir.Read("kosten.sqd"), damaged);
  EXPECT_EQ(dir.Read("kosten.sqi"), "");
}

TEST(EchoMail, MessageThatCannotBeWrittenEndsWith111) {
  RunOptions options;
  options.fileSizeLimit = 900;  // room for the report file, not for the message
  {
    ScratchDir dir;
    Prepare(dir, "kosten", "SQUISH");
    MakeEmptySquish(dir, "kosten");
    RunResult run = dir.Run({"/MAIL", "TR", "17", "03", "96"}, options);
    EXPECT_EQ(run.exitCode, 111);
    EXPECT_NE(run.out.find("Es kann keine Msg in dieser Area erstellt werden"), std::string::npos);
    squish_reader::Base base = squish_reader::Read(dir.path() + "/kosten");
    EXPECT_EQ(base.problem, "");
    EXPECT_EQ(base.count, 0u);
    EXPECT_EQ(dir.Read("kosten.sqd").substr(0, 256), squish_reader::EmptyBaseHeader());
  }
  {
    ScratchDir dir;
    Prepare(dir, "area", "SDM");
    dir.MakeDir("area");
    RunResult run = dir.Run({"/MAIL", "TR", "17", "03", "96"}, options);
    EXPECT_EQ(run.exitCode, 111);
    EXPECT_EQ(dir.List("area"), std::vector<std::string>{"zalvaris.zid"}) << "no truncated message is left for a tosser";
  }
}

TEST(EchoMail, TwoRunsPostingAtTheSameMomentBothLand) {
  ScratchDir dir;
  Prepare(dir, "kosten", "SQUISH");
  MakeEmptySquish(dir, "kosten");
  // Hold the base's lock as another program would, so that both runs meet at the lock.
  int fd = open((dir.path() + "/kosten.sqd").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_len = 1;
  ASSERT_EQ(fcntl(fd, F_SETLK, &lock), 0);
  int exitCodes[2] = {-1, -1};
  std::thread first([&] { exitCodes[0] = dir.Run({"/MAIL", "TR", "17", "03", "96"}).exitCode; });
  std::thread second([&] { exitCodes[1] = dir.Run({"/MAIL", "TR", "17", "03", "96"}).exitCode; });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(dir.Read("kosten.sqd"), squish_reader::EmptyBaseHeader()) << "nothing changes under a lock";
  lock.l_type = F_UNLCK;
  fcntl(fd, F_SETLK, &lock);
  close(fd);
  first.join();
  second.join();
  EXPECT_EQ(exitCodes[0], 250);
  EXPECT_EQ(exitCodes[1], 250);
  squish_reader::Base base = squish_reader::Read(dir.path() + "/kosten");
  EXPECT_EQ(base.problem, "");
  EXPECT_EQ(base.count, 2u);
  ASSERT_EQ(base.messages.size(), 2u);
  EXPECT_EQ(base.messages[0].uid, 1u);
  EXPECT_EQ(base.messages[1].uid, 2u);
}

// The serial of the first MSGID line of the sender 2:240/5.0 in bytes; empty when there is none.
std::string SerialOf(const std::string& bytes) {
  const std::string item = "\x01MSGID: 2:240/5.0 ";
  size_t at = bytes.find(item);
  return at == std::string::npos ? std::string() : bytes.substr(at + item.size(), 8);
}

// The name of the highest-numbered message file of the *.MSG area "area".
std::string NewestMessageFile(const ScratchDir& dir) {
  std::string newest;
  for (const std::string& name : dir.List("area"))
    if (name.ends_with(".msg") && (newest.empty() || std::stoul(name) > std::stoul(newest))) newest = name;
  return newest;
}

// A *.MSG area or a Squish base as a message reader and a tosser change it behind the program's
// back: the newest message deleted, the whole area purged or the base created anew.
struct ChangedArea {
  const char* type;
  const char* area;
  const char* record;
  void (*deleteNewest)(const ScratchDir& dir);
  void (*purge)(const ScratchDir& dir);
  std::string (*newestSerial)(const ScratchDir& dir);
};

const ChangedArea kChangedAreas[] = {
    {"SDM", "area", "area/zalvaris.zid",
     [](const ScratchDir& dir) { std::filesystem::remove(dir.path() + "/area/" + NewestMessageFile(dir)); },
     [](const ScratchDir& dir) {
       for (const std::string& name : dir.List("area"))
         if (name.ends_with(".msg")) std::filesystem::remove(dir.path() + "/area/" + name);
     },
     [](const ScratchDir& dir) { return SerialOf(dir.Read("area/" + NewestMessageFile(dir))); }},
    {"SQUISH", "kosten", "kosten.zid",
     [](const ScratchDir& dir) { squish_reader::DeleteNewest(dir.path() + "/kosten"); },
     [](const ScratchDir& dir) { MakeEmptySquish(dir, "kosten"); },
     [](const ScratchDir& dir) {
       squish_reader::Base base = squish_reader::Read(dir.path() + "/kosten");
       return base.problem.empty() && !base.messages.empty() ? SerialOf(base.messages.back().control) : base.problem;
     }},
};

// Every post sends a serial of its own, whatever happened to the area since the last one: under
// the frozen clock (0x314dbbc4) each is one above the last, also after the clock went back a day;
// without its record the area's own MSGID lines stand in for it.
TEST(EchoMail, MsgidSerialsNeverRepeatWhateverHappensToTheArea) {
  for (const ChangedArea& c : kChangedAreas) {
    ScratchDir dir;
    Prepare(dir, c.area, c.type);
    if (c.type == std::string("SDM")) dir.MakeDir("area");
    if (c.type == std::string("SQUISH")) MakeEmptySquish(dir, "kosten");
    std::vector<std::string> serials;
    auto post = [&](const RunOptions& options = {}) {
      RunResult run = dir.Run({"/MAIL", "TR", "17", "03", "96"}, options);
      EXPECT_EQ(run.exitCode, 250) << c.type << run.out;
      serials.push_back(c.newestSerial(dir));
    };
    for (int i = 0; i < 3; ++i) post();
    c.deleteNewest(dir);
    post();
    c.purge(dir);
    post();
    RunOptions dayBefore;
    dayBefore.clock = "1996-03-17 19:38:44";
    post(dayBefore);
    std::filesystem::remove(dir.path() + "/" + c.record);
    post();
    EXPECT_EQ(serials, (std::vector<std::string>{"314dbbc4", "314dbbc5", "314dbbc6", "314dbbc7", "314dbbc8",
                                                 "314dbbc9", "314dbbca"}))
        << c.type;
    EXPECT_EQ(dir.Read(c.record), "314dbbca\n") << c.type;
    if (c.type != std::string("SDM")) continue;
    // What a tosser exports of the purged area: the three posts since, each with its serial.
    std::vector<std::string> exported;
    for (const PacketMessage& m : CrashmailExport(dir, "area", false)) exported.push_back(SerialOf(m.text));
    EXPECT_EQ(exported, (std::vector<std::string>{"314dbbc8", "314dbbc9", "314dbbca"}));
  }
}

// The writing end of the FIFO at path, once a reader has opened it; -1 when none comes.
int OpenOnceRead(const std::string& path) {
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // fails until the run reads
    if (fd >= 0) return fd;
  }
  return -1;
}

// Two runs, each in a folder of its own, post into one Squish base or *.MSG area. Their footer
// files are FIFOs that the test opens for writing once the runs read them: both runs have opened
// their message and not yet written it when the test lets them go on together, in the same frozen
// second. Each must still send a MSGID serial of its own.
TEST(EchoMail, TwentyRoundsOfTwoRunsAtOnceGiveFortyDifferentSerials) {
  for (const char* type : {"SQUISH", "SDM"}) {
    const bool squish = type == std::string("SQUISH");
    ScratchDir area;
    if (squish) MakeEmptySquish(area, "kosten");
    if (!squish) area.MakeDir("area");
    ScratchDir dirs[2];
    for (const ScratchDir& dir : dirs) {
      Prepare(dir, area.path() + (squish ? "/kosten" : "/area"), type, "MSGFOOTERFILE fuss.fifo\r\n");
      ASSERT_EQ(mkfifo((dir.path() + "/fuss.fifo").c_str(), 0644), 0);
    }
    for (int round = 0; round < 20; ++round) {
      int exitCodes[2] = {-1, -1};
      std::thread runs[2];
      for (int i = 0; i < 2; ++i)
        runs[i] = std::thread([&, i] { exitCodes[i] = dirs[i].Run({"/MAIL", "TR", "17", "03", "96"}).exitCode; });
      int writers[2];
      for (int i = 0; i < 2; ++i) writers[i] = OpenOnceRead(dirs[i].path() + "/fuss.fifo");
      for (int writer : writers) {
        EXPECT_GE(writer, 0) << type << " round " << round;
        close(writer);  // the run reads the end of its footer file and goes on
      }
      for (std::thread& run : runs) run.join();
      EXPECT_EQ(exitCodes[0], 250) << type << " round " << round;
      EXPECT_EQ(exitCodes[1], 250) << type << " round " << round;
    }
    std::vector<std::string> messages;
    if (squish) {
      squish_reader::Base base = squish_reader::Read(area.path() + "/kosten");
      EXPECT_EQ(base.problem, "");
      for (const squish_reader::Message& m : base.messages) messages.push_back(m.control);
    } else {
      for (const std::string& name : area.List("area"))
        if (name.ends_with(".msg")) messages.push_back(area.Read("area/" + name));
    }
    ASSERT_EQ(messages.size(), 40u) << type;
    std::set<std::string> serials;
    for (const std::string& message : messages) serials.insert(SerialOf(message));
    EXPECT_EQ(serials.size(), 40u) << type;
    EXPECT_EQ(serials.count(""), 0u) << type;
  }
}

}  // namespace
