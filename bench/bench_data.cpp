/*
 * Generates benchmark input from a seed: a random tariff is drawn, written out as the
 * configuration, then used again to make up call lines whose numbers draw on its codes. One random
 * generator runs through all these steps, so an added, dropped or reordered draw changes what
 * follows it. Lines never go back in time and are written in large blocks. zal_bench reuses a data
 * directory already stamped with the seed, which therefore keeps its old contents when this code
 * changes.
 */
#include "bench_data.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kDomesticZones = 6;  // zones 0 to 5; 6 to 9 are foreign

struct Tariff {
  std::vector<std::string> areaCodes[kDomesticZones];  // without the leading 0 in the lines
  std::vector<std::string> countryCodes;                // foreign zones' country codes
};


Tariff MakeTariff(std::mt19937_64& random) {
  Tariff tariff;
  tariff.areaCodes[0].push_back("241");
  std::set<std::string> used = {"241"};
  // About 5000 area codes of two to five digits spread over zones 1 to 5.
  while (used.size() < 5000) {
    int digits = 2 + static_cast<int>(random() % 4);
    std::string code(1, static_cast<char>('2' + random() % 8));
    while (static_cast<int>(code.size()) < digits) code += static_cast<char>('0' + random() % 10);
    // The set spans all zones, so a code drawn twice is dropped and stays in one zone. Repeats are
    // common, as only 80 two-digit codes can occur. One code may still begin another, such as 24
    // and 2411.
    if (!used.insert(code).second) continue;
    tariff.areaCodes[1 + random() % (kDomesticZones - 1)].push_back(code);
  }
  // Steps of 1 to 6 keep the codes rising and distinct; 49 is left out because the configuration
  // names it as the own country.
  for (int code = 1; code < 1000 && tariff.countryCodes.size() < 220; code += 1 + random() % 6)
    if (code != 49) tariff.countryCodes.push_back(std::to_string(code));
  return tariff;
}

void WriteConfig(const std::string& path, const Tariff& tariff) {
  std::ofstream cfg(path, std::ios::binary);
  cfg << "VERSION V0.08\nXENIATIMEFILE xenia/line1.tim\nKOSTLOG reports\nLANDESWAEHRUNG DM\n"
         "LANDESCODE 49\nSMALLLOG 1\nZWISCHENBERICHT 0\nEINHEITENPREIS 0.12\n";
  for (int z = 0; z < 10; ++z) {
    cfg << "TB_" << z << "_NAME " << kBenchZones[z].name << "\n";
    for (int band = 0; band < 5; ++band)
      cfg << "TB_" << z << "_TARIFDAUER_" << band + 1 << " " << kBenchZones[z].lengths[band] << "\n";
    cfg << "TB_" << z << "_WOCHENSTRUCT " << kBenchWeekdayPlan << "\n";
    cfg << "TB_" << z << "_WOCHENENDSTRUCT " << kBenchWeekendPlan << "\n";
    cfg << "TB_" << z << "_AUSLAND " << (z < kDomesticZones ? "NEIN" : "JA") << "\n";
    if (z < kDomesticZones) {
      for (const std::string& code : tariff.areaCodes[z]) cfg << "VORWAHL_TB_" << z << " 0" << code << "\n";
    } else {
      // Deals the country codes out in turn: zone 6 takes indexes 0, 4, 8 and so on, zone 9 takes
      // 3, 7, 11, so each code lands in one foreign zone.
      for (size_t i = static_cast<size_t>(z - kDomesticZones); i < tariff.countryCodes.size(); i += 4)
        cfg << "VORWAHL_TB_" << z << " " << tariff.countryCodes[i] << "-\n";
    }
  }
  for (const char* day : {"01.01", "05.04", "07.04", "08.04", "01.05", "16.05", "26.05", "27.05",
                          "03.10", "25.12", "26.12"})
    cfg << "FEIERTAG " << day << "\n";
}

// Days since 1 January 1995 as a date of the Gregorian calendar.
void DateOf(long day, int& d, int& m, int& y) {
  // Takes off whole years, then whole months, until the rest fits: day 424 leaves 59 in 1996, then
  // 28 after January, which is 29 February. The day must not be negative.
  y = 1995;
  for (;;) {
    bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    int length = leap ? 366 : 365;
    if (day < length) break;
    day -= length;
    ++y;
  }
  static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (m = 0; m < 12; ++m) {
    int length = kLengths[m] + (m == 1 && y % 4 == 0 ? 1 : 0);
    if (day < length) break;
    day -= length;
  }
  d = static_cast<int>(day) + 1;
  m += 1;
}

// Holds the tariff and the generator by reference, so both must outlive it, and its draws advance
// the caller's generator too.
class LineMaker {
 public:
  LineMaker(const Tariff& tariff, std::mt19937_64& random) : tariff_(tariff), random_(random) {
    for (int i = 0; i < 400; ++i) {
      char node[64];
      int zone = 1 + static_cast<int>(Pick(4));
      std::snprintf(node, sizeof node, "%d:%d/%d", zone, 100 + static_cast<int>(Pick(3000)),
                    static_cast<int>(Pick(999)));
      std::string text = node;
      if (Pick(5) == 0) text += "." + std::to_string(1 + Pick(20));
      if (Pick(4) == 0) text += "@fidonet";
      nodes_.push_back(text);
    }
  }

  // One line at the given second after 1 January 1995 00:00:00.
  std::string Line(long second) {
    int d, m, y;
    DateOf(second / 86400, d, m, y);
    long s = second % 86400;
    char head[40];
    std::snprintf(head, sizeof head, "%02d %s %04d %02ld:%02ld:%02ld  ", d, kMonths[m - 1], y, s / 3600,
                  s / 60 % 60, s % 60);
    std::string line = head;
    // The thresholds below are cumulative percentages: 0 to 54 is 55 lines in 100, 55 to 66 the
    // next 12, and so on to 97 to 99 for the last 3.
    uint64_t kind = Pick(100);
    std::string node = nodes_[Pick(nodes_.size())];
    if (kind < 55) {
      line += "Mailed " + Number() + " (" + node + ") OK " + Duration() + " min.";
      // Fixed text, whatever the duration: 4 units at the configured price of 0.12 make 0.48.
      if (Pick(3) == 0) line += ", COST: DM0.48 (4 units)";
    } else if (kind < 67) {
      line += "Mailed " + Number() + " (" + node + ") FAIL " + Duration() + " min.";
    } else if (kind < 77) {
      line += "Connected to " + Number() + " (" + node + ") for " + Duration() + " min.";
    } else if (kind < 83) {
      // Numbers configured by hand: no "+", no node.
      std::string area = tariff_.areaCodes[Pick(kDomesticZones)][0];
      line += "Connected to 0" + area + (Pick(2) ? "-" : "") + std::to_string(10000 + Pick(90000)) +
              " for " + Duration() + " min.";
    } else if (kind < 87) {
      line += "Mailed +49-" + std::to_string(1000000 + Pick(9000000)) + " (" + node + ") OK " + Duration() + " min.";
    } else if (kind < 93) {
      line += "Charged no connect " + Number() + " (" + node + "), COST: DM0.12 (1 unit)";
    } else if (kind < 97) {
      line += "Connected to " + Number() + " (dialback)";
    } else {
      line += "Dialback duration " + Duration() + " min.";
    }
    line += Pick(2) ? "\r\n" : "\n";
    return line;
  }

 private:
  // Gives 0 to n - 1 for one draw; n must not be zero.
  uint64_t Pick(uint64_t n) { return random_() % n; }

  std::string Number() {
    std::string subscriber = std::to_string(10000 + Pick(9990000));
    if (Pick(12) == 0)
      return "+" + tariff_.countryCodes[Pick(tariff_.countryCodes.size())] + "-" + std::to_string(10 + Pick(900)) + "-" + subscriber;
    if (Pick(20) == 0) return "+49-" + std::to_string(100 + Pick(900)) + "9-" + subscriber;  // an unlisted code
    // Zone 0 gets four in ten of the numbers that reach this point; zones 1 to 5 share the rest
    // evenly, about 12 in 100 each.
    const auto& zone = tariff_.areaCodes[Pick(10) < 4 ? 0 : 1 + Pick(kDomesticZones - 1)];
    return "+49-" + zone[Pick(zone.size())] + "-" + subscriber;
  }

  std::string Duration() {
    // One call in 50 lasts 60:00 to 119:59, one in 20 of the others 0:00 to 0:39, the remainder
    // 0:20 to 15:19. Minutes are not carried into hours: 3725 seconds give 62:05.
    uint64_t seconds = Pick(50) == 0 ? 3600 + Pick(3600) : Pick(20) == 0 ? Pick(40) : 20 + Pick(900);
    char text[48];  // room for any two numbers, so that the compiler sees no cut
    std::snprintf(text, sizeof text, "%lu:%02lu", seconds / 60, seconds % 60);
    return text;
  }

  const Tariff& tariff_;
  std::mt19937_64& random_;
  std::vector<std::string> nodes_;
};

}  // namespace

void WriteBenchData(const std::string& dir, long lines, uint64_t seed) {
  std::mt19937_64 random(seed);
  // Opening an output stream creates no directories, so they must exist before the configuration
  // is written.
  std::filesystem::create_directories(dir + "/xenia");
  std::filesystem::create_directories(dir + "/reports");
  Tariff tariff = MakeTariff(random);
  WriteConfig(dir + "/Zalvaris.cfg", tariff);

  LineMaker maker(tariff, random);
  std::ofstream out(dir + "/xenia/line1.tim", std::ios::binary);
  const long span = 3L * 365 * 86400;  // 1995 to 1997
  std::string block;
  for (long i = 0; i < lines; ++i) {
    // Each line has a slot of span / lines seconds and lands at most one slot after its start.
    // With a million lines a slot is 94 seconds, so i = 1 falls between 94 and 188.
    block += maker.Line(span / lines * i + static_cast<long>(random() % static_cast<uint64_t>(span / lines + 1)));
    if (block.size() > (1 << 20)) {
      out << block;
      block.clear();
    }
  }
  out << block;
}
