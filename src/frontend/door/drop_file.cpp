#include "frontend/door/drop_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

namespace frontend::door {

namespace {

constexpr std::size_t Line_Count = 11;
constexpr std::array<std::string_view, Line_Count> Line_Names = {
    "comm type", "comm handle",    "baud rate",    "BBS name",  "user record", "real name",
    "handle",    "security level", "minutes left", "emulation", "node number"};

// CR, LF, CR LF and LF CR each end a line: boards and the editors sysops use write all four.
std::vector<std::string_view> Split_Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty() && lines.size() < Line_Count) {
    const auto end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    std::size_t next = end + 1;
    if (next < text.size() && (text[next] == '\r' || text[next] == '\n') && text[next] != text[end])
      ++next;
    text.remove_prefix(next);
  }
  return lines;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string Hex_Byte(unsigned char c) {
  constexpr std::string_view Digits = "0123456789ABCDEF";
  return {'\\', 'x', Digits[c >> 4], Digits[c & 15]};
}

// The text of a bad line as the board's log can show it: short, printable ASCII only, every
// other byte as \xNN (and the backslash doubled, so the escapes read back).
std::string Shown(std::string_view s) {
  constexpr std::size_t Most = 40;
  std::string out = "\"";
  for (char c : s.substr(0, Most)) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '\\')
      out += "\\\\";
    else
      out += code >= 0x20 && code < 0x7F ? std::string(1, c) : Hex_Byte(code);
  }
  if (s.size() > Most) out += "...";
  return out + "\"";
}

// A line that is a whole number: an optional sign and digits, however many.
struct Digits {
  bool negative = false;
  std::string_view digits;
};

std::optional<Digits> As_Digits(std::string_view s) {
  Digits d;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    d.negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  d.digits = s;
  return d;
}

// The value of the digits; nothing when it is beyond a long.
std::optional<long> Value_Of(const Digits& d) {
  long value = 0;
  const auto [end, ec] = std::from_chars(d.digits.data(), d.digits.data() + d.digits.size(), value);
  if (ec != std::errc()) return std::nullopt;
  return value;
}

class Reader {
 public:
  Reader(std::string_view text, const std::string& name) : lines_(Split_Lines(text)), name_(name) {}

  bool Complete() {
    if (lines_.size() == Line_Count) return true;
    const std::size_t n = lines_.size();
    Fail(n, "missing: the file has " + std::to_string(n) + (n == 1 ? " line" : " lines") +
                ", a drop file has 11");
    return false;
  }

  std::string Text(std::size_t index) const { return std::string(Trim(lines_[index])); }

  // A whole number from `low` (0 or more) to `high`; a sign of minus is below any of them.
  std::optional<long> Number(std::size_t index, long low, long high) {
    const std::optional<Digits> d = Whole_Number(index);
    if (!d) return std::nullopt;
    const std::optional<long> value = d->negative ? std::nullopt : Value_Of(*d);
    if (!value || *value < low || *value > high) {
      Fail(index, Shown(Trim(lines_[index])) + " is out of range (" + std::to_string(low) + ".." +
                      std::to_string(high) + ")");
      return std::nullopt;
    }
    return value;
  }

  // A whole number of 0 or more, taken as `most` when it is larger, however large it is.
  std::optional<long> Saturated(std::size_t index, long most) {
    const std::optional<Digits> d = Whole_Number(index);
    if (!d) return std::nullopt;
    if (d->negative) {
      Fail(index, Shown(Trim(lines_[index])) + " is out of range (0 or more)");
      return std::nullopt;
    }
    const std::optional<long> value = Value_Of(*d);
    return value && *value < most ? *value : most;
  }

  void Fail(std::size_t index, const std::string& what) {
    if (!error_.empty()) return;
    error_ = name_ + " line " + std::to_string(index + 1) + " (" + std::string(Line_Names[index]) +
             "): " + what;
  }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  std::optional<Digits> Whole_Number(std::size_t index) {
    const std::string_view s = Trim(lines_[index]);
    std::optional<Digits> d = As_Digits(s);
    if (!d) Fail(index, Shown(s) + " is not a number");
    return d;
  }

  std::vector<std::string_view> lines_;
  std::string name_;
  std::string error_;
};

bool Same_Ignoring_Case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// The entry of `folder` called `name` in any case.
std::optional<std::filesystem::path> Find_In(const std::filesystem::path& folder,
                                             std::string_view name) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (Same_Ignoring_Case(entry.path().filename().string(), name)) return entry.path();
  }
  return std::nullopt;
}

std::filesystem::path Locate(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path given(path);
  if (fs::is_directory(given, ec)) return Find_In(given, "DOOR32.SYS").value_or(given);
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
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Cannot_Read(errno);
  if (!S_ISREG(st.st_mode)) return Not_Regular(st.st_mode);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Cannot_Read(errno);
  std::optional<std::string> why;
  if (::fstat(fd, &st) != 0) {
    why = Cannot_Read(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = Not_Regular(st.st_mode);
  } else {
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

DropFileResult Parse_Drop_File(std::string_view text, const std::string& name) {
  DropFileResult result;
  Reader r(text, name);
  if (!r.Complete()) {
    result.error = r.Error();
    return result;
  }
  DropFile d;
  if (const auto comm = r.Number(0, 0, 2)) {
    d.comm_type = static_cast<CommType>(*comm);
    if (d.comm_type == CommType::Serial)
      r.Fail(0,
             "1 is a serial port, which this door cannot use; give 0 (standard input and "
             "output) or 2 (a telnet socket)");
  }
  if (const auto handle = r.Number(1, 0, INT_MAX)) d.comm_handle = static_cast<int>(*handle);
  if (const auto baud = r.Number(2, 0, LONG_MAX)) d.baud_rate = *baud;
  d.bbs_name = r.Text(3);
  if (const auto record = r.Number(4, 0, LONG_MAX)) d.user_record = *record;
  d.real_name = r.Text(5);
  d.handle = r.Text(6);
  if (const auto level = r.Number(7, 0, LONG_MAX)) d.security_level = *level;
  if (const auto minutes = r.Saturated(8, Most_Minutes_Left)) d.minutes_left = *minutes;
  if (const auto emulation = r.Number(9, 0, 4)) d.emulation = static_cast<Emulation>(*emulation);
  if (const auto node = r.Number(10, 0, LONG_MAX)) d.node = *node;
  if (r.Failed()) {
    result.error = r.Error();
    return result;
  }
  result.file = d;
  return result;
}

DropFileResult Read_Drop_File(const std::string& path) {
  const std::filesystem::path found = Locate(path);
  const std::string name = Printable_Path(found.string());
  DropFileResult result;
  std::error_code ec;
  if (std::filesystem::is_directory(found, ec)) {
    result.error = name + ": no DOOR32.SYS in this folder";
    return result;
  }
  std::string text;
  if (const std::optional<std::string> why = Read_Regular_File(found, text)) {
    result.error = name + ": " + *why;
    return result;
  }
  result = Parse_Drop_File(text, name);
  result.name = name;
  return result;
}

}  // namespace frontend::door
