// The text page as a VGA draws it in 80x25 text mode: 16-line cells, 9 pixels wide (the ninth
// column blank except for the line-drawing codes C0h-DFh, which repeat their eighth) or 8 wide,
// the glyphs from the character generator, the 16-colour palette with attribute bit 7 as blink,
// the cursor on its scan lines in the cell's foreground colour, and the mouse driver's text
// pointer (the cell's colours inverted). Pure: the picture is a pixel array the window shows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/char_generator.h"
#include "pc/video.h"

namespace frontend::core {

// The VGA palette, as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> Vga_Rgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Whether a code repeats its eighth pixel column into the ninth (the box-drawing range).
constexpr bool Repeats_Eighth_Column(std::uint8_t code) {
  return code >= 0xC0 && code <= 0xDF;
}

// What changes with time or the mouse rather than with the page.
struct Overlay {
  bool cursor_lit = true;             // the cursor's blink phase
  bool blink_lit = true;              // the blinking characters' phase
  std::optional<int> pointer_column;  // the text pointer's cell, when the driver shows it
  int pointer_row = 0;
  bool operator==(const Overlay&) const = default;
};

class TextRaster {
 public:
  static constexpr int Cell_Height = 16;
  // The mouse driver's default text pointer: the attribute XORed with this.
  static constexpr std::uint8_t Pointer_Xor = 0x77;

  explicit TextRaster(bool nine_dot);

  int Cell_Width() const { return nine_dot_ ? 9 : 8; }
  int Width() const { return Cell_Width() * pc::Video::Columns; }
  int Height() const { return Cell_Height * pc::Video::Rows; }
  // 0xAARRGGBB, row by row.
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

  // Brings the picture up to date when anything it shows changed since the last call; returns
  // whether it did. Only the cells that look different are drawn again.
  bool Draw(const pc::Video& video, const pc::CharGenerator& chars, const Overlay& overlay);
  // The rows of cells whose pixels the last Draw changed, one bit each (bit 0: the top row).
  std::uint32_t Changed_Rows() const { return changed_rows_; }

 private:
  // What a cell was last drawn with: its code and its two colours, after the pointer and blink.
  struct CellLook {
    std::uint8_t code = 0;
    std::uint8_t fore = 0;
    std::uint8_t back = 0;
    bool operator==(const CellLook&) const = default;
  };
  // Where the cursor was last drawn, on which scan lines and in which colour.
  struct CursorLook {
    int column = 0;
    int row = 0;
    int first = 0;
    int last = 0;
    std::uint8_t colour = 0;
    bool operator==(const CursorLook&) const = default;
  };
  static CellLook Look_Of(std::uint8_t code, std::uint8_t attr, bool blink_lit);
  static std::optional<CursorLook> Cursor_Of(const pc::Video& video, bool lit);
  void Draw_Cell(int column, int row, const CellLook& look);
  void Draw_Cursor(const CursorLook& cursor);

  bool nine_dot_;
  std::vector<std::uint32_t> pixels_;
  std::array<pc::Glyph, 256> glyphs_{};
  std::vector<CellLook> cells_;  // as each cell was last drawn
  std::optional<CursorLook> cursor_;
  std::uint32_t changed_rows_ = 0;
  bool drawn_ = false;
  std::uint64_t video_generation_ = 0;
  std::uint64_t font_generation_ = 0;
  Overlay overlay_;
};

}  // namespace frontend::core
