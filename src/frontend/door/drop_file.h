// The drop file a bulletin board writes for a door: who the caller is, how they are connected,
// how much time they have left and what their terminal shows. Boards write one of four kinds,
// told apart by the file's name: DOOR32.SYS, DOOR.SYS, DORINFOx.DEF (x the node) and CHAIN.TXT.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace frontend::door {

// A drop file is a few hundred bytes; anything larger is not one, and is not read further.
inline constexpr std::size_t Most_Drop_File_Bytes = 64 * 1024;
// Minutes left beyond this (almost two years) mean no limit, and are taken as this many: a
// board may write any large number for that, and this many still adds to any clock safely.
inline constexpr long Most_Minutes_Left = 1'000'000;

enum class DropFormat { Door32, DoorSys, DorInfo, Chain };
enum class CommType { Local = 0, Serial = 1, Telnet = 2 };
enum class Emulation { Ascii = 0, Ansi = 1, Avatar = 2, Rip = 3, MaxGraphics = 4 };

// The kind of drop file a name is, in any case (DORINFO1.DEF, dorinfo12.def); none for others.
std::optional<DropFormat> Format_Of_Name(std::string_view file_name);
// The name messages give the kind: "DOOR32.SYS", "DOOR.SYS", "DORINFOx.DEF", "CHAIN.TXT".
std::string_view Format_Name(DropFormat format);

struct DropFile {
  DropFormat format = DropFormat::Door32;
  // Only a DOOR32.SYS says how the caller is connected; the others are for a caller on
  // standard input and output.
  CommType comm_type = CommType::Local;
  int comm_handle = 0;  // the socket's descriptor for a telnet caller; -1 or 0: standard I/O
  long baud_rate = 0;
  std::string bbs_name;
  long user_record = 0;
  std::string real_name;
  std::string handle;  // the caller's alias, or the real name where the file has none
  long security_level = 0;
  std::chrono::seconds time_left{0};  // at most Most_Minutes_Left minutes
  Emulation emulation = Emulation::Ansi;
  long node = 0;
  // What the file says of the caller's screen; 0 where it says nothing.
  long screen_columns = 0;
  long screen_rows = 0;
};

struct DropFileResult {
  std::optional<DropFile> file;
  std::string error;  // when there is no file: what is wrong, naming the file and the line
  std::string name;   // the file that was read, as the messages name it
};

// Reads the text of a drop file of the given kind; `name` is what the messages call it, and
// gives a DORINFOx.DEF its node. A serial caller of a DOOR32.SYS is refused, since the door only
// speaks to standard I/O or a socket.
DropFileResult Parse_Drop_File(std::string_view text, const std::string& name,
                               DropFormat format = DropFormat::Door32);

// Reads the drop file at `path`, its kind by its name. Boards on case-sensitive systems may write
// the name in either case, so a name that is not there is also looked for in any case; a folder
// is searched for each kind in any case. Only a regular file of at most Most_Drop_File_Bytes is
// read: a FIFO, a device or a folder in its place is refused without waiting on it.
DropFileResult Read_Drop_File(const std::string& path);

}  // namespace frontend::door
