// The real program's screens drawn as the window draws them: the program's own font from the
// end of the intro, the standard one in the exit picture.
#include <gtest/gtest.h>

#include "frontend/core/raster/text_raster.h"
#include "pc/pc_keys.h"
#include "pc/rom_font.h"
#include "shell/font_tables.h"
#include "shell/program.h"
#include "support/rig.h"

namespace {

using frontend::core::TextRaster;

struct Found {
  int column = -1, row = -1;
};

Found Find(const pc::Video& video, std::uint8_t code) {
  for (int row = 0; row < pc::Video::Rows; ++row)
    for (int column = 0; column < pc::Video::Columns; ++column)
      if (video.Char_At(column, row) == code) return {column, row};
  return {};
}

// Whether the cell shows exactly `glyph` in its colours (eight columns; the ninth blank or,
// for the line-drawing codes, the eighth again).
bool Shows_Glyph(const TextRaster& r, const pc::Video& video, Found at, const pc::Glyph& glyph) {
  const std::uint8_t code = video.Char_At(at.column, at.row);
  const std::uint8_t attr = video.Attr_At(at.column, at.row);
  const std::uint32_t fore = 0xFF000000 | frontend::core::Vga_Rgb[attr & 0x0F];
  const std::uint32_t back = 0xFF000000 | frontend::core::Vga_Rgb[(attr >> 4) & 0x07];
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 9; ++x) {
      const bool on = x < 8 ? (glyph[line] >> (7 - x)) & 1
                            : frontend::core::Repeats_Eighth_Column(code) && (glyph[line] & 1);
      const auto px = r.Pixels()[static_cast<std::size_t>((at.row * 16 + line) * r.Width() +
                                                          at.column * 9 + x)];
      if (px != (on ? fore : back)) return false;
    }
  }
  return true;
}

const pc::Glyph& Custom(std::uint8_t code) {
  return shell::CustomFont[code - shell::First_Font_Code];
}

TEST(ProgramInWindow, MenuInTheProgramsOwnFontExitPictureInTheStandardOne) {
  test::Rig rig;
  pc::Machine& m = rig.machine;
  shell::Program program(m);
  TextRaster raster(true);
  rig.script
      .Then([&] {
        raster.Draw(m.video(), m.char_generator(), {});
        // The slashed zero of the version, the filled circle between the menu's hot keys,
        // a slanted capital.
        for (std::uint8_t code : {std::uint8_t{'0'}, std::uint8_t{254}, std::uint8_t{'C'}}) {
          const Found at = Find(m.video(), code);
          ASSERT_GE(at.column, 0) << int(code);
          EXPECT_NE(Custom(code), pc::Rom_Font()[code]) << int(code);
          EXPECT_TRUE(Shows_Glyph(raster, m.video(), at, Custom(code))) << int(code);
        }
      })
      .Key(pc::keys::Alt('x'));
  EXPECT_EQ(rig.Run([&] { program.Run(); }), 0);
  raster.Draw(m.video(), m.char_generator(), {});
  for (std::uint8_t code : {std::uint8_t{'A'}, std::uint8_t{'0'}, std::uint8_t{0xC4}}) {
    const Found at = Find(m.video(), code);
    ASSERT_GE(at.column, 0) << int(code);
    EXPECT_TRUE(Shows_Glyph(raster, m.video(), at, pc::Rom_Font()[code])) << int(code);
  }
}

}  // namespace
