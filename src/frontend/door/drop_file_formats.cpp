// The four kinds of drop file, each by its published layout: which line holds what, and what
// the door takes from it.
#include <array>
#include <climits>

#include "frontend/door/drop_file.h"
#include "frontend/door/drop_file_lines.h"

namespace frontend::door {

namespace {

constexpr long Most_Seconds_Left = Most_Minutes_Left * 60;

std::chrono::seconds Minutes(long minutes) {
  return std::chrono::minutes(minutes);
}

// DOOR32.SYS: eleven lines, the only kind that says how the caller is connected.
constexpr std::array<std::string_view, 11> Door32_Lines = {
    "comm type", "comm handle",    "baud rate",    "BBS name",  "user record", "real name",
    "handle",    "security level", "minutes left", "emulation", "node number"};

void Read_Door32(DropFileLines& r, DropFile& d) {
  if (const auto comm = r.Number(0, 0, 2)) {
    d.comm_type = static_cast<CommType>(*comm);
    if (d.comm_type == CommType::Serial)
      r.Fail(0,
             "1 is a serial port, which this door cannot use; give 0 (standard input and "
             "output) or 2 (a telnet socket)");
  }
  if (const auto handle = r.Number(1, -1, INT_MAX)) d.comm_handle = static_cast<int>(*handle);
  if (const auto baud = r.Number(2, 0, LONG_MAX)) d.baud_rate = *baud;
  d.bbs_name = r.Text(3);
  if (const auto record = r.Number(4, 0, LONG_MAX)) d.user_record = *record;
  d.real_name = r.Text(5);
  d.handle = r.Text(6);
  if (const auto level = r.Number(7, 0, LONG_MAX)) d.security_level = *level;
  if (const auto minutes = r.Saturated(8, Most_Minutes_Left)) d.time_left = Minutes(*minutes);
  if (const auto emulation = r.Number(9, 0, 4)) d.emulation = static_cast<Emulation>(*emulation);
  if (const auto node = r.Number(10, 0, LONG_MAX)) d.node = *node;
}

// DOOR.SYS: 52 lines (31 in its first form); the door reads up to the page length, and the alias
// on line 36 where the file has it.
constexpr std::array<std::string_view, 36> Door_Sys_Lines = {
    "comm port",      "baud rate",      "parity",       "node number",  "DTE rate",
    "screen display", "printer",        "page bell",    "caller alarm", "user name",
    "calling from",   "home phone",     "work phone",   "password",     "security level",
    "times on",       "last call date", "seconds left", "minutes left", "graphics mode",
    "page length",    "user mode",      "conferences",  "conference",   "expiration date",
    "user record",    "protocol",       "uploads",      "downloads",    "daily download",
    "download limit", "birthdate",      "main folder",  "gen folder",   "sysop name",
    "alias"};
constexpr std::size_t Door_Sys_Needed = 21;

void Read_Door_Sys(DropFileLines& r, DropFile& d) {
  r.Com_Port(0);  // the caller is on standard I/O whichever port the board had
  if (const auto baud = r.Number(1, 0, LONG_MAX)) d.baud_rate = *baud;
  if (const auto node = r.Number(3, 0, LONG_MAX)) d.node = *node;
  d.real_name = r.Text(9);
  if (const auto level = r.Number(14, 0, LONG_MAX)) d.security_level = *level;
  const auto seconds = r.Saturated(17, Most_Seconds_Left);
  r.Saturated(18, Most_Minutes_Left);  // the same time, less exactly
  if (seconds) d.time_left = std::chrono::seconds(*seconds);
  // GR: ANSI graphics, RIP: RIP (which shows ANSI too); NG and 7E: plain text.
  const std::string mode = r.Text(19);
  if (mode == "GR" || mode == "gr" || mode == "RIP" || mode == "rip")
    d.emulation = mode.size() == 3 ? Emulation::Rip : Emulation::Ansi;
  else if (mode == "NG" || mode == "ng" || mode == "7E" || mode == "7e")
    d.emulation = Emulation::Ascii;
  else
    r.Fail(19, r.Shown(19) + " is not a graphics mode (GR, RIP, NG or 7E)");
  if (const auto rows = r.Number(20, 0, LONG_MAX)) d.screen_rows = *rows;
  if (r.Has(25))
    if (const auto record = r.Number(25, 0, LONG_MAX)) d.user_record = *record;
  d.handle = r.Has(35) && !r.Text(35).empty() ? r.Text(35) : d.real_name;
}

// DORINFOx.DEF: 13 lines, written for node x; the door reads up to the minutes left.
constexpr std::array<std::string_view, 13> Dorinfo_Lines = {
    "BBS name",       "sysop first name", "sysop last name", "comm port",    "baud rate",
    "reserved",       "user first name",  "user last name",  "calling from", "graphics",
    "security level", "minutes left",     "fossil"};
constexpr std::size_t Dorinfo_Needed = 12;

void Read_Dorinfo(DropFileLines& r, DropFile& d, long node) {
  d.bbs_name = r.Text(0);
  r.Com_Port(3);
  if (const auto baud = r.Leading_Number(4, 0, LONG_MAX)) d.baud_rate = *baud;
  const std::string first = r.Text(6), last = r.Text(7);
  d.real_name = last.empty() ? first : first + " " + last;
  d.handle = d.real_name;
  // 0 plain text; boards write 1 or 2 for ANSI (their readings of the others differ), 3 RIP.
  if (const auto graphics = r.Number(9, 0, 3))
    d.emulation = *graphics == 0 ? Emulation::Ascii : Emulation::Ansi;
  if (const auto level = r.Number(10, 0, LONG_MAX)) d.security_level = *level;
  if (const auto minutes = r.Saturated(11, Most_Minutes_Left)) d.time_left = Minutes(*minutes);
  d.node = node;
}

// CHAIN.TXT: 31 lines; the door reads up to the BBS name.
constexpr std::array<std::string_view, 23> Chain_Lines = {
    "user number",    "handle",      "real name",   "callsign",       "age",
    "gender",         "gold",        "last call",   "screen columns", "screen rows",
    "security level", "co-sysop",    "sysop",       "ANSI",           "at WFC",
    "seconds left",   "text folder", "data folder", "daily log",      "log",
    "baud rate",      "comm port",   "BBS name"};

void Read_Chain(DropFileLines& r, DropFile& d) {
  if (const auto number = r.Number(0, 0, LONG_MAX)) d.user_record = *number;
  d.handle = r.Text(1);
  d.real_name = r.Text(2);
  if (d.handle.empty()) d.handle = d.real_name;
  if (const auto columns = r.Number(8, 0, LONG_MAX)) d.screen_columns = *columns;
  if (const auto rows = r.Number(9, 0, LONG_MAX)) d.screen_rows = *rows;
  if (const auto level = r.Number(10, 0, LONG_MAX)) d.security_level = *level;
  if (const auto ansi = r.Number(13, 0, 1))
    d.emulation = *ansi ? Emulation::Ansi : Emulation::Ascii;
  // Some boards write the seconds with a fraction.
  if (const auto seconds = r.Saturated(15, Most_Seconds_Left, true))
    d.time_left = std::chrono::seconds(*seconds);
  // "KB" for a caller at the board's own keyboard, else the caller's rate.
  if (r.Text(20) != "KB" && r.Text(20) != "kb") {
    if (const auto baud = r.Number(20, 0, LONG_MAX)) d.baud_rate = *baud;
  }
  r.Number(21, 0, 255);
  d.bbs_name = r.Text(22);
}

// The node a DORINFOx.DEF is for, from its name: DORINFO1.DEF for node 1.
long Dorinfo_Node(const std::string& name) {
  const auto slash = name.find_last_of('/');
  const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  long node = 0;
  for (std::size_t i = 7; i < file.size() && file[i] >= '0' && file[i] <= '9'; ++i)
    node = node * 10 + (file[i] - '0');
  return node;
}

}  // namespace

DropFileResult Parse_Drop_File(std::string_view text, const std::string& name, DropFormat format) {
  DropFileResult result;
  const std::string_view kind = Format_Name(format);
  DropFile d;
  d.format = format;
  const auto read = [&](std::span<const std::string_view> lines, std::size_t needed,
                        const auto& reader) {
    DropFileLines r(text, name, kind, lines, needed);
    if (r.Complete()) reader(r);
    if (r.Failed()) result.error = r.Error();
  };
  switch (format) {
    case DropFormat::Door32:
      read(Door32_Lines, Door32_Lines.size(), [&](DropFileLines& r) { Read_Door32(r, d); });
      break;
    case DropFormat::DoorSys:
      read(Door_Sys_Lines, Door_Sys_Needed, [&](DropFileLines& r) { Read_Door_Sys(r, d); });
      break;
    case DropFormat::DorInfo:
      read(Dorinfo_Lines, Dorinfo_Needed,
           [&](DropFileLines& r) { Read_Dorinfo(r, d, Dorinfo_Node(name)); });
      break;
    case DropFormat::Chain:
      read(Chain_Lines, Chain_Lines.size(), [&](DropFileLines& r) { Read_Chain(r, d); });
      break;
  }
  if (result.error.empty()) result.file = d;
  return result;
}

}  // namespace frontend::door
