/*
 * Reads a terminal's device-attributes answer and builds the escape sequences that load and select
 * a font. The door host passes each answer through Cterm_Version and then Takes_Fonts, and sends
 * fonts only if both accept it. Nothing here keeps state, so the host must remember which font was
 * loaded and shown.
 */
#include "frontend/door/cterm_font.h"

#include <charconv>
#include <vector>

namespace frontend::door {

namespace {

// All or nothing: an empty or non-numeric part, or one too large for int, gives an empty list, so
// "1;;2" and "1;" both yield no numbers.
std::vector<int> Numbers(std::string_view s) {
  std::vector<int> numbers;
  for (;;) {
    const auto end = s.find(';');
    const std::string_view part = s.substr(0, end);
    int n = 0;
    const auto [last, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    if (part.empty() || ec != std::errc() || last != part.data() + part.size()) return {};
    numbers.push_back(n);
    if (end == std::string_view::npos) return numbers;
    s.remove_prefix(end + 1);
  }
}

}  // namespace

std::optional<CtermVersion> Cterm_Version(std::string_view answer) {
  if (!answer.starts_with('=')) return std::nullopt;
  const std::vector<int> n = Numbers(answer.substr(1));
  // "CTerm" in ASCII, then the version.
  if (n.size() < 7 || n[0] != 'C' || n[1] != 'T' || n[2] != 'e' || n[3] != 'r' || n[4] != 'm')
    return std::nullopt;
  return CtermVersion{n[5], n[6]};
}

bool Takes_Fonts(const CtermVersion& version) {
  return version.major > 1 || (version.major == 1 && version.minor >= 61);
}

std::string Font_Load(int slot, const Font& font) {
  return "\x1bPCTerm:Font:" + std::to_string(slot) + ":" + Base64(font.data(), font.size()) +
         "\x1b\\";
}

std::string Font_Select(int slot) {
  return "\x1b[0;" + std::to_string(slot) + " D";
}

std::string Base64(const std::uint8_t* data, std::size_t size) {
  constexpr std::string_view Digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four characters for each started group of three bytes: a 4096-byte font makes 1366 groups, so
  // 5464 characters, ending in "==" because the last group holds one byte.
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    const std::size_t n = size - i < 3 ? size - i : 3;
    std::uint32_t v = static_cast<std::uint32_t>(data[i]) << 16;
    if (n > 1) v |= static_cast<std::uint32_t>(data[i + 1]) << 8;
    if (n > 2) v |= data[i + 2];
    out += Digits[(v >> 18) & 63];
    out += Digits[(v >> 12) & 63];
    out += n > 1 ? Digits[(v >> 6) & 63] : '=';
    out += n > 2 ? Digits[v & 63] : '=';
  }
  return out;
}

}  // namespace frontend::door
