#include "frontend/door/drop_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace frontend::door {

namespace {

constexpr std::size_t Line_Count = 11;
constexpr std::array<std::string_view, Line_Count> Line_Names = {
    "comm type", "comm handle",    "baud rate",    "BBS name",  "user record", "real name",
    "handle",    "security level", "minutes left", "emulation", "node number"};

std::vector<std::string_view> Split_Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty() && lines.size() < Line_Count) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The text of a bad line as a message can show it: short, and without control characters.
std::string Shown(std::string_view s) {
  std::string out = "\"";
  for (char c : s.substr(0, 40)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  if (s.size() > 40) out += "...";
  return out + "\"";
}

class Reader {
 public:
  Reader(std::string_view text, const std::string& name) : lines_(Split_Lines(text)), name_(name) {}

  bool Complete() {
    if (lines_.size() == Line_Count) return true;
    Fail(lines_.size(),
         "missing: the file has " + std::to_string(lines_.size()) + " lines, a drop file has 11");
    return false;
  }

  std::string Text(std::size_t index) const { return std::string(Trim(lines_[index])); }

  // A whole number from `low` to `high`.
  std::optional<long> Number(std::size_t index, long low, long high) {
    const std::string_view s = Trim(lines_[index]);
    long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || s.front() == '-' || ec != std::errc() || end != s.data() + s.size()) {
      Fail(index, Shown(s) + " is not a number");
      return std::nullopt;
    }
    if (value < low || value > high) {
      Fail(index, std::to_string(value) + " is not one of " + std::to_string(low) + ".." +
                      std::to_string(high));
      return std::nullopt;
    }
    return value;
  }

  void Fail(std::size_t index, const std::string& what) {
    if (!error_.empty()) return;
    error_ = name_ + " line " + std::to_string(index + 1) + " (" + std::string(Line_Names[index]) +
             "): " + what;
  }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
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
  // Far more than a day means no limit to the board; a number this size still fits a duration.
  if (const auto minutes = r.Number(8, 0, 1000L * 1000 * 1000)) d.minutes_left = *minutes;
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
  std::error_code ec;
  if (std::filesystem::is_directory(found, ec)) {
    DropFileResult result;
    result.error = found.string() + ": no DOOR32.SYS in this folder";
    return result;
  }
  errno = 0;
  std::ifstream in(found, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    DropFileResult result;
    const int why = errno ? errno : EIO;
    result.error = found.string() + ": cannot read the drop file (" + std::strerror(why) + ")";
    return result;
  }
  DropFileResult result = Parse_Drop_File(text.str(), found.string());
  result.path = found.string();
  return result;
}

}  // namespace frontend::door
