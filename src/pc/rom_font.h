// The character set in the video adapter's ROM: the standard VGA 8x16 shapes of code page 437,
// which the character generator holds from power-on until a program loads its own.
#pragma once

#include <array>

#include "pc/glyph_sheet.h"

namespace pc {

const std::array<Glyph, 256>& Rom_Font();

}  // namespace pc
