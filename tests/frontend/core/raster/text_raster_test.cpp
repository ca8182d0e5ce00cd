#include "frontend/core/raster/text_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "frontend/core/raster/cursor_lines.h"
#include "pc/rom_font.h"
#include "support/rig.h"

namespace {

using frontend::core::Cursor_Scan_Lines;
using frontend::core::Overlay;
using frontend::core::ScanLines;
using frontend::core::TextRaster;
using frontend::core::Vga_Rgb;

std::uint32_t Rgb(int colour) {
  return 0xFF000000 | Vga_Rgb[static_cast<std::size_t>(colour)];
}

std::uint32_t Pixel(const TextRaster& r, int x, int y) {
  return r.Pixels()[static_cast<std::size_t>(y * r.Width() + x)];
}

// The cell's pixels as the glyph and colours say, ninth column by the VGA's rule.
void Expect_Cell(const TextRaster& r, int column, int row, const pc::Glyph& glyph, int fore,
                 int back, bool ninth_repeats) {
  const int w = r.Cell_Width();
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < w; ++x) {
      const int bit = x < 8 ? (glyph[line] >> (7 - x)) & 1 : ninth_repeats ? glyph[line] & 1 : 0;
      ASSERT_EQ(Pixel(r, column * w + x, row * 16 + line), Rgb(bit ? fore : back))
          << "cell " << column << "," << row << " line " << line << " x " << x;
    }
  }
}

// A glyph written the way a program loads one: plane 2 opened at A000h, 16 bytes, put back.
void Load_Glyph(pc::Machine& m, std::uint8_t code, const pc::Glyph& glyph) {
  m.Out_Word(0x3C4, 0x0402);
  m.Out_Word(0x3C4, 0x0704);
  m.Out_Word(0x3CE, 0x0204);
  m.Out_Word(0x3CE, 0x0005);
  m.Out_Word(0x3CE, 0x0006);
  for (int i = 0; i < 16; ++i)
    m.Write_Memory(0xA000, static_cast<std::uint16_t>(code * 32 + i), glyph[i]);
  m.Out_Word(0x3C4, 0x0302);
  m.Out_Word(0x3C4, 0x0304);
  m.Out_Word(0x3CE, 0x0004);
  m.Out_Word(0x3CE, 0x1005);
  m.Out_Word(0x3CE, 0x0E06);
}

TEST(TextRaster, CellsFromTheLoadedGlyphsWithTheNinthColumnRule) {
  test::Rig rig;
  pc::Video& video = rig.machine.video();
  video.Set_Cursor_Type(0x20, 0);  // no cursor in the way
  video.Put_Cell(0, 0, 0x41, 0x1E);
  video.Put_Cell(1, 0, 0xC4, 0x1E);
  video.Put_Cell(79, 24, 0xDB, 0x4F);
  video.Put_Cell(5, 3, 0xB0, 0x07);  // just outside the repeating range
  for (bool nine : {true, false}) {
    TextRaster raster(nine);
    EXPECT_EQ(raster.Width(), nine ? 720 : 640);
    EXPECT_EQ(raster.Height(), 400);
    ASSERT_TRUE(raster.Draw(video, rig.machine.char_generator(), {}));
    const auto& rom = pc::Rom_Font();
    Expect_Cell(raster, 0, 0, rom[0x41], 14, 1, false);
    Expect_Cell(raster, 1, 0, rom[0xC4], 14, 1, true);
    Expect_Cell(raster, 79, 24, rom[0xDB], 15, 4, true);
    Expect_Cell(raster, 5, 3, rom[0xB0], 7, 0, false);
    EXPECT_FALSE(raster.Draw(video, rig.machine.char_generator(), {}));  // nothing changed
  }

  // A glyph the program loads shows at once, in every cell of that code.
  TextRaster raster(true);
  raster.Draw(video, rig.machine.char_generator(), {});
  const pc::Glyph slashed = {0x00, 0x00, 0x7C, 0xC6, 0xCE, 0xCE, 0xD6, 0xD6,
                             0xE6, 0xE6, 0xC6, 0x7C, 0x00, 0x00, 0x00, 0xFF};
  Load_Glyph(rig.machine, 0x41, slashed);
  Load_Glyph(rig.machine, 0xC4, slashed);
  ASSERT_TRUE(raster.Draw(video, rig.machine.char_generator(), {}));
  Expect_Cell(raster, 0, 0, slashed, 14, 1, false);
  Expect_Cell(raster, 1, 0, slashed, 14, 1, true);
}

TEST(TextRaster, CursorPointerAndBlink) {
  test::Rig rig;
  pc::Video& video = rig.machine.video();
  video.Put_Cell(3, 2, 'x', 0x4E);
  video.Set_Cursor_Position(3, 2);
  video.Set_Cursor_Type(5, 6);  // the program's own two-line cursor
  TextRaster nine(true);
  nine.Draw(video, rig.machine.char_generator(), {});
  for (int line : {12, 13, 14, 15})  // the cursor covers the ninth column too
    EXPECT_EQ(Pixel(nine, 3 * 9 + 8, 2 * 16 + line), Rgb(line == 13 || line == 14 ? 14 : 4));
  TextRaster raster(false);
  raster.Draw(video, rig.machine.char_generator(), {});
  pc::Glyph with_cursor = pc::Rom_Font()['x'];
  with_cursor[13] = with_cursor[14] = 0xFF;
  Expect_Cell(raster, 3, 2, with_cursor, 14, 4, false);
  // The cursor's dark phase, and no cursor when bit 5 hides it.
  Overlay dark;
  dark.cursor_lit = false;
  raster.Draw(video, rig.machine.char_generator(), dark);
  Expect_Cell(raster, 3, 2, pc::Rom_Font()['x'], 14, 4, false);
  video.Set_Cursor_Type(0x26, 7);
  raster.Draw(video, rig.machine.char_generator(), {});
  Expect_Cell(raster, 3, 2, pc::Rom_Font()['x'], 14, 4, false);

  // The mouse's text pointer inverts the cell's colours; blinking characters blink.
  video.Put_Cell(10, 10, 'A', 0x9F);
  Overlay pointer;
  pointer.pointer_column = 3;
  pointer.pointer_row = 2;
  pointer.blink_lit = false;
  raster.Draw(video, rig.machine.char_generator(), pointer);
  Expect_Cell(raster, 3, 2, pc::Rom_Font()['x'], 14 ^ 7, 4 ^ 7, false);
  Expect_Cell(raster, 10, 10, pc::Glyph{}, 1, 1, false);
  pointer.blink_lit = true;
  raster.Draw(video, rig.machine.char_generator(), pointer);
  Expect_Cell(raster, 10, 10, pc::Rom_Font()['A'], 15, 1, false);
}

// The picture kept up to date change by change is the picture drawn anew each time, and the rows
// said to have changed are those whose pixels did.
TEST(TextRaster, DrawnAgainOnlyWhereItChanged) {
  for (bool nine : {true, false}) {
    test::Rig rig;
    pc::Video& video = rig.machine.video();
    pc::Machine& m = rig.machine;
    video.Put_Cell(3, 2, 'x', 0x4E);
    video.Put_Cell(10, 10, 'A', 0x9F);
    video.Set_Cursor_Position(3, 2);
    video.Set_Cursor_Type(5, 6);
    Overlay overlay;
    struct Step {
      const char* what;
      std::function<void()> change;
      bool every_row;  // the font changed: every row is drawn again
    };
    const pc::Glyph slashed = {0x00, 0x00, 0x7C, 0xC6, 0xCE, 0xCE, 0xD6, 0xD6,
                               0xE6, 0xE6, 0xC6, 0x7C, 0x00, 0x00, 0x00, 0xFF};
    const Step steps[] = {
        {"a cell's character", [&] { video.Put_Cell(40, 20, 'B', 0x1E); }, false},
        {"the same cell written again", [&] { video.Put_Cell(40, 20, 'B', 0x1E); }, false},
        {"a cell's colours", [&] { video.Put_Cell(40, 20, 'B', 0x2E); }, false},
        {"the cursor moved", [&] { video.Set_Cursor_Position(5, 7); }, false},
        {"the cursor's cell's colour", [&] { video.Put_Cell(5, 7, ' ', 0x0C); }, false},
        {"the cursor's cell's character", [&] { video.Put_Cell(5, 7, 'y', 0x0C); }, false},
        {"the cursor's dark phase", [&] { overlay.cursor_lit = false; }, false},
        {"the cursor lit", [&] { overlay.cursor_lit = true; }, false},
        {"the cursor's shape", [&] { video.Set_Cursor_Type(0, 7); }, false},
        {"the cursor hidden", [&] { video.Set_Cursor_Type(0x20, 0); }, false},
        {"the pointer shown",
         [&] {
           overlay.pointer_column = 10;
           overlay.pointer_row = 10;
         },
         false},
        {"the pointer moved", [&] { overlay.pointer_row = 11; }, false},
        {"the blink's dark phase", [&] { overlay.blink_lit = false; }, false},
        {"a glyph loaded", [&] { Load_Glyph(m, 'B', slashed); }, true},
        {"two rows at once",
         [&] {
           video.Put_Cell(0, 0, 0xC4, 0x70);
           video.Put_Cell(79, 24, 0xDB, 0x4F);
         },
         false},
    };
    TextRaster kept(nine);
    kept.Draw(video, m.char_generator(), overlay);
    EXPECT_EQ(kept.Changed_Rows(), (1u << 25) - 1) << "the first picture is drawn whole";
    for (const Step& step : steps) {
      const std::vector<std::uint32_t> before = kept.Pixels();
      step.change();
      kept.Draw(video, m.char_generator(), overlay);
      TextRaster anew(nine);
      anew.Draw(video, m.char_generator(), overlay);
      ASSERT_EQ(kept.Pixels(), anew.Pixels()) << step.what << (nine ? ", 9 dots" : ", 8 dots");
      std::uint32_t differ = 0;
      const std::size_t band = static_cast<std::size_t>(kept.Width()) * 16;
      for (std::size_t row = 0; row < 25; ++row)
        if (!std::equal(before.begin() + row * band, before.begin() + (row + 1) * band,
                        kept.Pixels().begin() + row * band))
          differ |= 1u << row;
      EXPECT_EQ(kept.Changed_Rows(), step.every_row ? (1u << 25) - 1 : differ) << step.what;
    }
  }
}

TEST(CursorScanLines, CgaShapesStretchedToTheSixteenLineCell) {
  struct Case {
    std::uint8_t start, end;
    std::optional<ScanLines> lines;
  };
  const Case cases[] = {
      {5, 6, ScanLines{13, 14}},  // the program's cursor: two lines at the bottom
      {6, 7, ScanLines{13, 14}},  // the BIOS underline
      {7, 7, ScanLines{14, 14}},   {0, 7, ScanLines{0, 15}},  // a block
      {4, 7, ScanLines{8, 15}},                               // starts low: the lower half
      {0, 2, ScanLines{0, 2}},                                // near the top it stays
      {13, 14, ScanLines{13, 14}},                            // already in the VGA's terms
      {0x26, 7, std::nullopt},                                // bit 5: hidden
      {0x20, 0, std::nullopt},     {7, 6, std::nullopt},      // start below the end
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cursor_Scan_Lines(c.start, c.end), c.lines) << int(c.start) << "," << int(c.end);
}

}  // namespace
