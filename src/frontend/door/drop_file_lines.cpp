/*
 * Splits a drop file's text into lines and turns single lines into checked values, for readers
 * that pick lines by zero-based index. A reader asks Complete first and then takes its fields; a
 * field that does not parse gives no value and records a message through Fail. Reading may go on
 * after that, since the first message is the one kept. The lines are views into the caller's text,
 * so that text has to outlive the object.
 */
#include "frontend/door/drop_file_lines.h"

#include <charconv>

#include "text/ascii_case.h"

namespace frontend::door {

namespace {

// CR, LF, CR LF and LF CR each end a line: boards and the editors sysops use write all four.
std::vector<std::string_view> Split_Lines(std::string_view text, std::size_t most) {
  std::vector<std::string_view> lines;
  while (!text.empty() && lines.size() < most) {
    // With no line end left, the rest of the text is the last line. A line end that closes the
    // text adds no empty line after it.
    const auto end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    std::size_t next = end + 1;
    // Only two different characters make a pair, so LF LF still counts as two line ends and the
    // blank line between them keeps its index.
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

bool All_Digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// A whole number: an optional sign and digits, however many; the sign's minus in `negative`.
std::optional<std::string_view> Digits_Of(std::string_view s, bool& negative) {
  negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (!All_Digits(s)) return std::nullopt;
  return s;
}

// The value of the digits; none when it is beyond a long.
std::optional<long> Value_Of(std::string_view digits) {
  long value = 0;
  // from_chars takes no leading plus, which is why Digits_Of strips the sign beforehand.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc()) return std::nullopt;
  return value;
}

}  // namespace

// The number of names also caps the split: a DOOR.SYS of 52 lines is kept up to its 36 named ones,
// while `needed` may be lower still.
DropFileLines::DropFileLines(std::string_view text, const std::string& file_name,
                             std::string_view kind, std::span<const std::string_view> names,
                             std::size_t needed)
    : lines_(Split_Lines(text, names.size())),
      file_name_(file_name),
      kind_(kind),
      names_(names),
      needed_(needed) {}

bool DropFileLines::Complete() {
  if (lines_.size() >= needed_) return true;
  const std::size_t n = lines_.size();
  Fail(n, "missing: the file has " + std::to_string(n) + (n == 1 ? " line" : " lines") + ", a " +
              std::string(kind_) + " has " + std::to_string(needed_));
  return false;
}

std::string DropFileLines::Text(std::size_t index) const {
  return Has(index) ? std::string(Trim(lines_[index])) : std::string();
}

// The text of a bad line as the board's log can show it: short, printable ASCII only, every
// other byte as \xNN (and the backslash doubled, so the escapes read back).
std::string DropFileLines::Shown(std::size_t index) const {
  constexpr std::size_t Most = 40;
  const std::string_view s = Has(index) ? Trim(lines_[index]) : std::string_view();
  std::string out = "\"";
  // The limit counts bytes before escaping, so the text shown can grow to four times as long.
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

std::optional<long> DropFileLines::In_Range(std::size_t index, std::string_view number, long low,
                                            long high) {
  bool negative = false;
  const std::optional<std::string_view> digits = Digits_Of(number, negative);
  if (!digits) {
    Fail(index, Shown(index) + " is not a number");
    return std::nullopt;
  }
  std::optional<long> value = Value_Of(*digits);
  // A minus sign is below any count; only a range that goes below 0 takes it.
  if (value && negative) value = low < 0 ? std::optional<long>(-*value) : std::nullopt;
  if (!value || *value < low || *value > high) {
    Fail(index, Shown(index) + " is out of range (" + std::to_string(low) + ".." +
                    std::to_string(high) + ")");
    return std::nullopt;
  }
  return value;
}

// A line the file lacks reads as empty and fails as not a number, so a reader asks Has before an
// optional line.
std::optional<long> DropFileLines::Number(std::size_t index, long low, long high) {
  return In_Range(index, Trim(Has(index) ? lines_[index] : std::string_view()), low, high);
}

// Too large a number is no error here: with a most of 1000000, both 9999999 and digits beyond a
// long give 1000000. A minus sign is still refused.
std::optional<long> DropFileLines::Saturated(std::size_t index, long most, bool fraction) {
  std::string_view s = Trim(Has(index) ? lines_[index] : std::string_view());
  if (fraction) {
    const auto point = s.find('.');
    // The fraction is cut off, not rounded: "90.7" gives 90. Anything but digits after the point
    // stays and fails below.
    if (point != std::string_view::npos &&
        (point + 1 == s.size() || All_Digits(s.substr(point + 1))))
      s = s.substr(0, point);
  }
  bool negative = false;
  const std::optional<std::string_view> digits = Digits_Of(s, negative);
  if (!digits) {
    Fail(index, Shown(index) + " is not a number");
    return std::nullopt;
  }
  if (negative) {
    Fail(index, Shown(index) + " is out of range (0 or more)");
    return std::nullopt;
  }
  const std::optional<long> value = Value_Of(*digits);
  return value && *value < most ? *value : most;
}

std::optional<long> DropFileLines::Leading_Number(std::size_t index, long low, long high) {
  const std::string_view s = Trim(Has(index) ? lines_[index] : std::string_view());
  // What follows the first space, tab or comma is ignored, so "38400 BAUD,N,8,1" gives 38400.
  return In_Range(index, s.substr(0, s.find_first_of(" \t,")), low, high);
}

std::optional<long> DropFileLines::Com_Port(std::size_t index) {
  std::string_view s = Trim(Has(index) ? lines_[index] : std::string_view());
  const bool com = s.size() >= 4 && text::Same_Ignoring_Case(s.substr(0, 3), "COM");
  if (com) s.remove_prefix(3);
  if (com && s.ends_with(':')) s.remove_suffix(1);
  // "COM1:" leaves "1", and a bare "COM:" leaves nothing and fails. Three digits at most keep the
  // value well inside a long.
  if (!com || !All_Digits(s) || s.size() > 3) {
    Fail(index, Shown(index) + " is not a serial port (COM0: for none, COM1: and up)");
    return std::nullopt;
  }
  return Value_Of(s);
}

void DropFileLines::Fail(std::size_t index, const std::string& what) {
  // Later failures often follow from the first, and a filled error_ is what marks that one as
  // taken.
  if (!error_.empty()) return;
  error_ = file_name_ + " line " + std::to_string(index + 1);
  if (index < names_.size()) error_ += " (" + std::string(names_[index]) + ")";
  error_ += ": " + what;
}

}  // namespace frontend::door
