/*
 * Turns the font text included here into glyphs at compile time; Rom_Font lends out that one
 * constant table by reference.
 */
#include "pc/rom_font.h"

namespace pc {
namespace {

constexpr std::string_view Rom_Font_Text =
#include "../../assets/fonts/StandardFont.font"
    ;

constexpr GlyphSheet Rom_Sheet = Parse_Glyph_Sheet(Rom_Font_Text);
static_assert(Rom_Sheet.count == 256, "the ROM font has a shape for every code");

}  // namespace

const std::array<Glyph, 256>& Rom_Font() {
  return Rom_Sheet.glyphs;
}

}  // namespace pc
