// The editable text form of a full-screen picture and its conversions: to the 4000 bytes of a
// text page (the .BIN form ANSI-art editors read and write), back, and to C++ source.
//
// A picture source holds three layers of 25 lines each, one cell per character:
//
//   [glyphs]      the code page 437 character of each cell, in UTF-8. Code 255 is written "¤"
//                 and code 0 "␀", so that neither can be mistaken for an ordinary blank; a line
//                 may stop early, the rest of its row is code 32.
//   [foreground]  one hex digit per cell, the text colour 0-f.
//   [background]  one hex digit per cell, the high half of the attribute 0-f (8-f set the blink
//                 bit).
//
// Lines before [glyphs] that are empty or start with "#" are comments. Any page converts to a
// source and back byte for byte; a source written by To_Source reads back to the same text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pictures {

inline constexpr int Columns = 80;
inline constexpr int Rows = 25;
inline constexpr std::size_t Page_Bytes = Columns * Rows * 2;

using Page = std::array<std::uint8_t, Page_Bytes>;

// What stands in a glyph line for the two codes that would otherwise look like a blank or break
// the text.
inline constexpr char32_t Code_255_Mark = 0x00A4;  // ¤
inline constexpr char32_t Code_0_Mark = 0x2400;    // ␀

struct ReadResult {
  std::optional<Page> page;
  std::string error;  // "line N: ..." when page is empty
};

// The canonical source text of a page, with the legend at its top.
std::string To_Source(const Page& page);

// Reads a source text. Accepts CR LF line ends, a leading byte order mark, lines of the glyph
// layer shortened by an editor that drops trailing blanks, and U+00A0 for code 255.
ReadResult From_Source(std::string_view source);

// A page from the bytes of a .BIN file: exactly 4000 bytes, or 4000 bytes followed by the
// end-of-file mark and metadata record (SAUCE) that ANSI-art editors append.
ReadResult From_Bin(std::string_view bytes);

struct NamedPage {
  std::string name;  // a C++ identifier
  Page page;
};

// A C++ translation unit that defines each page as `const screen::ScreenImage <name>` inside
// `namespace_name`, including `header`.
std::string To_Cpp(const std::vector<NamedPage>& pages, std::string_view header,
                   std::string_view namespace_name);

}  // namespace pictures
