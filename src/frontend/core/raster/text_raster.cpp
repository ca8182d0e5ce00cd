#include "frontend/core/raster/text_raster.h"

#include "frontend/core/raster/cursor_lines.h"

namespace frontend::core {

namespace {

constexpr std::uint32_t Opaque = 0xFF000000;

std::uint32_t Colour(int index) {
  return Opaque | Vga_Rgb[static_cast<std::size_t>(index & 0x0F)];
}

}  // namespace

TextRaster::TextRaster(bool nine_dot)
    : nine_dot_(nine_dot), pixels_(static_cast<std::size_t>(Width() * Height()), Opaque) {}

bool TextRaster::Draw(const pc::Video& video, const pc::CharGenerator& chars,
                      const Overlay& overlay) {
  const bool font_moved = !drawn_ || chars.Font_Generation() != font_generation_;
  if (drawn_ && !font_moved && video.Generation() == video_generation_ && overlay == overlay_)
    return false;
  if (font_moved) {
    for (int code = 0; code < 256; ++code)
      glyphs_[static_cast<std::size_t>(code)] = chars.Glyph_Of(static_cast<std::uint8_t>(code));
    font_generation_ = chars.Font_Generation();
  }
  video_generation_ = video.Generation();
  overlay_ = overlay;
  drawn_ = true;
  for (int row = 0; row < pc::Video::Rows; ++row) {
    for (int column = 0; column < pc::Video::Columns; ++column) {
      std::uint8_t attr = video.Attr_At(column, row);
      if (overlay.pointer_column == column && overlay.pointer_row == row) attr ^= Pointer_Xor;
      Draw_Cell(column, row, video.Char_At(column, row), attr, overlay.blink_lit);
    }
  }
  if (overlay.cursor_lit) Draw_Cursor(video);
  return true;
}

void TextRaster::Draw_Cell(int column, int row, std::uint8_t code, std::uint8_t attr,
                           bool blink_lit) {
  // With blinking on (as the BIOS leaves it), bit 7 blinks and backgrounds have 8 colours.
  const int back = (attr >> 4) & 0x07;
  const int fore = (attr & 0x80) && !blink_lit ? back : attr & 0x0F;
  const std::uint32_t fore_rgb = Colour(fore), back_rgb = Colour(back);
  const pc::Glyph& glyph = glyphs_[code];
  const bool repeat = Repeats_Eighth_Column(code);
  const int width = Cell_Width();
  for (int line = 0; line < Cell_Height; ++line) {
    std::uint32_t* out =
        &pixels_[static_cast<std::size_t>((row * Cell_Height + line) * Width() + column * width)];
    const std::uint8_t bits = glyph[static_cast<std::size_t>(line)];
    for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fore_rgb : back_rgb;
    if (nine_dot_) out[8] = repeat && (bits & 0x01) ? fore_rgb : back_rgb;
  }
}

void TextRaster::Draw_Cursor(const pc::Video& video) {
  const int column = video.Cursor_Col(), row = video.Cursor_Row();
  if (column < 0 || column >= pc::Video::Columns || row < 0 || row >= pc::Video::Rows) return;
  const auto lines = Cursor_Scan_Lines(video.Cursor_Start(), video.Cursor_End());
  if (!lines) return;
  const std::uint32_t rgb = Colour(video.Attr_At(column, row) & 0x0F);
  const int width = Cell_Width();
  for (int line = lines->first; line <= lines->last; ++line) {
    std::uint32_t* out =
        &pixels_[static_cast<std::size_t>((row * Cell_Height + line) * Width() + column * width)];
    for (int x = 0; x < width; ++x) out[x] = rgb;
  }
}

}  // namespace frontend::core
