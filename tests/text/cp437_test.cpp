/*
 * Checks that code page 437 and Unicode map onto each other both ways, and what conversion does
 * with text that has no code.
 */
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Cp437, EveryCodeHasItsOwnGlyphAndComesBack) {
  std::set<char32_t> glyphs(text::Cp437_Unicode.begin(), text::Cp437_Unicode.end());
  // A set drops duplicates, so 256 entries mean that no two codes share a glyph.
  EXPECT_EQ(glyphs.size(), 256u);
  for (int code = 1; code < 256; ++code) {
    const auto back = text::To_Cp437(text::Cp437_Unicode[code]);
    ASSERT_TRUE(back) << code;
    EXPECT_EQ(*back, code);
  }
  EXPECT_FALSE(text::To_Cp437(U'\x1b'));  // a raw control character is not a glyph
  EXPECT_FALSE(text::To_Cp437(U'€'));
}

TEST(Cp437, LiteralsAndUtf8) {
  EXPECT_EQ("│►■·α"_cp437, "\xB3\x10\xFE\xFA\xE0");
  EXPECT_EQ(text::Cp437_To_Utf8("\x01\xC4\xFF"), "☺─\u00A0");
  std::string s = "ä─";
  std::size_t i = 0;
  EXPECT_EQ(text::Decode_Utf8(s, i), U'ä');
  EXPECT_EQ(text::Decode_Utf8(s, i), U'─');
  EXPECT_EQ(i, s.size());
  std::string broken = "\xE2\x94";
  i = 0;
  EXPECT_EQ(text::Decode_Utf8(broken, i), U'\uFFFD');
  EXPECT_EQ(text::Utf8_To_Cp437("/home/zäp/ZipZ-cod.vkc"), "/home/z\x84p/ZipZ-cod.vkc");
  // One '?' each for the euro sign, the raw escape and the cut-off sequence, then one for each
  // glyph of codes 1, 27 and 127. The literal is split because the 'a' would otherwise be read as
  // part of the hex escape.
  EXPECT_EQ(text::Utf8_To_Cp437("€\x1b\xE2\x94"
                                "a☺←⌂"),
            "???a???");
}

}  // namespace
