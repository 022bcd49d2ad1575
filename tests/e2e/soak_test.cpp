// A busy mailer's time file with damage: realistic calls of March 1996 and their neighbours, one
// line in a thousand replaced by random bytes, an overlong line or a truncated line. The month
// report of the damaged file equals that of the same file with the damaged lines left out, and its
// calls, failed sessions, terminal sessions, seconds and units equal the generator's own record.
// SOAK_LINES sets the number of lines (10^6 by default; make fuzz runs 10^7).
//
// The damage is chosen so that it can never form a call, whatever the reader makes of it:
// - random bytes: a line is a call only with "Mailed" or "Connected" at column 22, and the byte
//   at column 22 of a random line is set to one that starts neither word;
// - an overlong line (200 to 1000 characters) is read in pieces of 199 bytes, each taken as a line
//   of its own, so any piece could stand at column 0; the line repeats a call's text with its
//   status word defaced, so that no piece holds a status word anywhere;
// - a truncated line ends before the word after which the duration stands ("OK", "FAIL", "for"),
//   so that at most its status survives, which without a duration makes no call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "harness.h"

namespace {

// City, 60 s per unit all day (0241, and numbers without an area code); Fern, 10 s per unit, takes
// every other number, foreign ones too (there is no foreign zone).
std::string Config() {
  std::string cfg = "VERSION V0.08\r\nKOSTLOG rep\r\nLANDESCODE 49\r\nEINHEITENPREIS 0.12\r\n"
                    "XENIATIMEFILE line1.tim\r\n";
  const char* zones[][3] = {{"0", "City", "60"}, {"1", "Fern", "10"}};
  for (const auto& zone : zones) {
    std::string tb = std::string("TB_") + zone[0] + "_";
    cfg += tb + "NAME " + zone[1] + "\r\n";
    for (int band = 1; band <= 5; ++band) cfg += tb + "TARIFDAUER_" + std::to_string(band) + " " + zone[2] + "\r\n";
    cfg += tb + "WOCHENSTRUCT 111111111111111111111111\r\n" + tb + "WOCHENENDSTRUCT 111111111111111111111111\r\n";
  }
  return cfg + "VORWAHL_TB_0 0241\r\n";
}

// What the generator wrote into the month of the report.
struct Record {
  int64_t calls = 0;
  int64_t failed = 0;
  int64_t terminal = 0;
  int64_t seconds = 0;
  int64_t units = 0;
};

struct GeneratedLine {
  std::string text;
  size_t durationWord = 0;  // where "OK", "FAIL" or "for" starts; 0 for a line that is no call
};

class Generator {
 public:
  explicit Generator(uint64_t seed) : random_(seed) {}

  // One line as the mailer writes it; a call of March 1996 is added to record.
  GeneratedLine Next(Record& record) {
    int kind = Pick(0, 99);
    int month = kind < 90 ? 3 : (kind < 95 ? 2 : 4);
    int day = Pick(1, month == 2 ? 29 : (month == 3 ? 31 : 30));
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d %s 1996 %02d:%02d:%02d  ", day, kMonths[month], Pick(0, 23), Pick(0, 59),
                  Pick(0, 59));
    int seconds = Pick(0, 200);  // short calls keep 10^7 of them inside the 32-bit totals
    char duration[16];
    std::snprintf(duration, sizeof duration, "%d:%02d", seconds / 60, seconds % 60);
    bool city = Pick(0, 1) == 0;
    std::string node = "(2:" + std::to_string(Pick(240, 2499)) + "/" + std::to_string(Pick(1, 999)) + ")";

    GeneratedLine line;
    line.text = stamp;
    int shape = Pick(0, 9);
    if (shape <= 5) {
      bool failed = shape == 5;
      line.text += std::string("Mailed ") + (city ? "+49-241-" : "+49-2421-") + std::to_string(Pick(10000, 99999)) +
                   " " + node + " ";
      line.durationWord = line.text.size();
      line.text += std::string(failed ? "FAIL " : "OK ") + duration + " min.";
      if (month == 3) Count(record, seconds, city, failed, false);
    } else if (shape <= 7) {
      line.text += std::string("Connected to ") + (city ? "0241123456" : "+31-20-6234567") + " ";
      line.durationWord = line.text.size();
      line.text += std::string("for ") + duration + " min.";
      if (month == 3) Count(record, seconds, city, false, true);
    } else if (shape == 8) {
      line.text += "Charged no connect +49-241-12345 " + node + ", COST: DM0.12 (1 unit)";
    } else {
      line.text += "Dialback duration " + std::string(duration) + " min.";
    }
    return line;
  }

  // Damage in place of a good line; see the top of the file for why none of it can be a call.
  std::string Damage(const GeneratedLine& good) {
    switch (Pick(0, 2)) {
      case 0: {
        std::string bytes(static_cast<size_t>(Pick(1, 150)), '\0');
        for (char& c : bytes) {
          do c = static_cast<char>(Pick(0, 255));
          while (c == '\n');
        }
        if (bytes.size() > 22) bytes[22] = '#';
        return bytes;
      }
      case 1: {
        std::string defaced = good.text;
        for (const char* word : {"Mailed", "Connected"}) {
          size_t at = defaced.find(word);
          if (at != std::string::npos) defaced[at + 1] = '0';
        }
        std::string overlong;
        size_t length = static_cast<size_t>(Pick(200, 1000));
        while (overlong.size() < length) overlong += defaced + " ";
        return overlong.substr(0, length);
      }
      default: {
        size_t end = good.durationWord != 0 ? good.durationWord : 22;
        return good.text.substr(0, static_cast<size_t>(Pick(0, static_cast<int>(end) - 1)));
      }
    }
  }

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  static constexpr const char* kMonths[] = {"", "Jan", "Feb", "Mar", "Apr"};

  static void Count(Record& record, int seconds, bool city, bool failed, bool terminal) {
    int unit = city ? 60 : 10;
    record.calls += 1;
    record.failed += failed ? 1 : 0;
    record.terminal += terminal ? 1 : 0;
    record.seconds += seconds;
    record.units += seconds == 0 ? 1 : (seconds + unit - 1) / unit;
  }

  std::mt19937_64 random_;
};

long SoakLines() {
  const char* text = std::getenv("SOAK_LINES");
  return text != nullptr && std::atol(text) > 0 ? std::atol(text) : 1000000;
}

// The number after the colon of the report line that contains label.
int64_t Figure(const std::string& report, const std::string& label) {
  size_t at = report.find(label);
  if (at == std::string::npos) return -1;
  size_t colon = report.find(':', at);
  return std::strtoll(report.c_str() + colon + 1, nullptr, 10);
}

TEST(Soak, DamagedLinesChangeNothingButThemselves) {
  const long lines = SoakLines();
  ScratchDir clean;
  ScratchDir damaged;
  for (const ScratchDir* dir : {&clean, &damaged}) {
    dir->Write("Zalvaris.cfg", Config());
    dir->MakeDir("rep");
  }
  std::FILE* cleanFile = std::fopen((clean.path() + "/line1.tim").c_str(), "wb");
  std::FILE* damagedFile = std::fopen((damaged.path() + "/line1.tim").c_str(), "wb");
  ASSERT_TRUE(cleanFile != nullptr && damagedFile != nullptr);

  Generator generator(19960318);
  Record record;
  Record replaced;  // what the replaced lines would have counted, thrown away
  long damagedLines = 0;
  for (long i = 0; i < lines; ++i) {
    bool damage = generator.Pick(0, 999) == 0;
    GeneratedLine line = generator.Next(damage ? replaced : record);
    const char* end = generator.Pick(0, 1) == 0 ? "\r\n" : "\n";
    if (damage) {
      ++damagedLines;
      std::string bytes = generator.Damage(line) + "\n";
      std::fwrite(bytes.data(), 1, bytes.size(), damagedFile);
      continue;
    }
    std::string text = line.text + end;
    std::fwrite(text.data(), 1, text.size(), cleanFile);
    std::fwrite(text.data(), 1, text.size(), damagedFile);
  }
  ASSERT_EQ(std::fclose(cleanFile), 0);
  ASSERT_EQ(std::fclose(damagedFile), 0);
  ASSERT_GT(damagedLines, 0);
  std::printf("soak: %ld lines, %ld of them damaged; %lld calls of %lld seconds counted\n", lines, damagedLines,
              static_cast<long long>(record.calls), static_cast<long long>(record.seconds));

  for (const ScratchDir* dir : {&clean, &damaged}) {
    RunResult run = dir->Run({"MONATSREPORT", "03", "96"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  std::string report = damaged.Read("rep/Maerz.096");
  EXPECT_EQ(report, clean.Read("rep/Maerz.096"));
  EXPECT_EQ(Figure(report, "Anzahl der ausgegangenen Anrufe"), record.calls);
  EXPECT_EQ(Figure(report, "davon Failed Mail Sessions"), record.failed);
  EXPECT_EQ(Figure(report, "Anzahl der Terminal Sessions"), record.terminal);
  EXPECT_EQ(Figure(report, "Die Anzahl der Connect Sekunden"), record.seconds);
  EXPECT_EQ(Figure(report, "Die Anzahl der verbrauchten Einheiten"), record.units);
}

}  // namespace
