// Character shapes written as text: for each character a line with its code in two hex digits
// (anything after it is a note for the reader), then 16 rows of 8 cells, '.' clear and '#' set,
// top row first and the leftmost cell the most significant bit. Lines starting with '#' and blank
// lines between characters are ignored. The font files in assets/ are such sheets wrapped in a
// raw string literal, so that they are parsed while the program is compiled.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace pc {

constexpr int Glyph_Rows = 16;
using Glyph = std::array<std::uint8_t, Glyph_Rows>;

struct GlyphSheet {
  std::array<Glyph, 256> glyphs{};
  std::array<bool, 256> present{};
  int count = 0;
};

namespace glyph_sheet_detail {

constexpr int Hex_Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

constexpr std::string_view Next_Line(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace glyph_sheet_detail

// Throws std::invalid_argument on a malformed sheet; evaluated at compile time, that is a
// compile error at the throw.
constexpr GlyphSheet Parse_Glyph_Sheet(std::string_view text) {
  using namespace glyph_sheet_detail;
  GlyphSheet sheet;
  while (!text.empty()) {
    const std::string_view head = Next_Line(text);
    if (head.empty() || head.front() == '#') continue;
    const int high = Hex_Digit(head[0]);
    const int low = head.size() > 1 ? Hex_Digit(head[1]) : -1;
    if (high < 0 || low < 0 || (head.size() > 2 && head[2] != ' '))
      throw std::invalid_argument("glyph sheet: a character must start with its code in hex");
    const int code = high * 16 + low;
    if (sheet.present[code]) throw std::invalid_argument("glyph sheet: a code given twice");
    for (int r = 0; r < Glyph_Rows; ++r) {
      const std::string_view row = Next_Line(text);
      if (row.size() != 8) throw std::invalid_argument("glyph sheet: a row must have 8 cells");
      std::uint8_t bits = 0;
      for (const char cell : row) {
        if (cell != '.' && cell != '#')
          throw std::invalid_argument("glyph sheet: a cell must be '.' or '#'");
        bits = static_cast<std::uint8_t>(bits << 1 | (cell == '#' ? 1 : 0));
      }
      sheet.glyphs[code][r] = bits;
    }
    sheet.present[code] = true;
    ++sheet.count;
  }
  return sheet;
}

}  // namespace pc
