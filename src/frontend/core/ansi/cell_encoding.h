// What one cell costs on the wire: its character's bytes and the SGR that sets its colours.
// Colour conversion lives here and nowhere else.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/core/ansi/presentation.h"

namespace frontend::core {

// The bytes that show a code page 437 character: UTF-8 of its glyph (0..31 and 127 as their
// symbols, 0 as a blank, 255 as a no-break space), or the raw code for a CP437 terminal, where
// the control codes are shown by look-alike printable characters instead.
std::string_view Glyph_Bytes(std::uint8_t ch, Charset charset);

// A character that shows nothing but its background.
constexpr bool Is_Blank(std::uint8_t ch) {
  return ch == ' ' || ch == 0 || ch == 255;
}

// The VGA palette, as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> Vga_Palette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The colours of the 256-colour palette from 16 on: a 6x6x6 cube of these levels, then 24 greys
// from 8 in steps of 10.
inline constexpr std::array<int, 6> Cube_Levels = {0, 95, 135, 175, 215, 255};
constexpr std::uint32_t Indexed_Colour(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  const int i = index - 16;
  return static_cast<std::uint32_t>(Cube_Levels[i / 36] << 16 | Cube_Levels[i / 6 % 6] << 8 |
                                    Cube_Levels[i % 6]);
}

// The entry from 16 on nearest to each VGA colour (least squared distance).
constexpr std::array<std::uint8_t, 16> Nearest_Indexed_Colours() {
  std::array<std::uint8_t, 16> nearest{};
  for (std::size_t v = 0; v < 16; ++v) {
    long best = -1;
    for (int index = 16; index < 256; ++index) {
      long distance = 0;
      for (int shift : {16, 8, 0}) {
        const long d = static_cast<long>((Vga_Palette[v] >> shift) & 0xFF) -
                       static_cast<long>((Indexed_Colour(index) >> shift) & 0xFF);
        distance += d * d;
      }
      if (best < 0 || distance < best) {
        best = distance;
        nearest[v] = static_cast<std::uint8_t>(index);
      }
    }
  }
  return nearest;
}
inline constexpr std::array<std::uint8_t, 16> Vga_Indexed = Nearest_Indexed_Colours();

// The terminal's pen: the attribute its SGR state shows, or none when not known.
inline constexpr int Unknown_Pen = -1;

// Appends the SGR that takes the pen to `attr`, and returns the new pen. For a blank cell the
// foreground may stay as it is.
int Append_Sgr(std::string& out, int pen, std::uint8_t attr, bool blank, Colours colours);

}  // namespace frontend::core
