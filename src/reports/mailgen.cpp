#include "reports/mailgen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

#include "msgbase/msg_kit.h"
#include "reports/period_text.h"
#include "reports/reports.h"
#include "util/calendar/calendar.h"
#include "util/text/text.h"
#include "vocabulary/product_texts.h"

namespace {

constexpr size_t kMailFileLimit = 1023;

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

// The clock in whole seconds since 1970, kept within the 32 bits of a serial.
uint32_t SecondsNow() {
  std::time_t now = std::time(nullptr);
  if (now < 0) return 0;
  return static_cast<uint64_t>(now) > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(now);
}

int DateField(int start) { return static_cast<int>(DecimalPrefix(SubString(CurrentDate(), start, 2))); }
int TimeField(int start) { return static_cast<int>(DecimalPrefix(SubString(CurrentTime(), start, 2))); }

// Why the area at path could not be opened, for the plain line; the kit only says that it could
// not. A missing file or directory is named with the system's reason; Squish files that are all
// there but were refused are no Squish base, or a damaged one.
Fatal AreaOpenFatal(const std::string& path, int type) {
  struct stat status;
  if ((type & kAreaTypeSquish) != 0) {
    for (const char* extension : {".sqd", ".sqi"}) {
      std::string file = path + extension;
      if (stat(file.c_str(), &status) != 0) return PathFatal(110, file, errno, AreaFailure::Missing);
    }
    return PathFatal(110, path, 0, AreaFailure::NotSquish);
  }
  if (stat(path.c_str(), &status) != 0) return PathFatal(110, path, errno, AreaFailure::Missing);
  if (!S_ISDIR(status.st_mode)) return PathFatal(110, path, ENOTDIR, AreaFailure::Missing);
  return PathFatal(110, path, access(path.c_str(), R_OK | W_OK | X_OK) == 0 ? 0 : errno);
}

// The configured area opened through kit, or the fatal condition 110 that says why it cannot be.
Status OpenArea(const MsgKit& kit, const Config& config, std::unique_ptr<MsgArea>& area) {
  int type = MailAreaType(config.msgType);
  if (type == 0) {
    Fatal unknown = PathFatal(110, config.msgPath.view(), 0, AreaFailure::UnknownType);
    unknown.detail = config.msgType.str();
    return unknown;
  }
  area = MsgOpenArea(kit, config.msgPath, kOpenExistingArea, type);
  if (!area) return AreaOpenFatal(config.msgPath.str(), type);
  return {};
}

MsgKitStartup StartupOf(const Config& config) {
  MsgKitStartup startup;
  startup.defaultZone = static_cast<uint16_t>(config.msgFromAddress.zone);
  return startup;
}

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
         config.msgOrigin.str() + " (" + AddressText(config.msgFromAddress) + ")\r";
}

std::string MailControlInfo(const FidoAddress& sender, uint32_t serial) {
  char msgid[64];
  std::snprintf(msgid, sizeof msgid, "\x01MSGID: %s %08x", AddressText(sender).c_str(), serial);
  return std::string(msgid) + "\x01" "CHRS: IBMPC 2\x01PID: Zalvaris V" + kProgramVersion;
}

MessageHeader MailHeader(const Config& config, PackedStamp written, PackedStamp arrived) {
  MessageHeader header;
  header.attribute = static_cast<uint32_t>(config.msgAttrib);
  header.from = config.msgFromName.view();
  header.to = config.msgToName.view();
  header.subject = config.msgSubject.view();
  header.origin = NetAddressOf(config.msgFromAddress);
  header.destination = NetAddressOf(config.msgToAddress);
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

namespace {

// Creates a message in the open area and stores it. posted tells whether it reached the area
// whole; the status carries the conditions that end the run at once.
Status PostMessage(const Trace& trace, MsgArea& area, const Config& config, std::string& text, bool& posted,
                   uint32_t& number) {
  if (Status traced = trace.Log("   Mailgen: \x99" "ffne Msg"); !traced.ok()) return traced;
  errno = 0;
  auto message = MsgOpenMessage(area, kCreateMessage, 0);
  if (!message) return PathFatal(111, area.path, errno);

  PackedStamp written = StampNow();
  PackedStamp arrived = StampNow();
  MessageHeader header = MailHeader(config, written, arrived);
  // The serial is taken as the kit writes the message, under the area's lock, from the clock read
  // there: two runs posting at the same moment never share a MSGID, nor does a later post share
  // one with a message deleted from the area.
  auto control = [&config](MsgArea& openArea) -> std::optional<std::string> {
    std::optional<uint32_t> serial = MsgTakeSerial(openArea, AddressText(config.msgFromAddress), SecondsNow());
    if (!serial) return std::nullopt;
    return MailControlInfo(config.msgFromAddress, *serial) + '\0';  // stored with its terminating NUL
  };
  text += MailFileText(ReadMailFile(config.msgFooterFile.c_str()));
  text += MailClosing(config);

  // The text is stored with its terminating NUL.
  if (Status traced = trace.Log("   Mailgen: Schreibe Msg"); !traced.ok()) return traced;
  posted = MsgWriteMessage(*message, header, std::string_view(text.c_str(), text.size() + 1), control);
  number = message->number;
  if (Status traced = trace.Log("   Mailgen: Schlie\xE1" "e MsgBase"); !traced.ok()) return traced;
  posted = MsgCloseMessage(std::move(message)) && posted;
  return {};
}

}  // namespace

Status PostReportMessage(const ReportContext& context, const CallTotals& totals) {
  const Config& config = context.config;
  const Trace& trace = context.trace;
  if (Status traced = trace.Log("   Mailgen: Start"); !traced.ok()) return traced;
  context.display.ShowMailStarted();
  std::string text = MailOpening(MailFileText(ReadMailFile(config.msgHeaderFile.c_str())),
                                 ReportTitle(context.request), StatisticsBlock(totals, config, "\r"),
                                 LongDateTime());

  if (Status traced = trace.Log("   Mailgen: \x99" "ffne msgapic.lib"); !traced.ok()) return traced;
  MsgKit kit = MsgKitStart(StartupOf(config));
  if (Status traced = trace.Log("   Mailgen: \x99" "ffne Area -> " + config.msgPath.str()); !traced.ok()) return traced;
  std::unique_ptr<MsgArea> area;
  if (Status opened = OpenArea(kit, config, area); !opened.ok()) return opened;

  bool posted = false;
  uint32_t number = 0;
  if (Status status = PostMessage(trace, *area, config, text, posted, number); !status.ok()) return status;
  if (Status traced = trace.Log("   Mailgen: Schlie\xE1" "e Msgapic.lib"); !traced.ok()) return traced;
  posted = MsgCloseArea(std::move(area)) && posted;
  MsgKitStop(kit);
  // A message that did not reach the area must not end the run as if it had been posted.
  if (!posted) return PathFatal(111, config.msgPath.view(), 0);
  context.display.MessagePosted(config.msgPath.view(), number);
  return {};
}

Status CheckMessageArea(const Config& config) {
  MsgKit kit = MsgKitStart(StartupOf(config));
  std::unique_ptr<MsgArea> area;
  Status opened = OpenArea(kit, config, area);
  if (area) MsgCloseArea(std::move(area));
  MsgKitStop(kit);
  return opened;
}
