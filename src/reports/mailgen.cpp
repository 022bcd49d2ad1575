#include "reports/mailgen.h"

#include <cstdio>

#include "display/console.h"
#include "msgbase/msg_kit.h"
#include "reports/period_text.h"
#include "reports/reports.h"
#include "run/fatal_error.h"
#include "run/report_request.h"
#include "run/trace.h"
#include "util/calendar.h"
#include "util/text.h"
#include "util/version.h"

namespace {

constexpr size_t kMailFileLimit = 1023;

void Trace(std::string_view text) {
  if (gRequest.debug) TraceLog(text);
}

NetAddress NetAddressOf(const FidoAddress& address) {
  return {static_cast<uint16_t>(address.zone), static_cast<uint16_t>(address.net),
          static_cast<uint16_t>(address.node), static_cast<uint16_t>(address.point)};
}

// The address as zone:net/node.point with unsigned decimals.
std::string AddressText(const FidoAddress& address) {
  NetAddress a = NetAddressOf(address);
  char text[32];
  std::snprintf(text, sizeof text, "%u:%u/%u.%u", a.zone, a.net, a.node, a.point);
  return text;
}

int DateField(int start) { return static_cast<int>(DecimalPrefix(SubString(CurrentDate(), start, 2))); }
int TimeField(int start) { return static_cast<int>(DecimalPrefix(SubString(CurrentTime(), start, 2))); }

}  // namespace

int MailAreaType(std::string_view msgType) {
  if (EqualsUpper(msgType, "SQUISH")) return 2;
  if (EqualsUpper(msgType, "SDM")) return 129;
  return 0;
}

std::string MailFileText(std::string_view raw) {
  std::string text(raw.substr(0, raw.find('\0')));
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

std::string ReadMailFile(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return {};
  char buffer[kMailFileLimit];
  size_t n = std::fread(buffer, 1, sizeof buffer, file);
  std::fclose(file);
  return std::string(buffer, n);
}

std::string MailOpening(std::string_view headerText, std::string_view title,
                        std::string_view statistics, std::string_view dateTime) {
  std::string text(headerText);
  text += "\r ";
  text += title;
  text += " \r\r";
  text += statistics;
  text += "\rZalvaris V";
  text += kProgramVersion;
  text += kMakerNotice;
  text += " -> ";
  text += dateTime;
  text += "\r\r";
  return text;
}

std::string MailClosing(const Config& config) {
  return std::string("\r--- Zalvaris V") + kProgramVersion + "\r * Origin: " +
         config.msgOrigin.str() + " (" + AddressText(config.msgVonAdr) + ")\r";
}

std::string MailControlInfo(const FidoAddress& sender, uint32_t serial) {
  char msgid[64];
  std::snprintf(msgid, sizeof msgid, "\x01MSGID: %s %08x", AddressText(sender).c_str(), serial);
  return std::string(msgid) + "\x01" "CHRS: IBMPC 2\x01PID: Zalvaris V" + kProgramVersion;
}

MessageHeader MailHeader(const Config& config, PackedStamp written, PackedStamp arrived) {
  MessageHeader header;
  header.attribute = static_cast<uint32_t>(config.msgAttrib);
  header.from = config.msgVonName.view();
  header.to = config.msgAnName.view();
  header.subject = config.msgSubjekt.view();
  header.origin = NetAddressOf(config.msgVonAdr);
  header.destination = NetAddressOf(config.msgAnAdr);
  header.written = written;
  header.arrived = arrived;
  return header;
}

PackedStamp StampNow() {
  int day = DateField(0);
  int month = DateField(3);
  int year = FullYear(DateField(6));
  int hours = TimeField(0);
  int minutes = TimeField(3);
  int seconds = TimeField(6);
  return {PackDate(day, month, year), PackTime(hours, minutes, seconds)};
}

void Mailgen(const CallTotals& totals) {
  Trace("   Mailgen: Start");
  CursorTo(19, 18);
  ConsoleWrite("Generiere die Mail...                         ");
  std::string text = MailOpening(MailFileText(ReadMailFile(gConfig.msgHeaderFile.c_str())),
                                 ReportTitle(gRequest), StatisticsBlock(totals, gConfig, "\r"),
                                 LongDateTime());

  MsgKitStartup startup;
  startup.defaultZone = static_cast<uint16_t>(gConfig.msgVonAdr.zone);
  Trace("   Mailgen: \x99" "ffne msgapic.lib");
  MsgKitStart(startup);
  Trace("   Mailgen: \x99" "ffne Area -> " + gConfig.msgPfad.str());
  int type = MailAreaType(gConfig.msgType);
  if (type == 0) FatalError(110);
  auto area = MsgOpenArea(gConfig.msgPfad, kOpenExistingArea, type);
  if (!area) FatalError(110);
  Trace("   Mailgen: \x99" "ffne Msg");
  auto message = MsgOpenMessage(*area, kCreateMessage, 0);
  if (!message) FatalError(111);

  PackedStamp written = StampNow();
  PackedStamp arrived = StampNow();
  MessageHeader header = MailHeader(gConfig, written, arrived);
  uint32_t serial = MsgNumberToUid(*area, MsgHighestNumber(*area));
  std::string control = MailControlInfo(gConfig.msgVonAdr, serial);
  text += MailFileText(ReadMailFile(gConfig.msgFooterFile.c_str()));
  text += MailClosing(gConfig);

  // Text and control information are stored with their terminating NUL.
  Trace("   Mailgen: Schreibe Msg");
  bool ok = MsgWriteMessage(*message, header, std::string_view(text.c_str(), text.size() + 1),
                            std::string_view(control.c_str(), control.size() + 1));
  Trace("   Mailgen: Schlie\xE1" "e MsgBase");
  ok = MsgCloseMessage(std::move(message)) && ok;
  Trace("   Mailgen: Schlie\xE1" "e Msgapic.lib");
  ok = MsgCloseArea(std::move(area)) && ok;
  MsgKitStop();
  // A message that did not reach the area must not end the run as if it had been posted.
  if (!ok) FatalError(111);
}
