// The two character sets the program loads: shapes for the codes 33..255 in ascending order,
// 16 rows each. Codes 0..32 have no shapes here and are never changed.
#pragma once

#include <array>

#include "pc/glyph_sheet.h"

namespace shell {

constexpr int First_Font_Code = 33;
constexpr int Font_Glyphs = 256 - First_Font_Code;
using FontTable = std::array<pc::Glyph, Font_Glyphs>;

// The standard VGA shapes of code page 437.
extern const FontTable StandardFont;
// The program's own: 49 codes redrawn, the other 174 standard.
extern const FontTable CustomFont;

}  // namespace shell
