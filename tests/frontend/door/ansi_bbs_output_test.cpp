// The page as an ANSI-BBS terminal is sent it: code page 437 bytes, eight colours with bold for
// the bright foregrounds, only the sequences such terminals know, and the same picture on a
// terminal that defers the wrap and one that wraps at once.
#include <gtest/gtest.h>

#include <random>

#include "frontend/core/ansi/cell_encoding.h"
#include "frontend/core/ansi/renderer.h"
#include "frontend/door/door_host.h"
#include "frontend/door/door_wire.h"
#include "frontend/dos_console_model.h"
#include "frontend/vt_cells.h"
#include "frontend/vt_model.h"
#include "text/cp437.h"

namespace {

namespace core = frontend::core;
using Page = pc::Video::Page;

std::size_t At(int column, int row) {
  return static_cast<std::size_t>(row * pc::Video::Columns + column) * 2;
}

using test::Ansi;

TEST(AnsiBbsOutput, PenChangesUseBoldForBrightAndResetToDropIt) {
  struct Case {
    int pen;
    std::uint8_t attr;
    bool blank;
    std::string_view sgr;
  };
  constexpr int Unknown = core::Unknown_Pen;
  const Case cases[] = {
      {Unknown, 0x07, false, "\x1b[0;37;40m"},
      {Unknown, 0x1F, false, "\x1b[0;1;37;44m"},
      {Unknown, 0x4E, false, "\x1b[0;1;33;41m"},  // yellow on red: BIOS red and blue swap
      {0x07, 0x0F, false, "\x1b[1m"},
      {0x07, 0x0B, false, "\x1b[1;36m"},
      {0x0F, 0x0E, false, "\x1b[33m"},
      {0x0F, 0x07, false, "\x1b[0;37;40m"},  // no SGR 22 on these terminals
      {0x0F, 0x17, true, "\x1b[44m"},        // a blank keeps the bright pen
      {0x07, 0x30, true, "\x1b[46m"},
      {0x07, 0x87, false, "\x1b[5m"},
      {0x87, 0x07, false, "\x1b[0;37;40m"},
      {0x1F, 0x1F, false, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    const int pen = core::Append_Sgr(out, c.pen, c.attr, c.blank, core::Colours::EightBold);
    EXPECT_EQ(out, c.sgr) << c.pen << " to " << int(c.attr);
    EXPECT_EQ(pen & 0xF0, c.attr & 0xF0);
    if (!c.blank) {
      EXPECT_EQ(pen, c.attr);
    }
  }
}

TEST(AnsiBbsOutput, RandomFramesShowThePageWithOnlyAnsiBbsSequences) {
  const core::Presentation bbs = frontend::door::Ansi_Bbs_Presentation();
  std::mt19937 random(11);
  vt::Screen screen(80, 25);
  dos::Console console;  // the strict reader: the last column wraps at once
  core::TerminalState shown;
  Page page{};
  for (std::size_t i = 0; i < page.size(); i += 2) page[i] = ' ', page[i + 1] = 0x07;
  for (int frame = 0; frame < 200; ++frame) {
    const int runs = frame == 0 ? 400 : static_cast<int>(random() % 5);
    for (int r = 0; r < runs; ++r) {
      const int row = static_cast<int>(random() % 25), column = static_cast<int>(random() % 80);
      const int length = 1 + static_cast<int>(random() % 12);
      const auto attr = static_cast<std::uint8_t>(random() % 128);
      for (int c = column; c < std::min(80, column + length); ++c) {
        page[At(c, row)] = static_cast<std::uint8_t>(random() % 256);
        page[At(c, row) + 1] = attr;
      }
    }
    core::CursorView cursor{static_cast<int>(random() % 80), static_cast<int>(random() % 25),
                            random() % 2 == 0, true};
    const std::string out = core::Render(shown, page, cursor, bbs, core::Layout{});
    const std::string problem = test::Not_Ansi_Bbs(out);
    ASSERT_EQ(problem, "") << "frame " << frame;
    screen.Feed(test::Cp437_To_Utf8(out));
    console.Feed(out);
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        const std::uint8_t ch = page[At(column, row)], attr = page[At(column, row) + 1];
        const vt::Cell& cell = screen.At(column, row);
        const auto sent = static_cast<std::uint8_t>(core::Glyph_Bytes(ch, core::Charset::Cp437)[0]);
        ASSERT_EQ(cell.pen.back, Ansi((attr >> 4) & 7)) << column << "," << row;
        const dos::Cell& on_dos = console.At(column, row);
        ASSERT_EQ(on_dos.back, Ansi((attr >> 4) & 7)) << column << "," << row;
        // The last cell shows its background only: no rule of every terminal writes it.
        if (column == 79 && row == 24) continue;
        ASSERT_EQ(cell.ch, text::Cp437_Unicode[sent]) << column << "," << row;
        if (!core::Is_Blank(ch)) {
          ASSERT_EQ(cell.pen.fore, Ansi(attr & 7)) << column << "," << row;
          ASSERT_EQ(cell.pen.bold, (attr & 8) != 0) << column << "," << row;
          ASSERT_EQ(on_dos.ch, sent) << column << "," << row;
          ASSERT_EQ(on_dos.fore, Ansi(attr & 7) | (attr & 8)) << column << "," << row;
        }
      }
    }
    if (cursor.visible) {
      EXPECT_EQ(screen.Cursor_Column(), cursor.column);
      EXPECT_EQ(screen.Cursor_Row(), cursor.row);
    }
    EXPECT_EQ(screen.Cursor_Visible(), cursor.visible);
    EXPECT_EQ(screen.Scrolled(), 0);
    EXPECT_EQ(console.Scrolled(), 0);
    if (cursor.visible) {
      EXPECT_EQ(console.Cursor_Column(), cursor.column);
      EXPECT_EQ(console.Cursor_Row(), cursor.row);
    }
  }
}

// A picture that is mostly black blanks goes out as a clearing in black and the rest, which
// every reader shows alike; one in any other colour is written cell by cell, since an art
// viewer clears to black whatever the pen.
TEST(AnsiBbsOutput, AMostlyBlackPictureStartsFromAClearingInBlack) {
  const core::Presentation bbs = frontend::door::Ansi_Bbs_Presentation();
  const auto filled = [](std::uint8_t ch, std::uint8_t attr) {
    Page page{};
    for (std::size_t i = 0; i < page.size(); i += 2) page[i] = ch, page[i + 1] = attr;
    return page;
  };
  Page text_on_black = filled(0, 0x07);
  for (int column = 10; column < 20; ++column) text_on_black[At(column, 12)] = 'X';
  struct Case {
    const char* what;
    Page page;
    bool cleared;
    std::size_t most_bytes;
  };
  const Case cases[] = {
      {"black blanks", filled(' ', 0x07), true, 20},
      {"black NULs of another pen", filled(0, 0x0E), true, 20},
      {"a line of text on black", text_on_black, true, 60},
      {"blue blanks", filled(' ', 0x17), false, 4000},
  };
  for (const Case& c : cases) {
    // Over a full, busy picture, as the intro's first black picture comes after the terminal's
    // own screen.
    core::TerminalState shown;
    vt::Screen screen(80, 25);
    dos::Console console;
    const Page busy = filled(0xB1, 0x4E);
    const std::string first = core::Render(shown, busy, {}, bbs, core::Layout{});
    const std::string out = core::Render(shown, c.page, {}, bbs, core::Layout{});
    EXPECT_EQ(out.find("\x1b[2J") != std::string::npos, c.cleared) << c.what;
    EXPECT_LE(out.size(), c.most_bytes) << c.what;
    EXPECT_EQ(test::Not_Ansi_Bbs(out), "") << c.what;
    screen.Feed(test::Cp437_To_Utf8(first + out));
    console.Feed(first + out);
    for (int row = 0; row < 25; ++row)
      for (int column = 0; column < 80; ++column) {
        const std::uint8_t ch = c.page[At(column, row)], attr = c.page[At(column, row) + 1];
        ASSERT_EQ(screen.At(column, row).pen.back, Ansi((attr >> 4) & 7)) << c.what;
        ASSERT_EQ(console.At(column, row).back, Ansi((attr >> 4) & 7)) << c.what;
        if (column == 79 && row == 24) continue;
        ASSERT_EQ(screen.At(column, row).ch, core::Is_Blank(ch) ? U' ' : text::Cp437_Unicode[ch])
            << c.what << " " << column << "," << row;
      }
  }
}

}  // namespace

namespace {

// An art viewer draws BEL as a character where the cursor is: that cell goes again, from a CUP.
TEST(AnsiBbsOutput, TheCellABellWasDrawnOnIsWrittenAgain) {
  const core::Presentation bbs = frontend::door::Ansi_Bbs_Presentation();
  Page page{};
  for (std::size_t i = 0; i < page.size(); i += 2) page[i] = 'x', page[i + 1] = 0x1E;
  core::TerminalState shown;
  const core::CursorView cursor{5, 3, true, true};
  core::Render(shown, page, cursor, bbs, core::Layout{});
  EXPECT_EQ(frontend::door::Ring_Bell(shown, bbs), "\a");  // the last cell left the pen solid
  EXPECT_EQ(core::Render(shown, page, cursor, bbs, core::Layout{}), "\x1b[4;6H\x1b[1;33mx\x1b[D");
  // Elsewhere the bell is only a bell.
  core::TerminalState cterm_shown;
  const core::Presentation cterm = frontend::door::Cterm_Presentation();
  core::Render(cterm_shown, page, cursor, cterm, core::Layout{});
  EXPECT_EQ(frontend::door::Ring_Bell(cterm_shown, cterm), "\a");
  EXPECT_EQ(core::Render(cterm_shown, page, cursor, cterm, core::Layout{}), "");
}

}  // namespace
