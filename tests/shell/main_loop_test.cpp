#include <gtest/gtest.h>

#include "pc/pc_keys.h"
#include "shell/program.h"
#include "shell/screen_images.h"
#include "support/rig.h"
#include "support/screen_match.h"
#include "text/cp437.h"

namespace {

namespace k = pc::keys;
using test::Shows;

struct MainLoopTest : testing::Test {
  test::Rig rig;
  pc::Machine& m = rig.machine;
  shell::Program program{m};

  std::optional<int> Run() {
    return rig.Run([&] { program.Run(); });
  }

  // The topic under the bar, read from the screen.
  int Highlighted() const {
    int found = 0;
    for (int n = 1; n <= 6; ++n)
      if (test::Attr_At(m, 23, 17 + n) == screen::Attribute(15, 1)) found = found ? -1 : n;
    return found;
  }
};

TEST_F(MainLoopTest, StatusLineAndMenuOverTheBackdrop) {
  rig.script.Then([&] {
    EXPECT_TRUE(Shows(m, 1, 25, "   F1  HELP   ", 11, 3));
    EXPECT_TRUE(Shows(m, 15, 25, "│"_cp437, 0, 3));
    EXPECT_TRUE(Shows(m, 16, 25,
                      "         Slap Enter Over Your Choice to Fill Out An App          ", 11, 3));
    EXPECT_TRUE(Shows(m, 22, 18, "\x10", 11, 1));
    EXPECT_TRUE(Shows(m, 23, 18, "CODER    - Apply as a ZyNTH Coder     ", 15, 1));
    EXPECT_TRUE(Shows(m, 23, 23, "HQ BOARD - Apply to VKC as a HQ Board ", 7, 0));
    // Outside the menu area the backdrop shows.
    for (int y : {1, 17, 24})
      for (int x = 1; x <= 80; ++x)
        ASSERT_EQ(test::Attr_At(m, x, y), images::MainBackdrop[((y - 1) * 80 + x - 1) * 2 + 1]);
  });
  rig.script.Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
}

TEST_F(MainLoopTest, ChosenTopicStaysHighlightedOnTheNextPass) {
  rig.script.Keys({k::Down, k::Down, k::Enter})
      .Then([&] { EXPECT_EQ(Highlighted(), 3); })
      .Keys({k::Esc})
      .Then([&] { EXPECT_EQ(Highlighted(), 6); })
      .Keys({k::Enter})
      .Then([&] { EXPECT_EQ(Highlighted(), 6); })
      .Keys({k::Down, k::Typed('5'), k::F(2), k::Alt('a'), k::F(1)})
      .Then([&] { EXPECT_EQ(Highlighted(), 1); })
      .Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(program.Pick(), 6);  // the pick changes only when the menu returns
}

TEST_F(MainLoopTest, AltXLeavesTheExitScreenWithTheCursorUnderIt) {
  rig.script.Key(k::Alt('x'));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(m.video().Text_Page(), images::ExitScreen);
  EXPECT_EQ(m.video().Cursor_Col() + 1, 1);
  EXPECT_EQ(m.video().Cursor_Row() + 1, 15);
  EXPECT_EQ(m.video().Cursor_Start(), 5);
  EXPECT_EQ(m.video().Cursor_End(), 6);
  EXPECT_TRUE(rig.script.Finished());
}

TEST_F(MainLoopTest, MainMenuRecordHoldsTheSixKinds) {
  program.Setup_Main_Menu();
  const menu::MenuRecord& r = program.Main_Menu();
  EXPECT_EQ(r.TopicCount, 6);
  EXPECT_EQ(r.Topics[1], "COURiER  - Apply as a VaRKuLoN Courier");
  EXPECT_EQ(r.Column, 22);
  EXPECT_EQ(r.Row, 18);
  EXPECT_EQ(r.KeyPrefix, 0);
  EXPECT_EQ(r.FrameStyle, 0);
  EXPECT_FALSE(r.EscLeaves);
}

}  // namespace
