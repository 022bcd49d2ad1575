/*
 * Keeps the usage, help and INFO texts as code page 437 bytes and delivers them in two forms:
 * drawn on a Console with escape sequences, or joined into a plain string. The three usage pages
 * are stored once. The paced screens write them as they stand, while the plain form and the help
 * text cut and edit copies, so a change to a page reaches all of these outputs. The cuts and edits
 * find their places by exact text, which ties the page constants, the prompt and the edit table
 * together. Centring is likewise worked out once for the terminal and once with real blanks, and
 * both must give the same column.
 */
#include "run/console_pages.h"

#include <cstdarg>
#include <cstdio>

#include "platform/terminal.h"
#include "run/fatal_error.h"
#include "util/text/text.h"
#include "vocabulary/product_texts.h"

namespace {

// The literals are split after an escape such as \x9A because a hex escape takes in every hex
// digit that follows, and the b and e of "bergabe" are hex digits. HelpText looks for " Syntax :"
// in here, and the last line must stay identical to kPrompt.
constexpr char kPage1[] =
    " \xFE Falscher oder fehlender \x9A" "bergabeparameter !!\n"
    "\n"
    " Syntax : Zalvaris [Komandoschalter] \x9A" "bergabeparameter\n"
    "\n"
    "  Aufruf : Zalvaris Vortagesreport             -- -- --  \n"
    "           Zalvaris Tagesreport                xx -- --  \n"
    "           Zalvaris Tagesreport                xx yy --  \n"
    "           Zalvaris Tagesreport                xx yy zz  \n"
    "           Zalvaris Monatsreport               -- -- --  \n"
    "           Zalvaris Monatsreport               -- yy --  \n"
    "           Zalvaris Monatsreport               -- yy zz  \n"
    "           Zalvaris Wochenreport               -- -- --  \n"
    "           Zalvaris Wochenreport               xx -- --  \n"
    "           Zalvaris Wochenreport               xx yy --  \n"
    "           Zalvaris Wochenreport               xx yy zz  \n"
    "           Zalvaris VersetzterMonatsreport     -- -- --  \n"
    "           Zalvaris VersetzterMonatsreport     xx -- --  \n"
    "           Zalvaris VersetzterMonatsreport     xx yy --  \n"
    "           Zalvaris VersetzterMonatsreport     xx yy zz  \n"
    "           Zalvaris Jahresreport               -- -- --  \n"
    "           Zalvaris Jahresreport               -- -- yy  \n"
    " -*- Weiter mit einer Taste -*-\n";

// Ends in the same prompt line as page 1. The "zz =" line is a search key of kHelpEdits, so a new
// wording must be made in both places.
constexpr char kPage2[] =
    "           Zalvaris NodeMonatsreport      Node -- -- --  \n"
    "           Zalvaris NodeMonatsreport      Node -- yy --  \n"
    "           Zalvaris NodeMonatsreport      Node -- yy zz  \n"
    "           Zalvaris NodeJahresreport      Node -- -- --  \n"
    "           Zalvaris NodeJahresreport      Node -- -- zz  \n"
    "           Zalvaris NodeReport            ---- -- -- --  \n"
    "           Zalvaris EinzelVerbindungsReport    -- -- --  \n"
    "           Zalvaris EinzelVerbindungsReport    -- yy --  \n"
    "           Zalvaris EinzelVerbindungsReport    -- yy zz  \n"
    "\n"
    " -- = Keine \x9A" "bergabeparameter es werden passende Daten eingef\x81gt\n"
    " xx = Dies ist ein zweistelliger Tag   1 Tag   = 01, 2 Tag = 02 usw...\n"
    " yy = Dies ist ein zweistelliger Monat 1 Monat = 01 usw...\n"
    " zz = Dies ist ein zweistelliges Jahr  1995 = 95 usw...\n"
    "\n"
    " -*- Weiter mit einer Taste -*-\n";

// Has no prompt at its end, since no page follows it. The heading, with its trailing blanks, and
// the LastDayOfMonth and /Tag lines are search keys of kHelpEdits.
constexpr char kPage3[] =
    " Komandoschalter :                \n"
    "  /Mail                   = Generiere EchoMail\n"
    "  /Datum=xx.yy.zz         = Starte an \x81" "bergebenen Datum ( Joker = * )\n"
    "  /Datum=LastDayOfMonth   = Starte am letzten Tag des Monats\n"
    "  /Tag={Montag...Sonntag} = Starte an speziellen Tag.\n"
    "  /MsgAnName=<Name>       = <Name> wird als Empf\x84nger benutzt\n"
    "  /MsgVonName=<Name>      = <Name> wird als Absender  benutzt\n"
    "  /MsgAnAdr=<ADR>         = <ADR>  wird als Empf\x84nger benutzt\n"
    "  /MsgVonAdr=<ADR>        = <ADR>  wird als Absender  benutzt\n";
// Must equal the last line of pages 1 and 2 byte for byte: HelpText cuts this many bytes off both
// pages, and UsagePagesPlainText compares with it.
constexpr std::string_view kPrompt = " -*- Weiter mit einer Taste -*-\n";
// What --help adds to the usage pages, between the calls and the switches: every keyword with its
// short form and its words, INFO and /Debug, the options, the environment and the exit codes.
constexpr char kHelpSummary[] =
    " Schl\x81sselw\x94rter (jedes auch in Kleinbuchstaben und in seiner Kurzform):\n"
    "  VORTAGESREPORT           VT                      Bericht f\x81r gestern\n"
    "  TAGESREPORT              TR   [Tag [Monat [Jahr]]]\n"
    "  WOCHENREPORT             WR   [Tag [Monat [Jahr]]]  die sieben Tage bis zum Tag\n"
    "  MONATSREPORT             MR   [Monat [Jahr]]\n"
    "  VERSETZTERMONATSREPORT   VMR  [Tag [Monat [Jahr]]]  vom Tag bis zum Vortag im\n"
    "                                                      folgenden Monat\n"
    "  JAHRESREPORT             JR   [Jahr]\n"
    "  NODEMONATSREPORT         NMR  Node [Monat [Jahr]]\n"
    "  NODEJAHRESREPORT         NJR  Node [Jahr]\n"
    "  NODEREPORT               NR                      alle Nodes (AllNode.ber)\n"
    "  EINZELVERBINDUNGSREPORT  ER   [Monat [Jahr]]     Monat 0: das ganze Jahr\n"
    "  INFO                          (nur als erstes Wort) Version und Stand\n"
    " Fehlende Angaben nimmt Zalvaris von heute. Jahre: zweistellig (80..99 = 19xx,\n"
    " 00..79 = 20xx) oder vierstellig von 1980 bis 2079. Eine kurze Node (35, 241/35)\n"
    " wird mit MSGVONADR erg\x84nzt.\n"
    "\n"
    " Optionen (als erstes Wort):\n"
    "  --help, -h          diese \x9A" "bersicht\n"
    "  --version, -V       Version und Tag des Baus\n"
    "  --check             pr\x81" "ft Zalvaris.cfg und die Tariftabellen und nennt jedes\n"
    "                      Problem mit seiner Zeile; Exit-Code 0 ohne, 1 mit Problemen\n"
    "  --screen=WANN       auto, paced, plain oder every: Statusbildschirm im Takt des\n"
    "                      Terminals, schlichte Zeilen oder jeder Anruf gemalt\n"
    "\n"
    " Umgebung:\n"
    "  ZALVARIS_SCREEN     wie --screen= (die Option gilt vor der Variablen)\n"
    "  NO_COLOR            gesetzt und nicht leer: Bildschirm ohne Farben\n"
    "  ZALVARIS_TONE_LOG   Datei, in die die T\x94ne geschrieben statt gespielt werden\n"
    "  ZALVARIS_LOCK_WAIT  Sekunden, die ein Lauf auf ein Berichtsverzeichnis wartet,\n"
    "                      in das ein anderer Lauf schreibt (60)\n"
    "  LC_ALL, LANG        eine UTF-8-Locale zeigt die Texte in UTF-8, sonst Codepage 437\n"
    "\n"
    " Exit-Codes:\n"
    "  0 fertig (auch ein Watchdog, der nicht erf\x81llt ist); MSGEXITLEVEL (250) nach /Mail\n"
    "  1 Zalvaris.cfg fehlt (--check: Probleme gefunden); 2 Bericht nicht schreibbar\n"
    "  3 Tarifzone unvollst\x84ndig; 75 Berichtsverzeichnis von einem anderen Lauf belegt\n"
    "  89 falsche VERSION; 100 falsches Datum\n"
    "  101 Node fehlt; 102 nur Schalter; 110 MsgArea nicht zu \x94" "ffnen\n"
    "  111 keine Msg schreibbar; 112 /Mail allein; 200 kein Speicher f\x81r die Nodelist\n"
    "  255 falscher Aufruf, Zeitdatei nicht lesbar, ZalDebug.dat nicht schreibbar\n"
    " Warnungen (Tippfehler in Zalvaris.cfg, besch\x84" "digte Zeilen) stehen auf stderr.\n"
    "\n";
// The lines --help changes in the usage pages, and the switches it adds below their heading,
// each after the line it follows.
struct HelpEdit {
  // HelpText relies on finding this text, so it has to match byte for byte, trailing blanks
  // included.
  std::string_view after;  // a whole line of the pages, its line break included
  // Brings its own line break; without one it would run into the line behind it.
  std::string_view line;   // the line that follows it in --help
  bool replaces;           // the line takes the place of `after`
};
// Applied from top to bottom on the assembled help text. The page constants stay as they are, so
// the usage screens do not show these lines.
constexpr HelpEdit kHelpEdits[] = {
    {" zz = Dies ist ein zweistelliges Jahr  1995 = 95 usw...\n",
     " zz = Dies ist ein Jahr, zwei- oder vierstellig  1995 = 95 oder 1995\n", true},
    {" Komandoschalter :                \n", "  /Debug                  = Schreibe eine Spur nach ZalDebug.dat\n", false},
    {"  /Datum=LastDayOfMonth   = Starte am letzten Tag des Monats\n",
     "  /Datum=LDOM             = wie /Datum=LastDayOfMonth\n", false},
    {"  /Tag={Montag...Sonntag} = Starte an speziellen Tag.\n", "  /Tag=Sonnabend          = wie /Tag=Samstag\n", false},
};
// Columns that the centring reckons with. A text of 80 bytes or more is not shifted.
constexpr int kScreenWidth = 80;
// PrintCentered builds its text in a 512-byte buffer.
constexpr size_t kCenteredCapacity = 511;

// Between the pages: once a key is pressed, the cursor goes back to the start of the prompt line
// (the row below the page is the prompt's row as the escape sequence counts), so the next page
// overwrites the prompt.
void WaitAndReturnToPrompt(Console& console) {
  // The prompt must be on the screen before we wait, and the terminal must have seen everything
  // before it reports where the cursor stands.
  console.Flush();
  WaitForKeyPress();
  console.CursorTo(CursorRow(console.ImpliedRow()), 0);
}

// Replaces the two known conversions and copies anything else as it stands, "%%" included. The
// arguments are taken in the order of the format, and their types cannot be checked here: a %d
// needs an int and a %s a zero-terminated const char*, so a std::string must not be passed.
std::string ExpandFormat(const char* format, va_list args) {
  std::string text;
  for (const char* p = format; *p != '\0' && text.size() < kCenteredCapacity; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      text += std::to_string(va_arg(args, int));
      // Steps over the conversion letter; the loop's own increment then steps past it to the next
      // character.
      ++p;
    } else if (p[0] == '%' && p[1] == 's') {
      text += va_arg(args, const char*);
      ++p;
    } else {
      text += *p;
    }
  }
  // The loop tests the length before each step, so a single %s can overshoot: 500 bytes followed
  // by a text of 100 make 600, which are cut back to 511 here.
  if (text.size() > kCenteredCapacity) text.resize(kCenteredCapacity);
  return text;
}

}  // namespace

// Any number other than 1 or 2 gives the last page. The views point into constants, so they stay
// valid for the whole run.
std::string_view UsagePage(int page) {
  switch (page) {
    case 1: return kPage1;
    case 2: return kPage2;
    default: return kPage3;
  }
}

// Builds the help in two stages: first it joins page 1, page 2, the summary and page 3, then it
// applies the edits. The edits have to come last because their search keys lie in page 2 and page
// 3.
std::string HelpText() {
  std::string_view first = UsagePage(1);
  // Drops the error line and the empty line below it, so the help starts with the syntax line.
  first.remove_prefix(first.find(" Syntax :"));
  std::string text;
  for (std::string_view page : {first, UsagePage(2)}) {
    // Cuts by length alone, which is right because both pages of this loop end in the prompt. Page
    // 3 has none and is therefore appended outside the loop.
    page.remove_suffix(kPrompt.size());
    text += page;
  }
  text += kHelpSummary;
  text += UsagePage(3);
  for (const HelpEdit& edit : kHelpEdits) {
    size_t at = text.find(edit.after);
    // A replacement takes over the found line including its line break; an insertion goes in
    // directly behind that break, at the start of the next line.
    if (edit.replaces) text.replace(at, edit.after.size(), edit.line);
    else text.insert(at + edit.after.size(), edit.line);
  }
  return text;
}

// __DATE__ is the day this source file was compiled, so the date moves on only when this file is
// compiled again.
std::string VersionLine() { return std::string("zalvaris ") + kProgramVersion + " (built " + IsoDateOf(__DATE__) + ")\n"; }

// Finds the month by its position in a string of three-letter names: "Dec" stands at 33, and 33 /
// 3 + 1 = 12. The day is read from two characters, of which the first is a blank for days below
// ten.
std::string IsoDateOf(std::string_view compilerDate) {
  constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  size_t at = kMonths.find(compilerDate.substr(0, 3));
  // The remainder test refuses a hit that straddles two names, such as "anF" at position 1. The
  // length test guarantees that the four bytes from offset 7, read below, exist.
  if (compilerDate.size() != 11 || at == std::string_view::npos || at % 3 != 0) return std::string(compilerDate);
  char text[32];
  // The precision in %.4s bounds the read, because a string_view need not end in a zero byte.
  std::snprintf(text, sizeof text, "%.4s-%02d-%02d", compilerDate.data() + 7, static_cast<int>(at / 3 + 1),
                static_cast<int>(DecimalPrefix(compilerDate.substr(4, 2))));
  return text;
}

// Each later page starts on the prompt's row, and its first line is long enough to cover the
// prompt; for page 3 the trailing blanks of the heading do this. No key is awaited after the last
// page.
void ShowUsageScreens(Console& console) {
  AlarmTone();
  console.Write(UsagePage(1));
  WaitAndReturnToPrompt(console);
  console.Write(UsagePage(2));
  WaitAndReturnToPrompt(console);
  console.Write(UsagePage(3));
}

namespace {

// Serves both PrintCentered and snprintf, so it may use only what both understand. Its two line
// breaks count in the centring and move the heading one column to the left.
constexpr char kInfoHeading[] = "... Zalvaris Version %s f\x81r Xenia ...\n\n";

// Fixed when the program is built: this source file, its last change, the build's date and time.
std::string InfoDetails() {
  char text[512];
  // __FILE__ is the path as the compiler was given it, so the length depends on the build;
  // snprintf keeps the text within the 512 bytes.
  std::snprintf(text, sizeof text, "          Source: %s\n Letzte \x8E" "nderung: %s\n Compilerlauf am: %s um %s Uhr\n\n\n",
                __FILE__, __TIMESTAMP__, __DATE__, __TIME__);
  return text;
}

}  // namespace

// InfoPlainText produces the same sequence of empty line, heading and details, so a change to one
// belongs in the other as well.
void ShowInfoScreen(Console& console) {
  console.ClearScreen();
  console.Write("\n");
  PrintCentered(console, kInfoHeading, kProgramVersion);
  console.Write(InfoDetails());
}

// Centres with real blanks instead of a cursor movement, so the result also reads correctly in a
// file or a pipe.
std::string InfoPlainText() {
  char heading[128];
  std::snprintf(heading, sizeof heading, kInfoHeading, kProgramVersion);
  std::string text = heading;
  size_t length = text.size();  // centred as the screen centres it: line breaks counted
  // The comparison comes first because length is unsigned: with more than 80 bytes the subtraction
  // would wrap to a huge count. For version 0.08 the heading has 39 characters and two line
  // breaks, giving (80 - 41) / 2 = 19 blanks.
  text.insert(0, length < kScreenWidth ? (kScreenWidth - length) / 2 : 0, ' ');
  return "\n" + text + InfoDetails();
}

// Unlike HelpText this keeps the line about the wrong call and applies no edits.
std::string UsagePagesPlainText() {
  std::string text;
  for (int page = 1; page <= 3; ++page) {
    std::string_view lines = UsagePage(page);
    // The test lets page 3, which has no prompt, pass through whole.
    if (lines.ends_with(kPrompt)) lines.remove_suffix(kPrompt.size());
    text += lines;
  }
  return text;
}

void PrintCentered(Console& console, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = ExpandFormat(format, args);
  va_end(args);
  console.Write(CenteredText(text));
}

// Counts bytes, which equal columns in code page 437. "abcde\n" has 6, so the shift is (80 - 6) /
// 2 = 37. The sequence moves the cursor relative to where it stands, so the text is centred only
// when the cursor is in column 0.
std::string CenteredText(std::string_view text) {
  int length = static_cast<int>(text.size());
  int shift = length < kScreenWidth ? (kScreenWidth - length) / 2 : 0;
  return "\x1b[" + std::to_string(shift) + "C" + std::string(text);
}
