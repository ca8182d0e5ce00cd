/*
 * Drives a text-mode menu on a simulated PC and compares screen cells, the topic picked and the
 * exit code with worked-out values. A test fills a MenuRecord, queues keys, mouse moves and
 * callbacks in rig.script, then calls Show_Menu, which works through that queue while it runs. The
 * script must therefore be complete before the call and hold something that ends the menu.
 * Callbacks queued with Then look at the screen while the menu is still up. The pick variable goes
 * in as the starting topic and comes out as the chosen one.
 */
#include "menu/menu.h"

#include <gtest/gtest.h>

#include "pc/pc_keys.h"
#include "support/rig.h"
#include "support/screen_match.h"
#include "text/cp437.h"

namespace {

namespace k = pc::keys;
using test::Shows;
using test::Shows_Text;

// Members are built in the order they are declared, and later ones are built from earlier ones:
// screen needs m, windows and keys need screen, and menu needs all three. Reordering them would
// hand over objects not yet constructed. GoogleTest makes a new fixture for each test, so no
// screen contents or queued keys carry over from one test to the next.
struct MenuTest : testing::Test {
  test::Rig rig;
  pc::Machine& m = rig.machine;
  screen::TextScreen screen{m};
  screen::Windows windows{screen, m.heap()};
  screen::KeyReader keys{screen, m};
  menu::Menu menu{screen, windows, keys};

  // Reset_Menu has to come first, because it writes the defaults and would undo fields set before
  // it. The texts grow with the number: Topic9 has 6 characters and Topic10 has 7, which matters
  // to the widths worked out in the layout tests.
  menu::MenuRecord Record(int topics, std::uint8_t prefix) {
    menu::MenuRecord r;
    menu.Reset_Menu(r);
    for (int n = 1; n <= topics; ++n) r.Set_Topic(n, "Topic" + std::to_string(n));
    r.TopicCount = static_cast<std::int16_t>(topics);
    r.KeyPrefix = prefix;
    return r;
  }

  // A menu with fixed place and colours, no frame and no side gap: the mark stands in column 22,
  // the text starts in column 23, and the six topics take rows 18 to 23. With EscLeaves false, Esc
  // moves the bar to the last topic instead of ending the menu.
  menu::MenuRecord Main_Menu() {
    menu::MenuRecord r;
    menu.Reset_Menu(r);
    const char* texts[] = {
        "CODER    - Apply as a ZyNTH Coder",    "COURiER  - Apply as a VaRKuLoN Courier",
        "MEMBER   - Apply as a MaLeFiK Member", "PAY SiTE - Apply to VKC as a Pay Site",
        "DiSTRO   - Apply to VKC as a Distro",  "HQ BOARD - Apply to VKC as a HQ Board"};
    for (int n = 1; n <= 6; ++n) r.Set_Topic(n, texts[n - 1]);
    r.TopicCount = 6;
    r.KeyPrefix = menu::No_Prefix;
    r.Column = 22;
    r.Row = 18;
    r.FrameStyle = 0;
    r.BarBack = 1;
    r.TextBack = 0;
    r.MarkFore = 11;
    r.SideGap = 0;
    r.EscLeaves = false;
    return r;
  }

  // Shows the menu from `start`, presses `key` and then Enter; returns the topic chosen.
  int Pick_After(const menu::MenuRecord& r, int start, pc::KeyWord key) {
    // Both keys are queued before the menu runs. If the first key wrongly chose a topic, the Enter
    // would be left in the script and Finished() would be false, so a key that moves the bar is
    // told from one that ends the menu on the same topic.
    rig.script.Key(key).Key(k::Enter);
    std::int16_t pick = static_cast<std::int16_t>(start), code = -1;
    menu.Show_Menu(r, false, pick, code);
    EXPECT_TRUE(rig.script.Finished()) << "the key ended the menu by itself";
    return pick;
  }
};

TEST_F(MenuTest, MainMenuLayoutAndColours) {
  // The fill is grey on red, a colour pair the menu does not use here, so a cell the menu missed
  // differs from a painted one in colour as well as in character.
  for (int y = 1; y <= 25; ++y) screen.Put_Text(1, y, 7, 4, std::string(80, 'x'));
  std::int16_t pick = 2, code = -1;
  rig.script.Then([&] {
    const char* texts[] = {
        "CODER    - Apply as a ZyNTH Coder     ", "COURiER  - Apply as a VaRKuLoN Courier",
        "MEMBER   - Apply as a MaLeFiK Member  ", "PAY SiTE - Apply to VKC as a Pay Site ",
        "DiSTRO   - Apply to VKC as a Distro   ", "HQ BOARD - Apply to VKC as a HQ Board "};
    // Topic n is on row 17 + n. The longest text has 38 characters, so with one cell for the mark
    // and one after the text a row takes 40 cells, columns 22 to 61. The shorter texts are written
    // here with their padding to 38.
    for (int n = 1; n <= 6; ++n) {
      if (n == 2) {
        EXPECT_TRUE(Shows(m, 23, 19, texts[1], 15, 1));
        EXPECT_TRUE(Shows(m, 22, 19, "\x10", 11, 1));  // the mark, light cyan on blue
      } else {
        EXPECT_TRUE(Shows(m, 22, 17 + n, std::string(" ") + texts[n - 1] + " ", 7, 0)) << n;
      }
    }
    EXPECT_TRUE(Shows_Text(m, 1, 17, std::string(80, 'x')));  // nothing above the area
    EXPECT_TRUE(Shows(m, 61, 20, " ", 7, 0));                 // the area reaches column 61
    EXPECT_TRUE(Shows_Text(m, 62, 20, "x"));
    EXPECT_TRUE(Shows_Text(m, 21, 20, "x"));
    EXPECT_TRUE(Shows_Text(m, 22, 24, "x"));
    EXPECT_FALSE(m.video().Cursor_Visible());
  });
  rig.script.Key(k::Enter);
  // An explicit shape set before the call gives the checks after it a known value to find again,
  // though the cursor is hidden while the menu is up.
  screen.Set_Cursor_Shape(5, 6);
  menu.Show_Menu(Main_Menu(), false, pick, code);
  EXPECT_EQ(pick, 2);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(m.video().Cursor_Start(), 5);  // shape put back
  EXPECT_EQ(m.video().Cursor_End(), 6);
  EXPECT_EQ(keys.Mouse_Threshold(), 2);
}

// With one topic per row, Up and Left step back, Down, Right and Space step forward, and both
// directions wrap between 1 and 6. Esc goes to topic 6 because this record does not let it leave.
// The record has no prefixes, so digits, letters and function keys must leave the bar where it
// was.
TEST_F(MenuTest, MainMenuKeys) {
  struct Case {
    int start;
    pc::KeyWord key;
    int expected;
  } cases[] = {
      {1, k::Down, 2},       {6, k::Down, 1},  {1, k::Up, 6},         {3, k::Up, 2},
      {6, k::Space, 1},      {2, k::Right, 3}, {1, k::Left, 6},       {4, k::Home, 1},
      {2, k::End, 6},        {2, k::Esc, 6},   {3, k::Typed('1'), 3}, {3, k::Typed('c'), 3},
      {3, k::Typed('H'), 3}, {3, k::F(1), 3},  {3, k::F(6), 3},       {3, k::F(10), 3},
      {3, k::Alt('x'), 3},   {0, k::Down, 2},  // a pick outside the topics starts at topic 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pick_After(Main_Menu(), c.start, c.key), c.expected)
        << "from " << c.start << " scan " << int(c.key.scan);
}

// Vertical moves stop at topics 1 and 6, where the arrow keys would wrap. Two columns to the left
// step back one topic even though there is a single column of topics, so 3 becomes 2 while 1 stays
// at 1.
TEST_F(MenuTest, MouseMovesWithoutWrapping) {
  struct Case {
    int start, columns, rows, expected;
  } cases[] = {
      {3, 0, -1, 2}, {1, 0, -1, 1}, {3, 0, 1, 4}, {6, 0, 1, 6},
      {3, -2, 0, 2}, {1, -2, 0, 1}, {3, 2, 0, 3},  // one topic per row: mouse right does nothing
      {3, -1, 0, 3},                               // one column is below the menu's threshold
  };
  for (const Case& c : cases) {
    rig.script.Mouse_By(c.columns, c.rows).Key(k::Enter);
    std::int16_t pick = static_cast<std::int16_t>(c.start), code = -1;
    menu.Show_Menu(Main_Menu(), false, pick, code);
    EXPECT_EQ(pick, c.expected) << c.start << " " << c.columns << "," << c.rows;
  }
}

// A notch of the wheel is Up or Down, wrapping as they do (mouse moves do not wrap).
TEST_F(MenuTest, TheWheelMovesTheBarAsUpAndDownDo) {
  // Several notches in one turn count one by one, and so do turns queued together. Four notches up
  // from topic 2 go 1, 6, 5, 4; two down and one up from topic 5 go 6, 1, 6.
  struct Case {
    int start;
    std::vector<int> turns;  // notches per turn: negative up, positive down
    int expected;
  } cases[] = {
      {3, {-1}, 2}, {1, {-1}, 6}, {3, {1}, 4},       {6, {1}, 1},
      {1, {3}, 4},  {2, {-4}, 4}, {2, {1, 1, 1}, 5}, {5, {2, -1}, 6},
  };
  for (const Case& c : cases) {
    std::vector<screen::KeyCode> hooked;
    // The hook holds a reference to this round's vector, so it is set anew in each round, before
    // the menu reads any key.
    keys.Set_Key_Hook([&](screen::KeyCode& key) { hooked.push_back(key); });
    for (int notches : c.turns) rig.script.Wheel(notches);
    rig.script.Key(k::Enter);
    std::int16_t pick = static_cast<std::int16_t>(c.start), code = -1;
    menu.Show_Menu(Main_Menu(), false, pick, code);
    EXPECT_EQ(pick, c.expected) << "from " << c.start;
    EXPECT_EQ(code, 0);
    // The hook sees the arrow keys themselves, one for each notch.
    std::vector<screen::KeyCode> arrows;
    // Spells each turn out as single arrows, so {2, -1} becomes Down, Down, Up. The Enter added
    // after the loop is there because the hook sees that key too.
    for (int n : c.turns)
      arrows.insert(arrows.end(), static_cast<std::size_t>(n < 0 ? -n : n),
                    n < 0 ? screen::key::Up : screen::key::Down);
    arrows.push_back(screen::key::Enter);
    EXPECT_EQ(hooked, arrows) << "from " << c.start;
  }
}

TEST_F(MenuTest, MouseButtonsChooseAndEscape) {
  auto r = Main_Menu();
  std::int16_t pick = 4, code = -1;
  rig.script.Click(pc::MouseButton::Right).Click(pc::MouseButton::Left);
  menu.Show_Menu(r, false, pick, code);
  EXPECT_EQ(pick, 6);  // right button acts as Esc: to the last topic
  EXPECT_EQ(code, 0);

  // The pick of 6 from the first half carries over on purpose. With EscLeaves set, Esc ends the
  // menu with code 1 and leaves the pick alone, where the same key gave code 0 and a move before.
  r.EscLeaves = true;
  rig.script.Key(k::Esc);
  menu.Show_Menu(r, false, pick, code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(pick, 6);
}

TEST_F(MenuTest, MovingTheBarRedrawsOnlyTwoTopics) {
  std::int16_t pick = 1, code = -1;
  // Declared outside the callbacks because the first one fills it and the second one reads it. The
  // first runs after the menu has been drawn but before Down is taken, so the comparison covers
  // the move alone and not the first drawing.
  screen::ScreenImage after_draw{};
  rig.script.Then([&] { after_draw = m.video().Text_Page(); })
      .Key(k::Down)
      .Then([&] {
        const auto& now = m.video().Text_Page();
        for (int y = 1; y <= 25; ++y)
          for (int x = 1; x <= 80; ++x) {
            // The page holds two bytes per cell, the character and then its colour, row after row.
            // Column 22 of row 18 is at (17 * 80 + 21) * 2 = 2762. Both bytes are compared, since
            // moving the bar may change a cell's colour and leave its character as it was.
            const std::size_t at = ((y - 1) * 80 + (x - 1)) * 2;
            const bool changed = now[at] != after_draw[at] || now[at + 1] != after_draw[at + 1];
            if (changed) {
              EXPECT_TRUE(y == 18 || y == 19) << x << "," << y;
            }
          }
        // The loop above would also pass if nothing had been redrawn, so these two checks make
        // sure that the bar did leave topic 1 and reach topic 2.
        EXPECT_TRUE(Shows(m, 23, 18, "CODER", 7, 0));
        EXPECT_TRUE(Shows(m, 23, 19, "COURiER", 15, 1));
      })
      .Key(k::Enter);
  menu.Show_Menu(Main_Menu(), false, pick, code);
  EXPECT_EQ(pick, 2);
}

TEST_F(MenuTest, CallersRecordStaysAsItWas) {
  auto r = Record(6, menu::Number_Prefix);
  const auto copy = r;
  std::int16_t pick = 1, code = -1;
  // One Enter for each of the two calls. Prefixes are added to the texts for display; were they
  // written into the caller's record, the second call would add them again and the two pages would
  // differ.
  rig.script.Key(k::Enter).Key(k::Enter);
  menu.Show_Menu(r, false, pick, code);
  const auto first = m.video().Text_Page();
  menu.Show_Menu(r, false, pick, code);
  EXPECT_EQ(m.video().Text_Page(), first);
  for (int n = 0; n < menu::Max_Topics; ++n) EXPECT_EQ(r.Topics[n], copy.Topics[n]);
  EXPECT_EQ(r.KeyPrefix, copy.KeyPrefix);
}

// Layouts of several records, checked cell by cell over a screen full of 'x'.
TEST_F(MenuTest, CentredNumberedMenuWithBarAndShadow) {
  auto r = Record(6, menu::Number_Prefix);  // defaults: bar style, side gap 5, centred
  // The longest topic sets the width for all of them: the prefix "5 " and 11 characters make 13,
  // and "1 Topic1" is padded from 8 to 13. The text starts 7 columns right of the box's edge at
  // 27: one for the border, five for the side gap and one for the mark.
  r.Set_Topic(5, "Topic5 long");
  screen.Clear_Area(1, 1, 80, 25, 7, 0);
  for (int y = 1; y <= 25; ++y) screen.Put_Text(1, y, 7, 0, std::string(80, 'x'));
  std::int16_t pick = 3, code = -1;
  rig.script.Then([&] {
    // W = 13 ("5 Topic5 long"); box 10 + 14 + 1 = 25 wide: columns 27..52, rows 8..16.
    EXPECT_TRUE(Shows(m, 33, 10, " 1 Topic1     ", 7, 1));
    EXPECT_TRUE(Shows(m, 34, 14, "5 Topic5 long", 7, 1));
    EXPECT_TRUE(Shows(m, 34, 12, "3 Topic3     ", 15, 4));
    EXPECT_TRUE(Shows(m, 33, 12, "\x10", 12, 4));
    EXPECT_TRUE(Shows(m, 27, 8, std::string(26, '\xC4'), 12, 1));  // the line over the bar
    EXPECT_TRUE(Shows(m, 27, 16, std::string(26, ' '), 7, 1));     // last row of the box
    EXPECT_TRUE(Shows_Text(m, 53, 12, "x"));
    EXPECT_TRUE(Shows_Text(m, 26, 8, "x"));
    // The shadow falls to the left and below: column 26 from row 9 down to row 17, then along row
    // 17 as far as column 50. Its colours equal those of the fill, so the blank in place of 'x' is
    // what shows it.
    for (int y = 9; y <= 17; ++y) EXPECT_TRUE(Shows(m, 26, y, " ", 7, 0)) << y;
    EXPECT_TRUE(Shows(m, 27, 17, std::string(24, ' '), 7, 0));
    EXPECT_TRUE(Shows_Text(m, 51, 17, "xx"));
  });
  rig.script.Key(k::Enter);
  menu.Show_Menu(r, false, pick, code);
}

TEST_F(MenuTest, TenTopicsInTwoColumnsWithFrameShadowAndTitles) {
  auto r = Record(10, menu::Number_Prefix);  // ten numbered topics take function-key prefixes
  r.TopicsPerRow = 2;
  r.FrameStyle = 7;
  r.SideGap = 2;
  r.Column = 5;
  r.Row = 3;
  r.Set_Title1("Title One");
  r.Set_Title2("Title Two");
  r.BarFore = 14;
  r.BarBack = 2;
  r.MarkFore = 15;
  std::int16_t pick = 1, code = -1;
  rig.script.Then([&] {
    // W = 11 ("F10 Topic10"); box 4 + 24 + 3 wide: columns 5..36, rows 3..13.
    EXPECT_TRUE(Shows(m, 5, 3, "╔"_cp437, 15, 1));
    EXPECT_TRUE(Shows(m, 16, 4, "Title One", 14, 1));
    EXPECT_TRUE(Shows(m, 16, 5, "Title Two", 14, 1));
    // Topics run along the rows, so topic n is on row 7 + (n - 1) / 2: 1 and 2 on row 7, 9 and 10
    // on row 11. Columns start 12 apart, the width of 11 and one more cell. F1 gets an extra space
    // so that its text lines up with the text after F10.
    EXPECT_TRUE(Shows(m, 9, 7, "F1  Topic1 ", 14, 2));
    EXPECT_TRUE(Shows(m, 21, 7, "F2  Topic2 ", 7, 1));
    EXPECT_TRUE(Shows(m, 9, 11, "F9  Topic9 ", 7, 1));
    EXPECT_TRUE(Shows(m, 21, 11, "F10 Topic10", 7, 1));
    EXPECT_TRUE(Shows_Text(m, 5, 13, "╚"_cp437));
    EXPECT_TRUE(Shows_Text(m, 36, 13, "╝"_cp437));
  });
  // Down and Up undo each other across columns; F10 chooses topic 10.
  rig.script.Key(k::F(10));
  menu.Show_Menu(r, false, pick, code);
  EXPECT_EQ(pick, 10);
  EXPECT_EQ(code, 0);

  // Down moves a whole row, from 1 to 3. From the bottom row it goes on at the top of the other
  // column, so 9 leads to 2 and 10 to 1, and Up takes the same path backwards. Right, Space and
  // Left move by one topic and wrap between 10 and 1.
  struct Case {
    int start;
    pc::KeyWord key;
    int expected;
  } cases[] = {
      {1, k::Down, 3}, {9, k::Down, 2},  {10, k::Down, 1},  {2, k::Up, 9},    {1, k::Up, 10},
      {3, k::Up, 1},   {1, k::Right, 2}, {10, k::Space, 1}, {1, k::Left, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pick_After(r, c.start, c.key), c.expected) << c.start << " scan " << int(c.key.scan);
  rig.script.Mouse_By(0, 1).Mouse_By(2, 0).Mouse_By(2, 0).Key(k::Enter);
  pick = 1;
  menu.Show_Menu(r, false, pick, code);
  EXPECT_EQ(pick, 4);  // down to 3, right to 4, and no further right at the row's end
}

// Fewer topics than columns: one short row, where Up and Down step sideways and wrap within it.
TEST_F(MenuTest, ShortSingleRowKeepsTheBarOnItsTopics) {
  // Two topics in rows of three leave the third place empty. Down from 2 must go round to 1 and Up
  // from 1 must reach 2, never a topic 3 that does not exist.
  auto r = Record(2, menu::No_Prefix);
  r.TopicsPerRow = 3;
  struct Case {
    int start;
    pc::KeyWord key;
    int expected;
  } cases[] = {
      {1, k::Up, 2},
      {2, k::Down, 1},
      {2, k::Up, 1},
      {1, k::Down, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pick_After(r, c.start, c.key), c.expected) << c.start << " scan " << int(c.key.scan);
}

TEST_F(MenuTest, PrefixKeysChooseTopics) {
  // The style actually shown depends on the number of topics. Numbers serve up to 9, ten topics
  // turn to function keys while digits still choose, and eleven turn to letters. Letters match in
  // either case, so 'k' is topic 11 and 'B' is topic 2, while 'l' would be a twelfth and is
  // ignored.
  struct Case {
    int topics;
    std::uint8_t prefix;
    pc::KeyWord key;
    int expected;  // 0: the key does not choose
    const char* first_topic;
  } cases[] = {
      {6, menu::Number_Prefix, k::Typed('4'), 4, "1 Topic1"},
      {6, menu::Number_Prefix, k::Typed('7'), 0, "1 Topic1"},
      {6, menu::Number_Prefix, k::Typed('0'), 0, "1 Topic1"},
      {10, menu::Number_Prefix, k::Typed('9'), 9, "F1  Topic1"},
      {10, menu::Number_Prefix, k::F(3), 3, "F1  Topic1"},
      {6, menu::Function_Key_Prefix, k::F(6), 6, "F1 Topic1"},
      {6, menu::Function_Key_Prefix, k::F(7), 0, "F1 Topic1"},
      {11, menu::Number_Prefix, k::Typed('k'), 11, "A Topic1"},
      {11, menu::Function_Key_Prefix, k::Typed('B'), 2, "A Topic1"},
      {11, menu::Letter_Prefix, k::Typed('l'), 0, "A Topic1"},
      {11, menu::Letter_Prefix, k::Typed('1'), 0, "A Topic1"},
      {6, 9, k::Typed('1'), 0, "Topic1"},  // an unknown style means none
  };
  for (const Case& c : cases) {
    auto r = Record(c.topics, c.prefix);
    // A fixed corner puts the first topic's text at column 8, row 3, whatever the width of the
    // menu, so one check serves all the cases.
    r.Column = 1;
    r.Row = 1;
    rig.script.Key(c.key);
    // A key that does not choose leaves the menu open, and Enter then has to end it with the bar
    // still on topic 1. The choosing keys in the table all lead to other topics, so a changed pick
    // shows that the key worked.
    if (c.expected == 0) rig.script.Key(k::Enter);
    std::int16_t pick = 1, code = -1;
    menu.Show_Menu(r, false, pick, code);
    EXPECT_EQ(pick, c.expected == 0 ? 1 : c.expected) << c.topics << " " << int(c.prefix);
    EXPECT_TRUE(Shows_Text(m, 8, 3, c.first_topic)) << c.first_topic;
  }
}

TEST_F(MenuTest, TooManyTopicsForTheScreenAreCutAndGetNoPrefix) {
  auto r = Record(27, menu::Number_Prefix);
  // The starting pick is valid for the 27 topics asked for but not for the 21 that remain, so the
  // bar falls back to topic 1. The count of 27 also exceeds the 26 letters, and the texts are
  // shown without prefixes.
  std::int16_t pick = 27, code = -1;
  rig.script.Then([&] {
    // 2 frame rows + 1 heading row + 1 gap leave 21 topics on rows 3..23.
    EXPECT_TRUE(Shows_Text(m, 37, 23, "Topic21"));
    EXPECT_TRUE(Shows_Text(m, 37, 24, "       "));
    EXPECT_TRUE(Shows(m, 37, 3, "Topic1 ", 15, 4));  // pick 27 no longer exists
  });
  rig.script.Key(k::End).Key(k::Enter);
  menu.Show_Menu(r, false, pick, code);
  EXPECT_EQ(pick, 21);
}

TEST_F(MenuTest, CapitalLetterPrefixSearchesFromTheBar) {
  menu::MenuRecord r;
  menu.Reset_Menu(r);
  // The key of each topic is the first capital in its text, wherever it stands: F, S, A, X and S.
  // In "save As" that is the sixth character, which puts the specially coloured cell at column 36
  // + 5 = 41.
  const char* texts[] = {"open File", "Save", "save As", "eXit", "Search"};
  for (int n = 1; n <= 5; ++n) r.Set_Topic(n, texts[n - 1]);
  r.TopicCount = 5;
  r.KeyPrefix = menu::Capital_Letter_Prefix;
  std::int16_t pick = 1, code = -1;
  rig.script.Then([&] {
    // W = 9, box 10 + 10 + 1 wide from column 29; topics from column 36, row 11.
    EXPECT_TRUE(Shows(m, 36, 12, "S", 15, 1));  // first capital in the bar colour
    EXPECT_TRUE(Shows(m, 37, 12, "ave     ", 7, 1));
    EXPECT_TRUE(Shows(m, 41, 13, "A", 15, 1));
    EXPECT_TRUE(Shows(m, 36, 11, "open File", 15, 4));  // highlighted: no special letter
  });
  // A matching letter ends the menu without Enter, in either case. The pick is kept between these
  // calls, so each search starts from the topic that the one before it chose.
  rig.script.Type("s");
  menu.Show_Menu(r, false, pick, code);
  EXPECT_EQ(pick, 2);
  rig.script.Type("S");
  menu.Show_Menu(r, false, pick, code);
  EXPECT_EQ(pick, 2);  // the search starts at the bar itself
  rig.script.Type("x");
  menu.Show_Menu(r, false, pick, code);
  EXPECT_EQ(pick, 4);
  pick = 4;
  rig.script.Type("s");
  menu.Show_Menu(r, false, pick, code);
  EXPECT_EQ(pick, 5);  // from 4 onward, 5 comes before 2
  pick = 1;
  // No topic has Q as its capital, so the key is ignored and Enter is needed to end the menu on
  // the unchanged topic.
  rig.script.Type("q").Key(k::Enter);
  menu.Show_Menu(r, false, pick, code);
  EXPECT_EQ(pick, 1);
}

TEST_F(MenuTest, WidthFitting) {
  // The room for topics is 80 less both side gaps less 2: a gap of 5 leaves 68 and a gap of 30
  // leaves 18. A topic needs its width and one more cell, so two columns of 30 take 62 and fit,
  // while three would take 93. In the first case 68 / 3 is 22, which gives a width of 21.
  struct Case {
    int per_row;
    std::size_t text_length;
    int side_gap;
    int expected_width;
    int expected_per_row;
  } cases[] = {
      {3, 24, 5, 21, 3},   // 3 x 25 > 68, 3 x 22 <= 68: cut to 68 div 3 - 1
      {3, 30, 5, 30, 2},   // too wide to cut: fewer columns
      {1, 40, 30, 17, 1},  // a single column that cannot fit: cut to L - 1
      {2, 10, 5, 10, 2},
  };
  for (const Case& c : cases) {
    menu::MenuRecord r;
    menu.Reset_Menu(r);
    for (int n = 1; n <= 4; ++n) r.Set_Topic(n, std::string(c.text_length, 'a' + n));
    r.TopicCount = 4;
    r.KeyPrefix = menu::No_Prefix;
    r.TopicsPerRow = static_cast<std::uint8_t>(c.per_row);
    r.SideGap = static_cast<std::uint8_t>(c.side_gap);
    // Lay_Out_Menu returns a corrected record of its own within the layout. The checks read that
    // one, because r still holds the settings as they were asked for.
    const menu::MenuLayout layout = menu::Lay_Out_Menu(r);
    EXPECT_EQ(layout.width, c.expected_width) << c.per_row << " x " << c.text_length;
    EXPECT_EQ(layout.record.TopicsPerRow, c.expected_per_row);
    EXPECT_EQ(layout.record.Topics[0].size(), static_cast<std::size_t>(c.expected_width));
    EXPECT_LE(layout.x2, 80);
  }
}

TEST_F(MenuTest, KeepScreenPutsBackWhatTheMenuCovered) {
  // Rows 1 to 25 get the letters b to z, one letter each, so a row put back in the wrong place
  // would show.
  for (int y = 1; y <= 25; ++y) screen.Put_Text(1, y, 3, 0, std::string(80, 'a' + y % 26));
  const auto before = m.video().Text_Page();
  auto r = Record(4, menu::Number_Prefix);
  r.FrameStyle = 6;
  std::int16_t pick = 1, code = -1;
  // Without this check the test would also pass for a menu that never drew anything.
  rig.script.Then([&] { EXPECT_NE(m.video().Text_Page(), before); }).Key(k::Enter);
  menu.Show_Menu(r, true, pick, code);
  EXPECT_EQ(m.video().Text_Page(), before);
}

// When no further window can open, the menu must not take away a window it did not open.
TEST_F(MenuTest, KeepScreenLeavesOtherWindowsOpenWhenItsOwnCannotOpen) {
  // ASSERT stops the test if a window fails to open, since the check at the end means something
  // only when the nesting limit has really been reached.
  for (int i = 1; i <= screen::Windows::Max_Nested; ++i)
    ASSERT_TRUE(windows.Open_Window(i, i, i + 5, i + 3, 7, 1, 1));
  std::int16_t pick = 1, code = -1;
  rig.script.Key(k::Enter);
  menu.Show_Menu(Record(4, menu::Number_Prefix), true, pick, code);
  EXPECT_EQ(windows.Open_Count(), screen::Windows::Max_Nested);
}

TEST_F(MenuTest, KeyFilterCanEndTheMenuWithItsCode) {
  auto r = Record(6, menu::Number_Prefix);
  std::vector<int> topics_seen;
  // The filter gets each key with the topic the bar is on, before the menu acts on it, and may
  // change both key and code. Setting the key to 0 with a code ends the menu. Here the two 'w'
  // keys become Down and move the bar from 1 to 3, and 'q' then ends the menu there with 42.
  r.KeyFilter = [&](screen::KeyCode& key, std::int16_t topic, std::int16_t& code) {
    topics_seen.push_back(topic);
    if (key == 'q') {
      key = 0;
      code = 42;
    }
    if (key == 'w') key = screen::key::Down;  // filters may also swap keys
  };
  rig.script.Type("wwq");
  std::int16_t pick = 1, code = -1;
  menu.Show_Menu(r, false, pick, code);
  EXPECT_EQ(code, 42);
  EXPECT_EQ(pick, 3);
  EXPECT_EQ(topics_seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(MenuTest, MonochromeDefaults) {
  // The mode is set before the second TextScreen is built. The fixture's screen was built earlier
  // and still yields the colour defaults further down, though the machine is in mode 7 by then, so
  // the defaults follow the screen object and not the current mode.
  m.video().Set_Mode(7);
  screen::TextScreen mono(m);
  menu::Menu mono_menu(mono, windows, keys);
  menu::MenuRecord r;
  mono_menu.Reset_Menu(r);
  EXPECT_EQ(r.BarBack, 0);
  EXPECT_EQ(r.TextBack, 0);
  EXPECT_EQ(r.MarkFore, 15);
  menu.Reset_Menu(r);
  EXPECT_EQ(r.BarBack, 4);
  EXPECT_EQ(r.TextBack, 1);
  EXPECT_EQ(r.MarkFore, 12);
  EXPECT_EQ(r.KeyPrefix, 1);
  EXPECT_EQ(r.FrameStyle, 5);
  EXPECT_EQ(r.SideGap, 5);
  EXPECT_TRUE(r.EscLeaves);
}

}  // namespace

namespace {

// Settings the layout has to correct must never reach outside the screen or the topics.
TEST_F(MenuTest, ExtremeSettingsStayOnTheScreen) {
  // Each row pushes several fields out of range at once: a negative or excessive topic count, no
  // columns or 255 of them, gaps wider than the screen, corners at the far edge, and frame numbers
  // such as 200.
  struct Case {
    std::int16_t topics;
    std::uint8_t per_row, side_gap, column, row, frame;
  } cases[] = {
      {-5, 0, 0, 0, 0, 0},   {100, 1, 5, 0, 0, 5}, {30, 255, 0, 0, 0, 9},
      {6, 1, 255, 0, 0, 6},  {6, 3, 0, 80, 25, 7}, {12, 4, 2, 79, 24, 2},
      {1, 1, 39, 1, 1, 200}, {25, 1, 0, 0, 3, 0},  {26, 2, 5, 0, 25, 5},
  };
  for (const Case& c : cases) {
    auto r = Record(30, menu::Number_Prefix);
    r.Set_Topic(1, std::string(40, 'w'));
    r.TopicCount = c.topics;
    r.TopicsPerRow = c.per_row;
    r.SideGap = c.side_gap;
    r.Column = c.column;
    r.Row = c.row;
    r.FrameStyle = c.frame;
    r.Set_Title1("A title");
    const menu::MenuLayout layout = menu::Lay_Out_Menu(r);
    // The corrected count, not c.topics, is the limit for everything below: the last topic's row
    // and the pick at the end.
    const int n = layout.record.TopicCount;
    EXPECT_GE(n, 1);
    EXPECT_LE(n, menu::Max_Topics);
    EXPECT_GE(layout.column(), 1);
    EXPECT_GE(layout.row(), 1);
    EXPECT_LE(layout.x2, 80);
    EXPECT_LE(layout.y2, 25);
    EXPECT_LE(layout.Topic_Row(n), 25) << c.topics << " topics, row " << int(c.row);
    // Keys that wrap or jump run over the edges of the corrected layout, and Enter ends the menu.
    // The starting pick of 30 also has to be brought into range first.
    for (pc::KeyWord key : {k::End, k::Down, k::Up, k::Left, k::Space, k::Enter})
      rig.script.Key(key);
    std::int16_t pick = 30, code = -1;
    menu.Show_Menu(r, true, pick, code);
    EXPECT_GE(pick, 1);
    EXPECT_LE(pick, n);
  }
}

}  // namespace
