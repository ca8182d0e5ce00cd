/*
 * Keeps a pixel picture of the text page and repaints as little of it as it can. Draw compares the
 * page's and font's generation counters and the overlay with those of its last drawing, and stops
 * there when all agree. Otherwise it reduces each cell to a code and two colours and repaints
 * those that differ from what was last drawn. The cursor is painted last, over its finished cell,
 * so it is erased by repainting the cell beneath it.
 */
#include "frontend/core/raster/text_raster.h"

#include "frontend/core/raster/cursor_lines.h"

namespace frontend::core {

namespace {

constexpr std::uint32_t Opaque = 0xFF000000;

std::uint32_t Colour(int index) {
  return Opaque | Vga_Rgb[static_cast<std::size_t>(index & 0x0F)];
}

}  // namespace

// Width() reads nine_dot_, so that member has to stay declared before pixels_.
TextRaster::TextRaster(bool nine_dot)
    : nine_dot_(nine_dot),
      pixels_(static_cast<std::size_t>(Width() * Height()), Opaque),
      cells_(static_cast<std::size_t>(pc::Video::Columns * pc::Video::Rows)) {}

TextRaster::CellLook TextRaster::Look_Of(std::uint8_t code, std::uint8_t attr, bool blink_lit) {
  // With blinking on (as the BIOS leaves it), bit 7 blinks and backgrounds have 8 colours.
  const auto back = static_cast<std::uint8_t>((attr >> 4) & 0x07);
  // Unlit blinking text takes its background colour: attribute 9Eh has background 1 and foreground
  // 0Eh, and in the dark phase both are 1.
  const auto fore = (attr & 0x80) && !blink_lit ? back : static_cast<std::uint8_t>(attr & 0x0F);
  return {code, fore, back};
}

std::optional<TextRaster::CursorLook> TextRaster::Cursor_Of(const pc::Video& video, bool lit) {
  const int column = video.Cursor_Col(), row = video.Cursor_Row();
  // A position off the page counts as no cursor, which keeps the attribute read below and the
  // later pixel writes inside the page.
  if (!lit || column < 0 || column >= pc::Video::Columns || row < 0 || row >= pc::Video::Rows)
    return std::nullopt;
  const auto lines = Cursor_Scan_Lines(video.Cursor_Start(), video.Cursor_End());
  if (!lines) return std::nullopt;
  return CursorLook{column, row, lines->first, lines->last,
                    static_cast<std::uint8_t>(video.Attr_At(column, row) & 0x0F)};
}

bool TextRaster::Draw(const pc::Video& video, const pc::CharGenerator& chars,
                      const Overlay& overlay) {
  changed_rows_ = 0;
  // A new font can alter a cell's pixels while its code and colours stay equal, so it forces every
  // cell to be drawn.
  const bool font_moved = !drawn_ || chars.Font_Generation() != font_generation_;
  if (drawn_ && !font_moved && video.Generation() == video_generation_ && overlay == overlay_)
    return false;
  if (font_moved) {
    for (int code = 0; code < 256; ++code)
      glyphs_[static_cast<std::size_t>(code)] = chars.Glyph_Of(static_cast<std::uint8_t>(code));
    font_generation_ = chars.Font_Generation();
  }
  const bool all = font_moved;
  video_generation_ = video.Generation();
  overlay_ = overlay;
  drawn_ = true;
  const std::optional<CursorLook> cursor = Cursor_Of(video, overlay.cursor_lit);
  // The cell the cursor was drawn on is drawn again when the cursor moved or went.
  const bool cursor_moved = cursor != cursor_;
  bool cursor_cell_drawn = false;
  for (int row = 0; row < pc::Video::Rows; ++row) {
    for (int column = 0; column < pc::Video::Columns; ++column) {
      std::uint8_t attr = video.Attr_At(column, row);
      if (overlay.pointer_column == column && overlay.pointer_row == row) attr ^= Pointer_Xor;
      const CellLook look = Look_Of(video.Char_At(column, row), attr, overlay.blink_lit);
      CellLook& drawn = cells_[static_cast<std::size_t>(row * pc::Video::Columns + column)];
      // The cursor is no part of a cell's look: an unchanged cell would compare equal and keep the
      // old cursor's pixels.
      const bool under_old_cursor =
          cursor_moved && cursor_ && cursor_->column == column && cursor_->row == row;
      if (!all && look == drawn && !under_old_cursor) continue;
      drawn = look;
      Draw_Cell(column, row, look);
      changed_rows_ |= 1u << row;
      if (cursor && cursor->column == column && cursor->row == row) cursor_cell_drawn = true;
    }
  }
  // A cursor that stayed put still has to be painted again when its cell was redrawn, since that
  // wiped it.
  if (cursor && (cursor_moved || cursor_cell_drawn || all)) {
    Draw_Cursor(*cursor);
    changed_rows_ |= 1u << cursor->row;
  }
  cursor_ = cursor;
  return true;
}

void TextRaster::Draw_Cell(int column, int row, const CellLook& look) {
  const std::uint32_t fore_rgb = Colour(look.fore), back_rgb = Colour(look.back);
  const pc::Glyph& glyph = glyphs_[look.code];
  const bool repeat = Repeats_Eighth_Column(look.code);
  const int width = Cell_Width();
  for (int line = 0; line < Cell_Height; ++line) {
    std::uint32_t* out =
        &pixels_[static_cast<std::size_t>((row * Cell_Height + line) * Width() + column * width)];
    const std::uint8_t bits = glyph[static_cast<std::size_t>(line)];
    for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fore_rgb : back_rgb;
    // Bit 0 is the eighth column; copying it lets horizontal box lines meet the next cell without
    // a gap.
    if (nine_dot_) out[8] = repeat && (bits & 0x01) ? fore_rgb : back_rgb;
  }
}

void TextRaster::Draw_Cursor(const CursorLook& cursor) {
  const std::uint32_t rgb = Colour(cursor.colour);
  const int width = Cell_Width();
  for (int line = cursor.first; line <= cursor.last; ++line) {
    std::uint32_t* out = &pixels_[static_cast<std::size_t>(
        (cursor.row * Cell_Height + line) * Width() + cursor.column * width)];
    // Covers the full cell width, the ninth column included, whatever the character.
    for (int x = 0; x < width; ++x) out[x] = rgb;
  }
}

}  // namespace frontend::core
