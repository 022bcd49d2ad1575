// The program's fixed texts that several subsystems print.
#pragma once

// The program version, shown in the INFO screen, the closing line, the reports and the screen.
inline constexpr char kProgramVersion[] = "0.08";
// The configuration layout this program reads (key VERSION).
inline constexpr char kRequiredConfigVersion[] = "V0.08";
// The maker's notice that follows "Zalvaris V0.08" in the report footers and headers; the status
// screen shows it in its 36 columns too. It starts with a blank because it is appended directly.
inline constexpr char kMakerNotice[] = " (c) 2026 Zalvaris-Team";
