#include "shell/character_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>
#include <string>

#include "pc/rom_font.h"
#include "shell/font_tables.h"
#include "support/rig.h"

namespace {

using Kind = pc::BusEvent::Kind;

// The codes the program's own font redraws: # $ * 0-9 ? A-I K-P R-V X-Z a-f k n o r s and FEh.
std::set<int> Redrawn_Codes() {
  std::set<int> codes;
  for (const char c : std::string("#$*0123456789?ABCDEFGHIKLMNOPRSTUVXYZabcdefknors"))
    codes.insert(static_cast<unsigned char>(c));
  codes.insert(0xFE);
  return codes;
}

struct CharacterFontTest : testing::Test {
  test::Rig rig;
  pc::Machine& m = rig.machine;
  shell::CharacterFont font{m};

  pc::Glyph Shown(int code) const {
    return m.char_generator().Glyph_Of(static_cast<std::uint8_t>(code));
  }
  bool Shows_Rom(int code) const { return Shown(code) == pc::Rom_Font()[code]; }
};

TEST_F(CharacterFontTest, OneGlyphIsElevenRegisterStepsAroundItsSixteenBytesWithInterruptsOff) {
  const pc::Glyph glyph = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Mark the other half of the slot, which a glyph load must leave alone.
  m.Out_Word(0x3C4, 0x0402);
  m.Out_Word(0x3C4, 0x0704);
  m.Out_Word(0x3CE, 0x0005);
  m.Out_Word(0x3CE, 0x0006);
  for (int i = 16; i < 32; ++i)
    m.Write_Memory(0xA000, static_cast<std::uint16_t>(0x41 * 32 + i), 0x77);
  m.Clear_Bus_Record();
  font.Load_Glyph(0x41, glyph);

  std::vector<pc::BusEvent> expected = {{Kind::Interrupts_Off},
                                        {Kind::Out_Word, 0x3C4, 0, 0x0402},
                                        {Kind::Out_Word, 0x3C4, 0, 0x0704},
                                        {Kind::Out_Word, 0x3CE, 0, 0x0204},
                                        {Kind::Out_Word, 0x3CE, 0, 0x0005},
                                        {Kind::Out_Word, 0x3CE, 0, 0x0006}};
  for (int row = 0; row < 16; ++row)
    expected.push_back(
        {Kind::Memory_Write, 0xA000, static_cast<std::uint16_t>(0x41 * 32 + row), glyph[row]});
  for (const pc::BusEvent& e : std::vector<pc::BusEvent>{{Kind::Out_Word, 0x3C4, 0, 0x0302},
                                                         {Kind::Out_Word, 0x3C4, 0, 0x0304},
                                                         {Kind::Out_Word, 0x3CE, 0, 0x0004},
                                                         {Kind::Out_Word, 0x3CE, 0, 0x1005},
                                                         {Kind::Out_Word, 0x3CE, 0, 0x0E06},
                                                         {Kind::Interrupts_On}})
    expected.push_back(e);
  EXPECT_EQ(m.Bus().Events(), expected);

  EXPECT_EQ(Shown(0x41), glyph);
  EXPECT_TRUE(m.Interrupts_Enabled());
  EXPECT_FALSE(m.char_generator().Plane2_Writable());  // text mode set-up again
  // The other half of the slot is not touched (read back with plane 2 opened for reading).
  m.Out_Word(0x3CE, 0x0204);
  m.Out_Word(0x3CE, 0x0006);
  for (int i = 16; i < 32; ++i) EXPECT_EQ(m.char_generator().Read_A000(0x41 * 32 + i), 0x77);
}

TEST_F(CharacterFontTest, FontsChangeTheirOwnCodesAndNeverTheFirst33) {
  // Marks in codes 0..32 show whether a font load reaches them.
  const pc::Glyph mark = {0xAA, 0x55, 0xAA, 0x55};
  for (int code = 0; code <= 32; ++code) font.Load_Glyph(static_cast<std::uint8_t>(code), mark);
  m.Clear_Bus_Record();

  font.Select_Font("ZORBAXEN");
  // 223 glyphs in ascending order, each in its full sequence.
  std::vector<int> slots;
  int interrupts_off = 0;
  for (const pc::BusEvent& e : m.Bus().Events()) {
    if (e.kind == Kind::Memory_Write && e.offset % 32 == 0) slots.push_back(e.offset / 32);
    if (e.kind == Kind::Interrupts_Off) ++interrupts_off;
  }
  ASSERT_EQ(slots.size(), 223u);
  for (int i = 0; i < 223; ++i) EXPECT_EQ(slots[i], 33 + i);
  EXPECT_EQ(interrupts_off, 223);

  const std::set<int> redrawn = Redrawn_Codes();
  ASSERT_EQ(redrawn.size(), 49u);
  for (int code = 0; code <= 32; ++code) EXPECT_EQ(Shown(code), mark) << code;
  for (int code = 33; code < 256; ++code)
    EXPECT_EQ(Shows_Rom(code), !redrawn.count(code)) << "code " << code;

  font.Select_Font("system");
  for (int code = 33; code < 256; ++code) EXPECT_TRUE(Shows_Rom(code)) << code;
  for (int code = 0; code <= 32; ++code) EXPECT_EQ(Shown(code), mark) << code;
}

TEST_F(CharacterFontTest, NamesAreComparedInUpperCase) {
  struct Case {
    const char* name;
    enum { Standard, Custom, Nothing } loads;
  } cases[] = {
      {"system", Case::Standard},  {"SYSTEM", Case::Standard}, {"SyStEm", Case::Standard},
      {"zorbaxen", Case::Custom},  {"ZorbaXen", Case::Custom}, {"ZORBAXEN", Case::Custom},
      {"", Case::Nothing},         {"system ", Case::Nothing}, {" ZORBAXEN", Case::Nothing},
      {"standard", Case::Nothing}, {"SYSTE", Case::Nothing},   {"zorbaxen\n", Case::Nothing}};
  for (const Case& c : cases) {
    // Start from a state that every outcome changes or keeps visibly: the custom shapes.
    font.Select_Font("ZORBAXEN");
    m.Clear_Bus_Record();
    const std::uint64_t generation = m.char_generator().Font_Generation();
    font.Select_Font(c.name);
    switch (c.loads) {
      case Case::Standard:
        EXPECT_TRUE(Shows_Rom('0') && Shows_Rom('A') && Shows_Rom(0xFE)) << c.name;
        break;
      case Case::Custom:  // loaded again: the same shapes, written afresh
        EXPECT_EQ(m.Bus().Events().size(), 223u * 28) << c.name;
        EXPECT_FALSE(Shows_Rom('0')) << c.name;
        break;
      case Case::Nothing:
        EXPECT_TRUE(m.Bus().Events().empty()) << c.name;
        EXPECT_EQ(m.char_generator().Font_Generation(), generation) << c.name;
        break;
    }
  }
}

// Pixels that are set in one shape and clear in the other.
int Pixels_Apart(const pc::Glyph& a, const pc::Glyph& b) {
  int apart = 0;
  for (int row = 0; row < pc::Glyph_Rows; ++row) apart += std::popcount<unsigned>(a[row] ^ b[row]);
  return apart;
}

const pc::Glyph& Shape(const shell::FontTable& font, char c) {
  return font[static_cast<unsigned char>(c) - shell::First_Font_Code];
}

TEST(CustomFontShapesTest, EveryTwoLettersOrDigitsStandApartAsFarAsTheStandardOnesOrBySix) {
  const std::string characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const auto shape = Shape;
  for (std::size_t i = 0; i < characters.size(); ++i)
    for (std::size_t j = i + 1; j < characters.size(); ++j) {
      const char a = characters[i], b = characters[j];
      const int standard =
          Pixels_Apart(shape(shell::StandardFont, a), shape(shell::StandardFont, b));
      EXPECT_GE(Pixels_Apart(shape(shell::CustomFont, a), shape(shell::CustomFont, b)),
                std::min(standard, 6))
          << a << " and " << b << " (standard shapes " << standard << " pixels apart)";
    }
}

// The pairs that read alike at a glance in a window, however many pixels the rule above gives
// them: the zero's slash alone, or one bar moved, is not enough.
TEST(CustomFontShapesTest, ThePairsThatReadAlikeAtAGlanceStandTenPixelsApart) {
  for (const auto& [a, b] : {std::pair{'A', 'H'}, {'O', 'D'}, {'a', 'o'}, {'G', '6'}, {'O', '0'}})
    EXPECT_GE(Pixels_Apart(Shape(shell::CustomFont, a), Shape(shell::CustomFont, b)), 10)
        << a << " and " << b;
}

}  // namespace
