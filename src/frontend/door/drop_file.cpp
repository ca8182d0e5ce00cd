#include "frontend/door/drop_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/name_lookup.h"
#include "host/regular_file.h"
#include "text/ascii_case.h"

namespace frontend::door {

namespace {

std::string Hex_Byte(unsigned char c) {
  constexpr std::string_view Digits = "0123456789ABCDEF";
  return {'\\', 'x', Digits[c >> 4], Digits[c & 15]};
}

// The entry of `folder` called `name` in any case, by the rule the news and rules are found by.
std::optional<std::filesystem::path> Find_In(const std::filesystem::path& folder,
                                             std::string_view name) {
  if (const auto found = host::Find_Ignoring_Case(folder.string(), name)) return folder / *found;
  return std::nullopt;
}

// The drop file in `folder`: the first kind there is, in the order boards are likeliest to mean.
std::optional<std::filesystem::path> Find_Drop_File_In(const std::filesystem::path& folder) {
  for (std::string_view name : {"DOOR32.SYS", "DOOR.SYS", "DORINFO1.DEF", "CHAIN.TXT"})
    if (auto found = Find_In(folder, name)) return found;
  // Any other node's DORINFO file, the smallest name first, as a name in any case is chosen.
  std::optional<std::filesystem::path> dorinfo;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (Format_Of_Name(entry.path().filename().string()) == DropFormat::DorInfo &&
        (!dorinfo || entry.path().filename() < dorinfo->filename()))
      dorinfo = entry.path();
  return dorinfo;
}

std::filesystem::path Locate(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path given(path);
  if (fs::is_directory(given, ec)) return Find_Drop_File_In(given).value_or(given);
  if (fs::exists(given, ec)) return given;
  const fs::path folder = given.has_parent_path() ? given.parent_path() : fs::path(".");
  return Find_In(folder, given.filename().string()).value_or(given);
}

// The file's name for a message: one line, whatever bytes the name holds.
std::string Printable_Path(std::string_view path) {
  std::string out;
  for (char c : path) {
    const auto code = static_cast<unsigned char>(c);
    out += code < 0x20 || code == 0x7F ? Hex_Byte(code) : std::string(1, c);
  }
  return out;
}

std::string Not_Regular(mode_t mode) {
  const char* kind = S_ISDIR(mode)    ? "a folder"
                     : S_ISFIFO(mode) ? "a FIFO"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "something";
  return std::string("cannot read the drop file: it is ") + kind + ", not a regular file";
}

std::string Cannot_Read(int error) {
  return std::string("cannot read the drop file (") + std::strerror(error) + ")";
}

// Reads a regular file of at most Most_Drop_File_Bytes into `text`; otherwise why not. A FIFO or
// a device is never opened for reading: the name is looked at first, and the descriptor again
// once open (opened without waiting, so a FIFO swapped in between cannot hold the door).
std::optional<std::string> Read_Regular_File(const std::filesystem::path& path, std::string& text) {
  const host::OpenedFile file = host::Open_Regular_File(path.string());
  if (file.error != 0) return Cannot_Read(file.error);
  if (!file.Regular()) return Not_Regular(file.st.st_mode);
  const int fd = file.fd;
  std::optional<std::string> why;
  {
    // One byte more than allowed tells a file that is too large.
    text.resize(Most_Drop_File_Bytes + 1);
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = Cannot_Read(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    if (!why && got > Most_Drop_File_Bytes)
      why = "cannot read the drop file: it is larger than " +
            std::to_string(Most_Drop_File_Bytes / 1024) + " KiB";
  }
  ::close(fd);
  return why;
}

}  // namespace

std::optional<DropFormat> Format_Of_Name(std::string_view file_name) {
  if (text::Same_Ignoring_Case(file_name, "DOOR32.SYS")) return DropFormat::Door32;
  if (text::Same_Ignoring_Case(file_name, "DOOR.SYS")) return DropFormat::DoorSys;
  if (text::Same_Ignoring_Case(file_name, "CHAIN.TXT")) return DropFormat::Chain;
  // DORINFO, the node's number, .DEF
  constexpr std::string_view Front = "DORINFO", Back = ".DEF";
  if (file_name.size() > Front.size() + Back.size() &&
      file_name.size() <= Front.size() + Back.size() + 3 &&
      text::Same_Ignoring_Case(file_name.substr(0, Front.size()), Front) &&
      text::Same_Ignoring_Case(file_name.substr(file_name.size() - Back.size()), Back)) {
    const std::string_view node =
        file_name.substr(Front.size(), file_name.size() - Front.size() - Back.size());
    if (node.find_first_not_of("0123456789") == std::string_view::npos) return DropFormat::DorInfo;
  }
  return std::nullopt;
}

std::string_view Format_Name(DropFormat format) {
  switch (format) {
    case DropFormat::Door32:
      return "DOOR32.SYS";
    case DropFormat::DoorSys:
      return "DOOR.SYS";
    case DropFormat::DorInfo:
      return "DORINFOx.DEF";
    case DropFormat::Chain:
      return "CHAIN.TXT";
  }
  return "drop file";
}

DropFileResult Read_Drop_File(const std::string& path) {
  const std::filesystem::path found = Locate(path);
  const std::string name = Printable_Path(found.string());
  DropFileResult result;
  std::error_code ec;
  if (std::filesystem::is_directory(found, ec)) {
    result.error = name +
                   ": no drop file in this folder (DOOR32.SYS, DOOR.SYS, DORINFOx.DEF or "
                   "CHAIN.TXT)";
    return result;
  }

  std::string text;
  if (const std::optional<std::string> why = Read_Regular_File(found, text)) {
    result.error = name + ": " + *why;
    return result;
  }
  const std::optional<DropFormat> format = Format_Of_Name(found.filename().string());
  if (!format) {
    result.error = name +
                   ": the door tells a drop file by its name, and this is none of DOOR32.SYS, "
                   "DOOR.SYS, DORINFOx.DEF (x the node) and CHAIN.TXT";
    return result;
  }
  result = Parse_Drop_File(text, name, *format);
  result.name = name;
  return result;
}

}  // namespace frontend::door
