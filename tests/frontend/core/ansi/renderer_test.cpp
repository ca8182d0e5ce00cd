#include "frontend/core/ansi/renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <set>

#include "frontend/core/ansi/cell_encoding.h"
#include "frontend/vt_cells.h"
#include "frontend/vt_model.h"
#include "text/cp437.h"

namespace {

using frontend::core::Charset;
using frontend::core::Colours;
using frontend::core::CursorView;
using frontend::core::Layout;
using frontend::core::Presentation;
using frontend::core::Render;
using frontend::core::TerminalState;
using Page = pc::Video::Page;

constexpr int Columns = pc::Video::Columns;
constexpr int Rows = pc::Video::Rows;

std::size_t At(int column, int row) {
  return static_cast<std::size_t>(row * Columns + column) * 2;
}

Page Filled(std::uint8_t ch, std::uint8_t attr) {
  Page page{};
  for (std::size_t i = 0; i < page.size(); i += 2) page[i] = ch, page[i + 1] = attr;
  return page;
}

using test::Ansi;

// The 256-colour palette as xterm defines it from 16 on: a cube of 0, 95, 135, 175, 215 and 255,
// then greys from 8 in steps of 10.
std::array<int, 3> Xterm_Colour(int index) {
  if (index >= 232) return {8 + 10 * (index - 232), 8 + 10 * (index - 232), 8 + 10 * (index - 232)};
  const auto level = [](int i) { return i == 0 ? 0 : 55 + 40 * i; };
  const int i = index - 16;
  return {level(i / 36), level(i / 6 % 6), level(i % 6)};
}

// Whether a colour the terminal model shows is the one for a BIOS colour number: the terminal's
// own 16 in ANSI order, the VGA palette exactly, or an entry of the 256 beyond the terminal's own
// 16 within 10 of the VGA's in each of red, green and blue.
bool Shows_Colour(int shown, int bios, Colours colours) {
  const std::uint32_t rgb = frontend::core::Vga_Palette[bios];
  const std::array<int, 3> vga = {int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)};
  if (colours == Colours::TrueColour) return shown == vt::Rgb(vga[0], vga[1], vga[2]);
  if (colours == Colours::Indexed256) {
    if (shown < 16 || shown > 255) return false;
    const std::array<int, 3> entry = Xterm_Colour(shown);
    for (int k = 0; k < 3; ++k)
      if (std::abs(entry[k] - vga[k]) > 10) return false;
    return true;
  }
  return shown == (bios >= 8 ? 8 + Ansi(bios - 8) : Ansi(bios));
}

// Every cell of the page shows in the model as its glyph in its colours.
void Expect_Shows(const vt::Screen& screen, const Page& page, Layout layout, Colours colours) {
  int wrong = 0;
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      const std::uint8_t ch = page[At(column, row)], attr = page[At(column, row) + 1];
      const vt::Cell& cell = screen.At(layout.origin.column + column, layout.origin.row + row);
      const char32_t glyph = ch == 0 ? U' ' : text::Cp437_Unicode[ch];
      const bool blank = frontend::core::Is_Blank(ch);
      const bool ok = cell.ch == glyph && Shows_Colour(cell.pen.back, (attr >> 4) & 7, colours) &&
                      (blank || Shows_Colour(cell.pen.fore, attr & 0x0F, colours)) &&
                      cell.pen.blink == ((attr & 0x80) != 0) && !cell.pen.bold && !cell.pen.reverse;
      if (!ok && ++wrong <= 5)
        ADD_FAILURE() << "cell " << column + 1 << "," << row + 1 << " char " << int(ch) << " attr "
                      << int(attr) << " shows U+" << std::hex << int(cell.ch) << " fore "
                      << cell.pen.fore << " back " << cell.pen.back;
    }
  }
}

// Each byte below 32 is part of an escape sequence or a cursor move (CR, LF, BS).
void Expect_No_Stray_Controls(std::string_view out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (b == 0x1B) {
      ++i;
      if (i < out.size() && out[i] == '[') {
        ++i;
        while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
      }
      continue;
    }
    EXPECT_TRUE(b >= 0x20 || b == '\r' || b == '\n' || b == '\b')
        << "byte " << int(b) << " at " << i;
    EXPECT_NE(b, 0x7F) << "at " << i;
  }
}

TEST(TerminalRenderer, EveryCodeShowsItsGlyphAndNoneIsAControl) {
  Page page = Filled(' ', 0x07);
  for (int c = 0; c < 256; ++c)
    page[static_cast<std::size_t>(c) * 2] = static_cast<std::uint8_t>(c);
  for (Charset charset : {Charset::Utf8, Charset::Cp437}) {
    TerminalState shown;
    const Presentation p{.charset = charset};
    const std::string out = Render(shown, page, CursorView{}, p, Layout{});
    Expect_No_Stray_Controls(out);
    if (charset == Charset::Utf8) {
      vt::Screen screen(80, 25);
      screen.Feed(out);
      Expect_Shows(screen, page, Layout{}, Colours::Sixteen);
      EXPECT_TRUE(screen.Unknown().empty());
      EXPECT_EQ(screen.At(15, 3).ch, U'\u00A0');  // 255, a no-break space
    } else {
      // Raw code page 437: high codes go as they are, the controls as printable look-alikes.
      EXPECT_NE(out.find("\x80\x81\x82"), std::string::npos);
      EXPECT_NE(out.find("\xfe\xff"), std::string::npos);
    }
  }
}

TEST(TerminalRenderer, ColoursAreTheSixteenOrTheVgaPalette) {
  Page page = Filled('x', 0x07);
  for (int a = 0; a < 256; ++a) page[At(a % 80, a / 80) + 1] = static_cast<std::uint8_t>(a);
  for (Colours colours : {Colours::Sixteen, Colours::Indexed256, Colours::TrueColour}) {
    TerminalState shown;
    vt::Screen screen(80, 25);
    screen.Feed(Render(shown, page, CursorView{}, Presentation{.colours = colours}, Layout{}));
    Expect_Shows(screen, page, Layout{}, colours);
  }
  // BIOS numbers swap red and blue against ANSI ones; bright foregrounds use 90..97.
  TerminalState shown;
  const std::string out = Render(shown, Filled('x', 0x1E), CursorView{}, Presentation{}, Layout{});
  EXPECT_TRUE(out.starts_with("\x1b[H\x1b[0;93;44mxxx")) << out;
  TerminalState shown24;
  const std::string out24 = Render(shown24, Filled('x', 0x36), CursorView{},
                                   Presentation{.colours = Colours::TrueColour}, Layout{});
  EXPECT_TRUE(out24.starts_with("\x1b[H\x1b[0;38;2;170;85;0;48;2;0;170;170mx")) << out24;
  // Light grey and white, and the two cyans, stay apart in 256 colours.
  TerminalState shown256;
  const std::string out256 = Render(shown256, Filled('x', 0x3B), CursorView{},
                                    Presentation{.colours = Colours::Indexed256}, Layout{});
  EXPECT_TRUE(out256.starts_with("\x1b[H\x1b[0;38;5;87;48;5;37mx")) << out256;
  std::set<int> entries;
  for (int bios = 0; bios < 16; ++bios) entries.insert(frontend::core::Vga_Indexed[bios]);
  EXPECT_EQ(entries.size(), 16u);
}

TEST(TerminalRenderer, RandomChangesAlwaysLeaveTheTerminalShowingThePage) {
  std::mt19937 random(7);
  for (Layout layout : {Layout{}, Layout{100, 30, {10, 2}}}) {
    for (Colours colours : {Colours::Sixteen, Colours::Indexed256, Colours::TrueColour}) {
      vt::Screen screen(layout.columns, layout.rows);
      TerminalState shown;
      Page page = Filled(' ', 0x07);
      for (int frame = 0; frame < 300; ++frame) {
        const int runs = static_cast<int>(random() % 6);
        for (int r = 0; r < runs; ++r) {
          const int row = static_cast<int>(random() % Rows),
                    column = static_cast<int>(random() % Columns);
          const int length = static_cast<int>(random() % 30);
          const auto attr = static_cast<std::uint8_t>(random() % 3 ? random() % 128 : 0x07);
          for (int c = column; c < std::min(Columns, column + length); ++c) {
            page[At(c, row)] = static_cast<std::uint8_t>(random() % 3 ? random() % 256 : ' ');
            if (random() % 4) page[At(c, row) + 1] = attr;
          }
        }
        CursorView cursor{static_cast<int>(random() % Columns), static_cast<int>(random() % Rows),
                          random() % 2 == 0, random() % 2 == 0};
        const std::string out =
            Render(shown, page, cursor, Presentation{.colours = colours}, layout);
        screen.Feed(out);
        if (cursor.visible) {
          ASSERT_EQ(screen.Cursor_Column(), layout.origin.column + cursor.column);
          ASSERT_EQ(screen.Cursor_Row(), layout.origin.row + cursor.row);
        }
        ASSERT_EQ(screen.Cursor_Visible(), cursor.visible);
      }
      Expect_Shows(screen, page, layout, colours);
      EXPECT_EQ(screen.Scrolled(), 0);
      EXPECT_TRUE(screen.Unknown().empty());
    }
  }
}

// The capability sets a terminal can have: erasing in colour, and what it repeats.
struct Capabilities {
  bool erase;
  frontend::core::Repeat repeat;
};
constexpr Capabilities Capability_Sets[] = {
    {false, frontend::core::Repeat::None},  {true, frontend::core::Repeat::None},
    {false, frontend::core::Repeat::Ascii}, {false, frontend::core::Repeat::Any},
    {true, frontend::core::Repeat::Ascii},  {true, frontend::core::Repeat::Any}};

// The final bytes of the CSI sequences in the output, each with the byte before its ESC.
std::vector<std::pair<char, unsigned char>> Csi_Finals(std::string_view out) {
  std::vector<std::pair<char, unsigned char>> finals;
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] != '\x1b' || out[i + 1] != '[') continue;
    const unsigned char before = i > 0 ? static_cast<unsigned char>(out[i - 1]) : 0;
    std::size_t k = i + 2;
    while (k < out.size() && !(out[k] >= 0x40 && out[k] <= 0x7E)) ++k;
    if (k < out.size()) finals.emplace_back(out[k], before);
    i = k;
  }
  return finals;
}

// The sequences a capability set lacks never come out, and REP follows a character it may
// repeat. Returns the finals seen.
std::string Expect_Only_Capable_Sequences(std::string_view out, Capabilities caps,
                                          bool fills_terminal) {
  std::string seen;
  for (const auto& [final, before] : Csi_Finals(out)) {
    seen += final;
    if (final == 'X' || final == 'K') {
      EXPECT_TRUE(caps.erase) << "erasing sent";
    } else if (final == 'J') {
      EXPECT_TRUE(caps.erase && fills_terminal) << "ED sent";
    } else if (final == 'b') {
      EXPECT_NE(caps.repeat, frontend::core::Repeat::None) << "REP sent";
      if (caps.repeat == frontend::core::Repeat::Ascii) {
        EXPECT_TRUE(before >= 0x20 && before < 0x7F) << "REP after byte " << int(before);
      }
    }
  }
  return seen;
}

TEST(TerminalRenderer, ErasingAndRepeatingShowExactlyThePageWithEachCapabilitySet) {
  // Runs of one character, blank stretches in one background (some blinking, some to the end of
  // the row, some NUL or no-break space), and now and then a new screen in one background.
  constexpr std::uint8_t Repeated[] = {'x', 250, 196, ' ', 0, 255, 176};
  for (const Capabilities caps : Capability_Sets) {
    for (Layout layout : {Layout{}, Layout{100, 30, {10, 2}}, Layout{80, 25, {0, 0}}}) {
      const bool fills = layout.columns == Columns && layout.rows == Rows;
      std::mt19937 random(11);
      vt::Screen screen(layout.columns, layout.rows);
      TerminalState shown;
      Page page = Filled(' ', 0x07);
      const Presentation p{.erase_in_colour = caps.erase, .repeat = caps.repeat};
      std::string finals;
      for (int frame = 0; frame < 250; ++frame) {
        if (frame % 60 == 59) page = Filled(' ', static_cast<std::uint8_t>((random() % 8) << 4));
        const int runs = static_cast<int>(random() % 7);
        for (int r = 0; r < runs; ++r) {
          const int row = static_cast<int>(random() % Rows),
                    column = static_cast<int>(random() % Columns);
          const int kind = static_cast<int>(random() % 4);
          const int length = kind == 3 ? Columns - column : static_cast<int>(random() % 40);
          auto attr = static_cast<std::uint8_t>(random() % 128);
          if (kind >= 2 && random() % 5 == 0) attr |= 0x80;
          const std::uint8_t ch = kind == 1   ? Repeated[random() % std::size(Repeated)]
                                  : kind >= 2 ? (random() % 4 ? ' ' : 0)
                                              : 0;
          for (int c = column; c < std::min(Columns, column + length); ++c) {
            page[At(c, row)] = kind == 0 ? static_cast<std::uint8_t>(random() % 256) : ch;
            page[At(c, row) + 1] = kind == 0 && random() % 3 == 0 ? 0x07 : attr;
          }
        }
        const CursorView cursor{static_cast<int>(random() % Columns),
                                static_cast<int>(random() % Rows), random() % 2 == 0, true};
        const std::string out = Render(shown, page, cursor, p, layout);
        screen.Feed(out);
        finals += Expect_Only_Capable_Sequences(out, caps, fills);
        if (cursor.visible) {
          ASSERT_EQ(screen.Cursor_Column(), layout.origin.column + cursor.column);
          ASSERT_EQ(screen.Cursor_Row(), layout.origin.row + cursor.row);
        }
        if (frame % 25 == 0) Expect_Shows(screen, page, layout, Colours::Sixteen);
        ASSERT_FALSE(HasFailure()) << "frame " << frame;
      }
      Expect_Shows(screen, page, layout, Colours::Sixteen);
      // The margins around a page that does not fill the terminal stay as they were.
      for (int row = 0; row < layout.rows; ++row) {
        for (int column = 0; column < layout.columns; ++column) {
          if (column < layout.origin.column || column >= layout.origin.column + Columns ||
              row < layout.origin.row || row >= layout.origin.row + Rows) {
            ASSERT_EQ(screen.At(column, row), vt::Cell{}) << column << "," << row;
          }
        }
      }
      EXPECT_TRUE(screen.Unknown().empty()) << screen.Unknown().front();
      EXPECT_EQ(screen.Scrolled(), 0);
      // Each shortcut the set has was taken somewhere.
      const auto used = [&](char final) { return finals.find(final) != std::string::npos; };
      EXPECT_EQ(used('X'), caps.erase);
      EXPECT_EQ(used('K'), caps.erase && layout.origin.column + Columns == layout.columns);
      EXPECT_EQ(used('J'), caps.erase && fills);
      EXPECT_EQ(used('b'), caps.repeat != frontend::core::Repeat::None);
    }
  }
}

TEST(TerminalRenderer, RowsOfOneCharacterAndBlanksCostLessWhereTheTerminalCan) {
  using frontend::core::Repeat;
  // A row of 60 middle dots, then blanks on blue to the end of the row.
  TerminalState start;
  const Page before = Filled(' ', 0x07);
  Render(start, before, CursorView{}, Presentation{}, Layout{});
  Page page = before;
  for (int c = 0; c < 60; ++c) page[At(c, 3)] = 250;
  for (int c = 60; c < Columns; ++c) page[At(c, 3) + 1] = 0x17;
  const auto draw = [&](Presentation p, Layout layout = Layout{}) {
    TerminalState shown = start;
    return Render(shown, page, CursorView{}, p, layout);
  };
  const std::string plain = draw(Presentation{});
  EXPECT_EQ(
      plain, "\x1b[4H" +
                 [] {
                   std::string dots;
                   for (int i = 0; i < 60; ++i) dots += "\u00B7";
                   return dots;
                 }() +
                 "\x1b[44m" + std::string(20, ' '));
  // REP for the dots, EL for the blue end.
  EXPECT_EQ(draw(Presentation{.erase_in_colour = true, .repeat = Repeat::Any}),
            "\x1b[4H\u00B7\x1b[59b\x1b[44m\x1b[K");
  // A terminal that repeats ASCII only gets the dots printed.
  EXPECT_EQ(draw(Presentation{.erase_in_colour = true, .repeat = Repeat::Ascii}),
            plain.substr(0, plain.size() - 20) + "\x1b[K");
  // In a wider terminal EL would paint the margin: ECH erases just the page's cells.
  TerminalState wide;
  Render(wide, before, CursorView{}, Presentation{}, Layout{100, 25, {10, 0}});
  const std::string out =
      Render(wide, page, CursorView{}, Presentation{.erase_in_colour = true, .repeat = Repeat::Any},
             Layout{100, 25, {10, 0}});
  EXPECT_TRUE(out.ends_with("\u00B7\x1b[59b\x1b[44m\x1b[20X")) << out;
  // A short stretch is printed, not erased: two blanks cost less than ECH and a move.
  Page small = before;
  small[At(5, 8) + 1] = 0x17;
  small[At(6, 8) + 1] = 0x17;
  small[At(7, 8)] = 'z';
  TerminalState shown = start;
  EXPECT_EQ(Render(shown, small, CursorView{}, Presentation{.erase_in_colour = true}, Layout{}),
            "\x1b[9;6H\x1b[44m  \x1b[40mz");
}

TEST(TerminalRenderer, ANewScreenMayBeClearedInItsCommonestBackgroundFirst) {
  Page page = Filled(' ', 0x17);
  page[At(40, 12)] = 'A';
  const Presentation erasing{.erase_in_colour = true};
  TerminalState shown;
  const std::string out = Render(shown, page, CursorView{}, erasing, Layout{});
  EXPECT_LT(out.size(), 40u) << out;
  vt::Screen screen(80, 25);
  screen.Feed(out);
  Expect_Shows(screen, page, Layout{}, Colours::Sixteen);
  // Without erasing, every cell is printed.
  TerminalState plain;
  EXPECT_GT(Render(plain, page, CursorView{}, Presentation{}, Layout{}).size(), 2000u);
}

TEST(TerminalRenderer, SendsOnlyWhatChanged) {
  const Presentation p;
  TerminalState shown;
  Page page = Filled(' ', 0x07);
  const CursorView cursor{10, 5, true, true};
  Render(shown, page, cursor, p, Layout{});
  EXPECT_EQ(Render(shown, page, cursor, p, Layout{}), "");  // nothing changed, nothing sent

  // A character typed at the cursor, which then moves on: the character alone.
  page[At(10, 5)] = 'x';
  EXPECT_EQ(Render(shown, page, CursorView{11, 5, true, true}, p, Layout{}), "x");
  page[At(11, 5)] = 'y';
  EXPECT_EQ(Render(shown, page, CursorView{12, 5, true, true}, p, Layout{}), "y");

  // Two cells near each other: the one between is written again rather than moved over.
  page[At(20, 7)] = 'a';
  page[At(22, 7)] = 'b';
  EXPECT_EQ(Render(shown, page, CursorView{12, 5, false, true}, p, Layout{}),
            "\n\n\x1b[8Ca b\x1b[?25l");

  // A blank's foreground does not matter, so it costs no colour change.
  page[At(30, 9)] = 'c';
  page[At(31, 9)] = ' ';
  page[At(31, 9) + 1] = 0x0E;
  page[At(32, 9)] = 'd';
  EXPECT_EQ(Render(shown, page, CursorView{12, 5, false, true}, p, Layout{}), "\n\n\x1b[7Cc d");
}

TEST(TerminalRenderer, ABlankBetweenChangesIsWrittenAgainOnlyWhenThePenBlinksAsItDoes) {
  // Characters on both sides of an unchanged blank; the pen differs from the blank's only in
  // blinking, which shows even on a blank.
  for (const auto& [blank, pen] : {std::pair{0x07, 0x87}, {0x87, 0x07}, {0x17, 0x97}}) {
    vt::Screen screen(Columns, Rows);
    TerminalState shown;
    Page page = Filled(' ', static_cast<std::uint8_t>(blank));
    const CursorView cursor{0, 0, false, true};
    screen.Feed(Render(shown, page, cursor, Presentation{}, Layout{}));
    for (int column : {40, 42}) {
      page[At(column, 11)] = 'e';
      page[At(column, 11) + 1] = static_cast<std::uint8_t>(pen);
    }
    screen.Feed(Render(shown, page, cursor, Presentation{}, Layout{}));
    SCOPED_TRACE(testing::Message() << "blank " << blank << " pen " << pen);
    Expect_Shows(screen, page, Layout{}, Colours::Sixteen);
  }
}

TEST(TerminalRenderer, TheCursorTakesThePagesShapeAndPlace) {
  pc::Video video;
  video.Set_Cursor_Position(4, 2);
  const auto shape = [&](std::uint8_t start, std::uint8_t end) {
    video.Set_Cursor_Type(start, end);
    return frontend::core::Cursor_Of(video);
  };
  EXPECT_EQ(shape(6, 7), (CursorView{4, 2, true, true}));
  EXPECT_EQ(shape(5, 6), (CursorView{4, 2, true, true}));
  EXPECT_EQ(shape(0, 7), (CursorView{4, 2, true, false}));
  EXPECT_EQ(shape(7, 7), (CursorView{4, 2, true, true}));  // one scan line still shows
  EXPECT_EQ(shape(0x20, 7).visible, false);                // bit 5 hides it
  EXPECT_EQ(shape(0x26, 7).visible, false);
  EXPECT_EQ(shape(7, 6).visible, false);  // starting below its end, a VGA shows none

  const Page page = Filled(' ', 0x07);
  for (auto [cursor, style] :
       {std::pair{CursorView{4, 2, true, true}, 3}, std::pair{CursorView{4, 2, true, false}, 1}}) {
    TerminalState shown;
    vt::Screen screen(100, 30);
    screen.Feed(Render(shown, page, cursor, Presentation{}, Layout{100, 30, {10, 2}}));
    EXPECT_EQ(screen.Cursor_Style(), style);
    EXPECT_TRUE(screen.Cursor_Visible());
    EXPECT_EQ(screen.Cursor_Column(), 14);
    EXPECT_EQ(screen.Cursor_Row(), 4);
  }
  // The Linux console sets its cursor its own way.
  TerminalState shown;
  const std::string out =
      Render(shown, page, CursorView{0, 0, true, true},
             Presentation{.cursor_shapes = frontend::core::CursorShapes::LinuxConsole}, Layout{});
  EXPECT_NE(out.find("\x1b[?2c"), std::string::npos);
}

TEST(TerminalRenderer, ExitPictureStandsAboveThePrompt) {
  Page page = Filled(' ', 0x07);
  for (int row = 0; row < 13; ++row)
    for (int column = 0; column < Columns; ++column)
      page[At(column, row)] = static_cast<std::uint8_t>('A' + row),
                      page[At(column, row) + 1] = 0x1F;
  const CursorView cursor{0, 14, true, true};
  struct Case {
    int columns, rows, start_row;
  };
  for (const Case c : {Case{80, 25, 0}, Case{100, 30, 3}, Case{80, 25, 20}, Case{60, 25, 0}}) {
    vt::Screen screen(c.columns, c.rows);
    screen.Feed("\x1b[" + std::to_string(c.start_row + 1) + ";1H$ vkcappgen\r\n");
    screen.Feed(frontend::core::Render_Exit_Picture(page, cursor, Presentation{}, c.columns));
    // The rows come out from the start of the line, scrolling as a shell's output would.
    const int top = std::min(c.start_row + 1, c.rows - 15);
    for (int row = 0; row < 13; ++row) {
      const std::string expected(static_cast<std::size_t>(std::min(80, c.columns)),
                                 static_cast<char>('A' + row));
      EXPECT_EQ(screen.Row_Text(top + row).substr(0, expected.size()), expected)
          << c.columns << "x" << c.rows;
      EXPECT_EQ(screen.At(0, top + row).pen.back, 4);
    }
    EXPECT_EQ(screen.Cursor_Row(), top + 14);
    EXPECT_EQ(screen.Cursor_Column(), 0);
    EXPECT_EQ(screen.Current_Pen(), vt::Pen{});  // the prompt gets plain colours
    if (c.columns == 60) {
      EXPECT_EQ(screen.Row_Text(top + 1).substr(0, 60), std::string(60, 'B'));
    }
  }
}

// A program that ends with its cursor hidden (a fatal stop, say) has no place for the prompt on
// its picture: what is written next starts on a line below it, so it cannot garble the picture.
TEST(TerminalRenderer, WithTheCursorHiddenTheExitPictureLeavesTheNextLineFree) {
  Page page = Filled(' ', 0x07);
  for (int column = 0; column < Columns; ++column) {
    page[At(column, 0)] = 'T';
    page[At(column, 11)] = 'M';
    page[At(column, 24)] = 'S';
  }
  for (const CursorView cursor : {CursorView{0, 0, false, true}, CursorView{30, 11, false, true}}) {
    vt::Screen screen(80, 25);
    screen.Feed(frontend::core::Render_Exit_Picture(page, cursor, Presentation{}, 80));
    screen.Feed("Pop-up window error");
    EXPECT_EQ(screen.Row_Text(23), std::string(80, 'S'));
    EXPECT_EQ(screen.Row_Text(10), std::string(80, 'M'));
    EXPECT_EQ(screen.Row_Text(24).substr(0, 20), "Pop-up window error ");
  }
}

TEST(TerminalRenderer, TooSmallNoticeFitsTheTerminal) {
  for (auto [columns, rows] : {std::pair{79, 25}, std::pair{40, 10}, std::pair{20, 3}}) {
    vt::Screen screen(columns, rows);
    screen.Feed(frontend::core::Render_Too_Small(columns, rows));
    std::string all;
    for (int r = 0; r < rows; ++r) all += screen.Row_Text(r);
    EXPECT_NE(all.find("80x25"), std::string::npos) << columns << "x" << rows;
    EXPECT_FALSE(screen.Cursor_Visible());
    EXPECT_EQ(screen.Scrolled(), 0);
  }
}

}  // namespace
