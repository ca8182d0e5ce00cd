#include "info/message_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "info/boxes.h"
#include "info/push_button.h"
#include "info/window_fixture.h"
#include "pc/pc_keys.h"
#include "text/cp437.h"

namespace {

namespace k = pc::keys;
using pc::MouseButton;

using ShowFunction = void (*)(info::WindowServices&);

// Where a box stands and what it shows, as the screen has it while the box waits.
struct BoxPlace {
  const char* name;
  ShowFunction show;
  int x1, y1, x2, y2;
  const char* title;
  int title_column;
  const char* caption;  // as shown, hot letter included
  int button_column, button_row;
};

const BoxPlace Boxes[] = {
    {"about", info::Show_About_Box, 19, 6, 60, 17, " About VaRKuLoN-GEN ", 30, " Creep on... ", 33,
     15},
    {"main help", info::Show_Main_Help, 17, 5, 61, 18, " VKC VaRKuLoN APP GENERATOR HELP ", 23,
     " Slide on... ", 32, 16},
    {"editor help", info::Show_Editor_Help, 16, 4, 63, 19, " VKC APP GENERATOR EDiTOR HELP ", 24,
     " Scheme on... ", 32, 17},
    {"pay site", info::Show_Non_Fatal_Error, 15, 7, 64, 17, " NON-FATAL ERROR ", 31,
     " Cluck on... ", 33, 15},
};

struct MessageBoxTest : test::WindowFixture {
  std::string Text(int x, int y, int length) const {
    std::string s;
    for (int i = 0; i < length; ++i) s += static_cast<char>(Char(x + i, y));
    return s;
  }
  bool Screen_Is_Backdrop() const { return m.video().Text_Page() == backdrop; }
  std::chrono::milliseconds Now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(m.clock().Now());
  }
  // The fixture leaves the cursor in column 5 of row 3 with scan lines 6-7.
  bool Cursor_As_Found() const {
    const pc::Video& v = m.video();
    return v.Cursor_Col() == 4 && v.Cursor_Row() == 2 && v.Cursor_Start() == 6 &&
           v.Cursor_End() == 7;
  }
  // Whether the box's top-left corner is at (x, y).
  bool Box_At(int x, int y) const { return Char(x, y) == 218 && Char(x + 3, y) == 254; }

  // Runs a box built here with the button " ~G~o " and hot key `key`; returns Box_Show's result.
  std::uint8_t Run_Box(info::InputEvent key) {
    info::MessageBox box(services);
    box.Box_Init(1, " Test ");
    box.Box_Set_Button(" ~G~o ", key);
    box.Box_Add_Line("");
    box.Box_Add_Line(" a line of text ");
    box.Box_Add_Line("");
    const std::uint8_t result = box.Box_Show();
    box.Box_Free();
    return result;
  }
};

TEST_F(MessageBoxTest, EveryBoxStandsAtItsPlaceAndPutsTheScreenBack) {
  m.mouse().Show();
  for (const BoxPlace& b : Boxes) {
    SCOPED_TRACE(b.name);
    const int w = static_cast<int>(std::string(b.caption).size());
    script.Then([&] {
      EXPECT_EQ(Char(b.x1, b.y1), 218);
      EXPECT_EQ(Char(b.x2, b.y1), 191);
      EXPECT_EQ(Char(b.x1, b.y2), 192);
      EXPECT_EQ(Char(b.x2, b.y2), 217);
      EXPECT_EQ(Text(b.title_column, b.y1, static_cast<int>(std::string(b.title).size())), b.title);
      EXPECT_EQ(Attr(b.title_column, b.y1), 0x1B);
      EXPECT_EQ(Char(b.x1 + 3, b.y1), 254);
      // The caption without its marks, the hot letter in yellow, the rest white on green.
      EXPECT_EQ(Text(b.button_column, b.button_row, w), b.caption);
      for (int i = 0; i < w; ++i)
        EXPECT_EQ(Attr(b.button_column + i, b.button_row), i == 1 ? 0x2E : 0x2F) << i;
      EXPECT_EQ(Char(b.button_column - 1, b.button_row), ' ');
      // The half-block shadow, black on the box's blue.
      for (int i = 1; i <= w; ++i) {
        EXPECT_EQ(Char(b.button_column + i, b.button_row + 1), 223) << i;
        EXPECT_EQ(Attr(b.button_column + i, b.button_row + 1), 0x10) << i;
      }
      EXPECT_EQ(Char(b.button_column + w, b.button_row), 220);
      EXPECT_EQ(Attr(b.button_column + w, b.button_row), 0x10);
      EXPECT_EQ(Char(b.button_column, b.button_row + 1), ' ');
      // The cursor on the button's middle cell; the pointer shown for the clicks.
      EXPECT_EQ(m.video().Cursor_Col() + 1, b.button_column + (w - 1) / 2);
      EXPECT_EQ(m.video().Cursor_Row() + 1, b.button_row);
      EXPECT_TRUE(input.Pointer_Shown());
      // Nothing outside the window and its shadow changed.
      for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x)
          if (x < b.x1 || x > b.x2 + 2 || y < b.y1 || y > b.y2 + 1) {
            ASSERT_EQ(Char(x, y), Backdrop_Char(x, y)) << x << "," << y;
            ASSERT_EQ(Attr(x, y), Backdrop_Attr(x, y)) << x << "," << y;
          }
    });
    script.Key(k::Esc);
    const std::size_t free_before = m.heap().Max_Avail();
    EXPECT_FALSE(rig.Run([&] { b.show(services); }));
    EXPECT_TRUE(Screen_Is_Backdrop());
    EXPECT_TRUE(Cursor_As_Found());
    EXPECT_FALSE(input.Pointer_Shown());  // as it was found
    EXPECT_EQ(m.heap().Max_Avail(), free_before);
    EXPECT_TRUE(script.Finished());
  }
}

TEST_F(MessageBoxTest, TheLinesStandInTheInteriorInItsColours) {
  // The about box: six lines of 40 characters in rows 8-13 from column 20, rows 7 and 14 blank.
  script.Then([&] {
    for (int y : {7, 14}) EXPECT_EQ(Text(20, y, 40), std::string(40, ' ')) << y;
    const std::vector<std::string> about = info::About_Lines();
    ASSERT_EQ(about.size(), 8u);
    EXPECT_TRUE(about.front().empty() && about.back().empty());
    for (int n = 1; n <= 6; ++n) {
      const std::string& line = about[static_cast<std::size_t>(n)];
      EXPECT_EQ(Text(20, 7 + n, 40), line);
      for (int x = 20; x < 60; ++x) ASSERT_EQ(Attr(x, 7 + n), 0x1F) << x;
      // The text centred between blanks.
      ASSERT_EQ(line.size(), 40u);
      const std::size_t left = line.find_first_not_of(' ');
      const std::size_t right = 39 - line.find_last_not_of(' ');
      EXPECT_TRUE(left >= 1 && right >= 1 && (right == left || right == left + 1)) << line;
    }
    EXPECT_EQ(about[1].substr(12, 16), "VKCAppGen v0.15α"_cp437);
  });
  script.Key(k::Enter);
  rig.Run([&] { info::Show_About_Box(services); });

  struct Lines {
    ShowFunction show;
    int x, y;   // where the first line starts
    int width;  // of the interior
    std::vector<std::string> lines;
  };
  const Lines cases[] = {
      {info::Show_Main_Help,
       18,
       6,
       43,
       {"", "      F1     -  This Help Screen ", "      ALT-A  -  About VKCAppGen v0.15α  "_cp437,
        "      ALT-N  -  Read Latest VKC News  ", "      ALT-R  -  Read Applicant Rules  ",
        "      ALT-X  -  Roll Back to DOS...", "", "   Use Arrow Keys and Enter to Highlight ",
        "  and choose the app you want to fill out. ", ""}},
      {info::Show_Editor_Help,
       17,
       5,
       46,
       {"", "      F1     -  This Help Screen  ", "      F10    -  Save App & Exit  ",
        "      ESC    -  Exit to Main Menu  ", "      INS    -  Toggle Insert On/Off  ",
        "      END    -  Jump to End of Field  ", "      HOME   -  Jump to Front of Field  ",
        "      ALT-D  -  Delete This Field  ", "      ALT-E  -  Delete All Fields  ", "",
        "   Use Arrow Keys/Tab/Enter to change fields  ", ""}},
      {info::Show_Non_Fatal_Error,
       16,
       8,
       48,
       {"",
        "\x20\x20\x20\xDA\xC4\xDC\xB1\xB2\xDB\xDB\xDC\xC4\xC4\xC4\xC4\xC4\x20\xC4\xFA\xFA\x20\xFA" +
            std::string(26, ' '),
        "\x20\x20\x20\xB3\xB0\xDF\xDB\xDB\xDB\xDB\xDF\xDB"
        " Ouch... Still Under Developement ! ",
        "\x20\x20\x20\xB3\xDF\xDC\xDC\xDF\xDF\xDC\xDC\xDF" + std::string(36, ' '),
        "\x20\x20\x20\xB3\x20\x20\xDF\xDF\xDF\xDF" + std::string(5, ' ') + "\xFE" +
            " CREDITS NUKED x 3! :>" + std::string(10, ' '),
        "\x20\x20\x20\xC0\xC4\xC4\x20\xDF\xDF\x20\xC4\xC4\xC4\x20\xC4\xFA\xFA\x20\xFA\x20\xFA" +
            std::string(27, ' '),
        ""}},
  };
  for (const Lines& c : cases) {
    script.Then([&] {
      for (std::size_t i = 0; i < c.lines.size(); ++i) {
        const int y = c.y + static_cast<int>(i);
        const std::string& line = c.lines[i];
        // Each line from the interior's first column; the rest of the row stays blank.
        EXPECT_EQ(Text(c.x, y, static_cast<int>(line.size())), line) << y;
        const int width = c.width;
        EXPECT_EQ(
            Text(c.x + static_cast<int>(line.size()), y, width - static_cast<int>(line.size())),
            std::string(static_cast<std::size_t>(width) - line.size(), ' '))
            << y;
        for (int x = c.x; x < c.x + width; ++x) ASSERT_EQ(Attr(x, y), 0x1F) << x << "," << y;
      }
    });
    script.Key(k::Esc);
    rig.Run([&] { c.show(services); });
    EXPECT_TRUE(Screen_Is_Backdrop());
  }
  EXPECT_TRUE(script.Finished());
}

TEST_F(MessageBoxTest, KeysThatCloseAndKeysThatAreIgnored) {
  struct Case {
    const char* name;
    info::InputEvent button_key;
    std::vector<pc::KeyWord> ignored;
    pc::KeyWord closing;
  };
  const Case cases[] = {
      {"Enter as the hot key", info::event::Enter, {k::Typed('G'), k::Typed('g')}, k::Enter},
      {"Enter presses the focused button", 0, {k::Typed('G'), k::Alt('g')}, k::Enter},
      {"Esc", 0, {k::Tab, k::F(1), k::Typed('C'), k::Typed('S'), k::Alt('c'), k::Alt('s')}, k::Esc},
      {"a hot key", 'x', {k::Typed('X'), k::Alt('x')}, k::Typed('x')},
      {"the default O", info::MessageBox::Default_Button_Key, {k::Typed('o')}, k::Typed('O')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const pc::KeyWord key : c.ignored) script.Key(key);
    script.Then([&] { EXPECT_TRUE(Box_At(31, 9)); }).Key(c.closing);
    std::uint8_t result = 0;
    rig.Run([&] { result = Run_Box(c.button_key); });
    EXPECT_EQ(result, info::MessageBox::Closed);
    EXPECT_TRUE(Screen_Is_Backdrop());
    EXPECT_TRUE(script.Finished());
  }
}

TEST_F(MessageBoxTest, AClickOnTheCaptionPressesTheButtonAfterAPause) {
  // The test box is 18 columns wide at (31,9)-(48,15); its button " Go " is columns 37-40 of
  // row 13.
  std::chrono::milliseconds pressed{};
  script.Mouse_To(38, 13)
      .Then([&] { pressed = Now(); })
      .Mouse_Press(MouseButton::Left)
      .Then([&] {
        // Pressed and held: shown unfocused, still on the screen, 175 ms after the click.
        EXPECT_EQ(Text(37, 13, 4), " Go ");
        EXPECT_EQ(Attr(37, 13), 0x20);
        EXPECT_EQ(Attr(38, 13), 0x2E);
        EXPECT_GE(Now() - pressed, std::chrono::milliseconds(175));
        EXPECT_TRUE(Box_At(31, 9));
      })
      .Mouse_Release(MouseButton::Left);
  std::uint8_t result = 0;
  rig.Run([&] { result = Run_Box(0); });
  EXPECT_EQ(result, info::MessageBox::Closed);
  EXPECT_GE(Now() - pressed, std::chrono::milliseconds(175 + 100));
  EXPECT_TRUE(Screen_Is_Backdrop());

  // Clicks and a double click beside the caption, on its shadow or on the frame do nothing, nor
  // does the right button on the caption.
  script.Pause_Ms(500)
      .Mouse_To(36, 13)
      .Click(MouseButton::Left)
      .Click(MouseButton::Left)
      .Mouse_To(41, 13)
      .Click(MouseButton::Left)
      .Pause_Ms(500)
      .Mouse_To(38, 14)
      .Click(MouseButton::Left)
      .Pause_Ms(500)
      .Mouse_To(31, 11)
      .Click(MouseButton::Left)
      .Pause_Ms(500)
      .Mouse_To(38, 13)
      .Click(MouseButton::Right)
      .Then([&] {
        EXPECT_TRUE(Box_At(31, 9));
        EXPECT_EQ(Attr(37, 13), 0x2F);  // still focused, never pressed
      })
      .Key(k::Esc);
  rig.Run([&] { result = Run_Box(0); });
  EXPECT_EQ(result, info::MessageBox::Closed);
  EXPECT_TRUE(Screen_Is_Backdrop());
  EXPECT_TRUE(script.Finished());
}

TEST_F(MessageBoxTest, TheCloseMarkRemovesTheBoxAtOnce) {
  std::chrono::milliseconds pressed{};
  script.Mouse_To(34, 9)
      .Then([&] { pressed = Now(); })
      .Mouse_Press(MouseButton::Left)
      .Then([&] {
        // Still held: the box is already gone, without the pause.
        EXPECT_TRUE(Screen_Is_Backdrop());
        EXPECT_LT(Now() - pressed, std::chrono::milliseconds(100));
      })
      .Mouse_Release(MouseButton::Left);
  std::uint8_t result = 0;
  rig.Run([&] { result = Run_Box(0); });
  EXPECT_EQ(result, info::MessageBox::Closed_By_Icon);
  EXPECT_TRUE(Screen_Is_Backdrop());
  EXPECT_TRUE(Cursor_As_Found());
  EXPECT_TRUE(script.Finished());
}

TEST_F(MessageBoxTest, MovedBoxesKeepWaitingAndLeaveFromTheirNewPlace) {
  // Ctrl-F5 and the arrows; Enter ends the move, not the box.
  script.Key(k::Ctrl_F(5))
      .Keys({k::Right, k::Right, k::Down, k::Enter})
      .Then([&] {
        EXPECT_TRUE(Box_At(33, 10));
        EXPECT_EQ(Text(39, 14, 4), " Go ");  // the button went along
        EXPECT_EQ(Char(31, 9), Backdrop_Char(31, 9));
      })
      // Dragged by its top line, up and to the left.
      .Mouse_To(40, 10)
      .Mouse_Press(MouseButton::Left)
      .Mouse_By(-5, -3)
      .Mouse_Release(MouseButton::Left)
      .Then([&] { EXPECT_TRUE(Box_At(28, 7)); })
      // A click on the caption at its new place presses it.
      .Pause_Ms(500)
      .Mouse_To(35, 11)
      .Click(MouseButton::Left);
  std::uint8_t result = 0;
  rig.Run([&] { result = Run_Box(0); });
  EXPECT_EQ(result, info::MessageBox::Closed);
  EXPECT_TRUE(Screen_Is_Backdrop());
  EXPECT_TRUE(script.Finished());
}

TEST_F(MessageBoxTest, SizeRuleTakesTheWidestOfTitleLinesAndButton) {
  struct Case {
    const char* name;
    std::string title;
    std::vector<std::string> lines;
    std::string button;
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      // Title + 10 = 16 beats the 5-character line: 18 framed; 7 rows, 18 free: (31,9).
      {"title", " Test ", {"", "short", ""}, "  ~O~K  ", 31, 9, 48, 15},
      // A 25-character button needs 29 columns: 31 framed; 49 free, so one left of the middle.
      {"button", "", {}, " ~1~234567890123456789012", 24, 10, 54, 13},
      // 43 + 2 = 45 from the widest line, 35 free; 11 lines, 15 rows, 10 free: (17,5).
      {"line", "", std::vector<std::string>(11, std::string(43, 'x')), "  ~O~K  ", 17, 5, 61, 19},
      // A line longer than the screen leaves 76 columns, 78 framed.
      {"too long", "", {std::string(90, 'x')}, "  ~O~K  ", 1, 10, 78, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    info::MessageBox box(services);
    box.Box_Init(1, c.title);
    box.Box_Set_Button(c.button, 0);
    for (const std::string& line : c.lines) box.Box_Add_Line(line);
    script.Then([&] {
      EXPECT_EQ(Char(c.x1, c.y1), 218);
      EXPECT_EQ(Char(c.x2, c.y2), 217);
      EXPECT_EQ(box.Width, c.x2 - c.x1 + 1);
    });
    script.Key(k::Esc);
    rig.Run([&] { box.Box_Show(); });
    EXPECT_TRUE(Screen_Is_Backdrop());
    box.Box_Free();
  }
}

TEST_F(MessageBoxTest, LinesTakeTheirLengthPlusOneAndEmptyLinesNothing) {
  const std::size_t free_at_start = m.heap().Max_Avail();
  {
    info::MessageBox box(services);
    box.Box_Init(1, " T ");
    EXPECT_EQ(box.Width, 13);
    box.Box_Add_Line("abc");
    EXPECT_EQ(m.heap().Max_Avail(), free_at_start - 4);
    box.Box_Add_Line("");
    EXPECT_EQ(m.heap().Max_Avail(), free_at_start - 4);
    box.Box_Add_Line(std::string(300, 'y'));  // kept to 255 characters
    EXPECT_EQ(m.heap().Max_Avail(), free_at_start - 4 - 256);
    EXPECT_EQ(box.LineCount, 3);
    EXPECT_EQ(box.Line(1), "abc");
    EXPECT_EQ(box.Line(2), "");
    EXPECT_EQ(box.Line(3), std::string(255, 'y'));
    box.Box_Free();
    EXPECT_EQ(box.LineCount, 0);
    EXPECT_EQ(m.heap().Max_Avail(), free_at_start);
    box.Box_Add_Line("left to the destructor");
  }
  EXPECT_EQ(m.heap().Max_Avail(), free_at_start);

  info::MessageBox box(services);
  box.Box_Init(1, "");
  box.Box_Set_Button(std::string(30, 'b'), 0);
  EXPECT_EQ(box.ButtonText, std::string(25, 'b'));
  // The item list holds ten; further additions are ignored.
  std::vector<std::unique_ptr<info::KeyItem>> keys;
  for (int i = 0; i < 11; ++i) {
    keys.push_back(std::make_unique<info::KeyItem>(static_cast<info::InputEvent>('a' + i)));
    box.Add_Item(*keys.back());
  }
  EXPECT_EQ(box.ItemCount, 10);
  EXPECT_EQ(box.Items[9], keys[9].get());
}

TEST_F(MessageBoxTest, MonochromeButtonsAndShadow) {
  m.video().Set_Mode(7);
  m.video().Write_Page(backdrop);
  script
      .Then([&] {
        EXPECT_EQ(Attr(37, 13), 0x0F);
        EXPECT_EQ(Attr(38, 13), 0x0F);
        // The shadow keeps the box's background, in dark grey.
        EXPECT_EQ(Attr(38, 14), 0x78);
        EXPECT_EQ(Attr(41, 13), 0x78);
      })
      .Mouse_To(39, 13)
      .Mouse_Press(MouseButton::Left)
      .Then([&] {
        EXPECT_EQ(Attr(37, 13), 0x07);
        EXPECT_EQ(Attr(38, 13), 0x0F);
      })
      .Mouse_Release(MouseButton::Left);
  rig.Run([&] { Run_Box(0); });
  EXPECT_TRUE(Screen_Is_Backdrop());
}

TEST_F(MessageBoxTest, MessagesHaveTheOkButtonThatOCloses) {
  // 30 beats the title's 12 + 10: 32 framed at (24,9)-(55,15).
  script
      .Then([&] {
        EXPECT_TRUE(Box_At(24, 9));
        EXPECT_EQ(Text(34, 9, 12), " FILE ERROR ");
        EXPECT_EQ(Text(25, 11, 30), "  Could not save Zip-cod.vkc  ");
        EXPECT_EQ(Text(36, 13, 6), "  OK  ");
        EXPECT_EQ(Attr(38, 13), 0x2E);
      })
      .Key(k::Typed('O'));
  rig.Run([&] {
    info::Show_Message(services, " FILE ERROR ", {"", "  Could not save Zip-cod.vkc  ", ""});
  });
  EXPECT_TRUE(Screen_Is_Backdrop());
  EXPECT_TRUE(script.Finished());
}

}  // namespace
