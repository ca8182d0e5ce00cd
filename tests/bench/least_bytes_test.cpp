// The benches' bound on the bytes of a change of screen must hold for any program: the renderer's
// own output, whatever its terminal can do, never goes under it, nor does the search's best.
// (The search is too slow for many frames of many colours; it is compared on a small change.)
#include "least_bytes.h"

#include <gtest/gtest.h>

#include <random>

#include "frontend/core/ansi/renderer.h"

namespace {

using frontend::core::Colours;
using frontend::core::Presentation;
using frontend::core::Repeat;

TEST(LeastBytes, NoRenderingOfRandomChangesGoesUnderTheBound) {
  std::mt19937 random(11);
  const Presentation presentations[] = {
      {.colours = Colours::Sixteen},
      {.colours = Colours::Indexed256, .erase_in_colour = true, .repeat = Repeat::Any},
      {.colours = Colours::TrueColour, .repeat = Repeat::Ascii},
  };
  for (const Presentation& p : presentations) {
    vt::Screen screen(80, 25);
    frontend::core::TerminalState shown;
    pc::Video::Page page{};
    for (std::size_t i = 0; i < page.size(); i += 2) page[i] = ' ', page[i + 1] = 0x07;
    for (int frame = 0; frame < 120; ++frame) {
      // A few runs of one character or of mixed ones, in one colour or many.
      for (int run = static_cast<int>(random() % 5); run >= 0; --run) {
        const int row = static_cast<int>(random() % 25), column = static_cast<int>(random() % 80);
        const int length = 1 + static_cast<int>(random() % 40);
        const auto ch = static_cast<std::uint8_t>(random() % 2 ? 'a' + random() % 3 : ' ');
        const auto attr = static_cast<std::uint8_t>(random() % 4 ? random() % 128 : 0x07);
        for (int c = column; c < std::min(80, column + length); ++c) {
          const std::size_t at = static_cast<std::size_t>(row * 80 + c) * 2;
          page[at] = random() % 3 ? ch : static_cast<std::uint8_t>('a' + random() % 26);
          page[at + 1] = random() % 5 ? attr : static_cast<std::uint8_t>(random() % 128);
        }
      }
      const frontend::core::CursorView cursor{static_cast<int>(random() % 80),
                                              static_cast<int>(random() % 25), random() % 2 == 0};
      const vt::Screen before = screen;
      const std::string out = frontend::core::Render(shown, page, cursor, p, {});
      screen.Feed(out);
      const std::size_t bound = bench::Lower_Bound(before, screen);
      ASSERT_LE(bound, out.size()) << "frame " << frame << " colours " << int(p.colours);
    }
  }
}

// What the bound counts: a character for each changed cell, but no more than a REP for a run of
// one; a byte to reach each further group; an SGR for each pen that is not there yet.
TEST(LeastBytes, TheBoundCountsCharactersRepeatsGroupsAndPens) {
  vt::Screen before(80, 25);
  vt::Screen after = before;
  after.Feed("ab\x1b[1;11H\x1b[31mcd\x1b[3;1Hxxxxxxxxxx\x1b[m");
  // a, b, c, d; the x's as one REP; three groups; the red pen; the default pen is there already.
  EXPECT_EQ(bench::Lower_Bound(before, after), 4u + 3u + 2u + 4u);
  EXPECT_LE(bench::Lower_Bound(before, after), bench::Least_Bytes(before, after));
  after.Feed("\x1b[?25l");  // the cursor hidden
  EXPECT_EQ(bench::Lower_Bound(before, after), 4u + 3u + 2u + 4u + 6u);
}

}  // namespace
