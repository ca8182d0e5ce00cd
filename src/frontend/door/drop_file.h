// The drop file a bulletin board writes for a door: DOOR32.SYS, eleven lines that say how the
// caller is connected, who the caller is and how much time is left.
#pragma once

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

enum class CommType { Local = 0, Serial = 1, Telnet = 2 };
enum class Emulation { Ascii = 0, Ansi = 1, Avatar = 2, Rip = 3, MaxGraphics = 4 };

struct DropFile {
  CommType comm_type = CommType::Local;
  int comm_handle = 0;  // the socket's descriptor for a telnet caller
  long baud_rate = 0;
  std::string bbs_name;
  long user_record = 0;
  std::string real_name;
  std::string handle;
  long security_level = 0;
  long minutes_left = 0;
  Emulation emulation = Emulation::Ansi;
  long node = 0;
};

struct DropFileResult {
  std::optional<DropFile> file;
  std::string error;  // when there is no file: what is wrong, naming the file and the line
  std::string name;   // the file that was read, as the messages name it
};

// Reads the text of a drop file; `name` is what the messages call it. A serial caller is refused,
// since the door only speaks to standard I/O or a socket.
DropFileResult Parse_Drop_File(std::string_view text, const std::string& name);

// Reads the drop file at `path`. Boards on case-sensitive systems may write the name in either
// case, so a name that is not there is also looked for in any case; a folder is searched for
// DOOR32.SYS in any case. Only a regular file of at most Most_Drop_File_Bytes is read: a FIFO, a
// device or a folder in its place is refused without waiting on it.
DropFileResult Read_Drop_File(const std::string& path);

}  // namespace frontend::door
