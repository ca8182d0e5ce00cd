/*
 * Builds both character sets at compile time from glyph sheets included as string literals. Each
 * sheet is parsed, then Table copies its shapes into an array that starts at code 33, so the
 * program does no parsing when it runs.
 */
#include "shell/font_tables.h"

namespace shell {
namespace {

constexpr std::string_view Standard_Text =
#include "../../assets/fonts/StandardFont.font"
    ;
constexpr std::string_view Custom_Text =
#include "../../assets/fonts/CustomFont.font"
    ;

constexpr pc::GlyphSheet Standard_Sheet = pc::Parse_Glyph_Sheet(Standard_Text);
constexpr pc::GlyphSheet Custom_Sheet = pc::Parse_Glyph_Sheet(Custom_Text);
static_assert(Custom_Sheet.count == 49, "the program redraws 49 codes");

constexpr bool Custom_Codes_Have_Tables() {
  for (int code = 0; code < First_Font_Code; ++code)
    if (Custom_Sheet.present[code]) return false;
  return true;
}
// Table skips codes below 33, so a shape drawn for one would be lost unnoticed; this stops the
// build instead.
static_assert(Custom_Codes_Have_Tables(), "codes 0..32 are never redrawn");

constexpr FontTable Table(const pc::GlyphSheet& own) {
  FontTable table{};
  // Code 65 lands at index 32. A code the sheet leaves out takes its standard shape.
  for (int code = First_Font_Code; code < 256; ++code)
    table[code - First_Font_Code] =
        own.present[code] ? own.glyphs[code] : Standard_Sheet.glyphs[code];
  return table;
}

}  // namespace

constinit const FontTable StandardFont = Table(Standard_Sheet);
constinit const FontTable CustomFont = Table(Custom_Sheet);

}  // namespace shell
