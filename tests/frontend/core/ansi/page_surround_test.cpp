#include "frontend/core/ansi/page_surround.h"

#include <gtest/gtest.h>

#include "frontend/vt_model.h"

namespace {

using frontend::core::Colours;
using frontend::core::Layout;
using frontend::core::Presentation;
using frontend::core::Repeat;

int Black(Colours colours) {
  switch (colours) {
    case Colours::TrueColour:
      return vt::Rgb(0, 0, 0);
    case Colours::Indexed256:
      return 16;
    default:
      return 0;
  }
}

// A terminal larger than the page shows black around it, with the colours the page has, whether
// it clears in colour (one ED) or only prints (blanks, repeated where it can); the page's own
// cells are the renderer's.
TEST(PageSurround, AroundThePageTheTerminalIsBlack) {
  const Layout layout{103, 31, {11, 3}};
  for (const Colours colours : {Colours::Sixteen, Colours::Indexed256, Colours::TrueColour}) {
    for (const bool clear_in_colour : {true, false}) {
      for (const Repeat repeat : {Repeat::None, Repeat::Ascii}) {
        const Presentation p{
            .colours = colours, .clear_in_colour = clear_in_colour, .repeat = repeat};
        const std::string out = frontend::core::Render_Surround(layout, p);
        vt::Screen screen(layout.columns, layout.rows);
        screen.Feed("\x1b[47mXXX\x1b[5;60HYYY");  // what was there before
        screen.Feed(out);
        const auto where = [&] {
          return testing::Message()
                 << int(colours) << " clear " << clear_in_colour << " repeat " << int(repeat);
        };
        int wrong = 0;
        for (int row = 0; row < layout.rows; ++row)
          for (int column = 0; column < layout.columns; ++column) {
            const bool page = column >= 11 && column < 91 && row >= 3 && row < 28;
            const vt::Cell& cell = screen.At(column, row);
            const bool black = cell.pen.back == Black(colours);
            const bool ok = cell.ch == U' ' && (black || (page && cell.pen.back == vt::Default));
            if (!ok && ++wrong <= 3)
              ADD_FAILURE() << where() << " cell " << column << "," << row << " back "
                            << cell.pen.back;
          }
        EXPECT_TRUE(screen.Unknown().empty()) << where();
        EXPECT_EQ(screen.Current_Pen().back, vt::Default) << where();  // left as it was found
        // A terminal without background colour erase clears in its default colours only.
        const std::string plain_clear = "\x1b[0m\x1b[H\x1b[2J";
        EXPECT_TRUE(out.starts_with(plain_clear)) << where();
        if (!clear_in_colour) {
          EXPECT_EQ(out.find("\x1b[2J", plain_clear.size()), std::string::npos) << where();
        }
      }
    }
  }
}

TEST(PageSurround, APageThatFillsTheTerminalIsOnlyCleared) {
  EXPECT_EQ(frontend::core::Render_Surround(Layout{}, Presentation{}), "\x1b[0m\x1b[H\x1b[2J");
}

}  // namespace
