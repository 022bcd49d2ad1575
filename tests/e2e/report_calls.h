// The configuration and time-file calls that the report tests share: three zones with easy unit
// lengths and a set of calls whose zones, seconds and units are known by heart.
#pragma once

#include <string>

#include "harness.h"

// Three zones with one unit length for every hour, so that units are easy to count:
// City 60 s, Region50 30 s, and Fern 10 s, which also takes every unlisted area code.
inline std::string Tariff() {
  std::string cfg;
  struct Zone {
    int number;
    const char* name;
    const char* seconds;
    const char* prefix;
  } zones[] = {{0, "City", "60", "0241"}, {1, "Region50", "30", "02421"}, {2, "Fern", "10", nullptr}};
  for (const Zone& zone : zones) {
    std::string tb = "TB_" + std::to_string(zone.number) + "_";
    cfg += tb + "NAME " + zone.name + "\r\n";
    for (int band = 1; band <= 5; ++band)
      cfg += tb + "TARIFDAUER_" + std::to_string(band) + " " + zone.seconds + "\r\n";
    cfg += tb + "WOCHENSTRUCT 111111111111111111111111\r\n";
    cfg += tb + "WOCHENENDSTRUCT 111111111111111111111111\r\n";
    cfg += tb + "AUSLAND NEIN\r\n";
    if (zone.prefix != nullptr) cfg += "VORWAHL_TB_" + std::to_string(zone.number) + " " + zone.prefix + "\r\n";
  }
  return cfg;
}

// reportDirectory "rep"; further lines (time files, switches) come from the test.
inline std::string ConfigWith(const std::string& lines) {
  return "VERSION V0.08\r\nKOSTLOG rep\r\nLANDESCODE 49\r\nEINHEITENPREIS 0.12\r\n" + Tariff() + lines;
}

// Each line: end time, number, node, duration; the comment gives zone, seconds and units.
inline constexpr char kCallA[] = "17 Mar 1996 10:12:10  Mailed +49-241-12345 (2:2410/35) OK 2:00 min.\r\n";  // City 120 2
inline constexpr char kCallB[] = "17 Mar 1996 11:00:55  Mailed +49-2421-555 (2:240/512) FAIL 0:45 min.\r\n";  // R50 45 2
inline constexpr char kCallC[] = "17 Mar 1996 12:02:40  Connected to 0241123456 for 2:30 min.\r\n";  // City 150 3, no node
inline constexpr char kCallD[] = "16 Mar 1996 20:00:35  Mailed +49-30-1234 (2:240/512.1) OK 0:25 min.\r\n";  // Fern 25 3
inline constexpr char kCallE[] = "02 Mar 1996 09:01:09  Mailed +49-241-1 (2:2410/35) OK 0:59 min.\r\n";     // City 59 1
inline constexpr char kCallF[] = "10 Feb 1996 10:00:40  Mailed +49-2421-555 (2:2410/40) OK 0:30 min.\r\n";  // R50 30 1
inline constexpr char kCallG[] = "20 Dec 1996 20:03:10  Mailed +49-241-777 (2:2410/998) OK 3:00 min.\r\n";  // City 180 3
inline constexpr char kCallH[] = "05 Jan 1997 05:00:20  Mailed +49-40-999 (2:240/2188) OK 0:10 min.\r\n";   // Fern 10 1
inline constexpr char kCallI[] = "15 Jan 1997 10:00:40  Mailed +49-241-777 (2:2410/998) OK 0:30 min.\r\n";  // City 30 1
inline constexpr char kCallJ[] = "14 Sep 1996 14:01:10  Mailed +49-241-777 (2:2410/998) OK 1:00 min.\r\n";  // City 60 1
inline constexpr char kCallK[] = "01 Apr 1996 03:00:40  Mailed +49-241-777 (2:2410/998) OK 0:30 min.\r\n";  // City 30 1
inline constexpr char kCallL[] = "10 Jun 1996 22:00:15  Mailed +49-89-42 (2:240/512) OK 0:05 min.\r\n";     // Fern 5 1
inline constexpr char kNoCall[] = "17 Mar 1996 22:40:00  Charged no connect +49-241-12345 (2:2410/998), COST: DM0.12 (1 unit)\r\n";

// Ten City calls of one unit on 18 March, 95 seconds in all.
inline std::string TenCallsOnTheEighteenth() {
  std::string lines;
  for (int i = 0; i < 10; ++i)
    lines += "18 Mar 1996 08:0" + std::to_string(i) + ":30  Mailed +49-241-12345 (2:2410/35) OK 0:" +
             (i == 9 ? "14" : "09") + " min.\r\n";
  return lines;
}

inline std::string AllCalls() {
  return std::string(kCallF) + kCallE + kCallD + kCallA + kCallB + kCallC + kNoCall + TenCallsOnTheEighteenth() +
         kCallK + kCallL + kCallJ + kCallG + kCallH + kCallI;
}

// A scratch directory with the report directory and one time file holding every call.
inline void PrepareAllCalls(const ScratchDir& dir, const std::string& extraConfig = "") {
  dir.Write("Zalvaris.cfg", ConfigWith("XENIATIMEFILE calls.tim\r\n" + extraConfig));
  dir.Write("calls.tim", AllCalls());
  dir.MakeDir("rep");
}
