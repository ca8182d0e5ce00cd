/*
 * Opens the two note files from the menu with Alt-N and Alt-R and checks that closing the viewer,
 * by key or by mouse, gives back the same page and picks nothing.
 */
#include <gtest/gtest.h>

#include "info/work_directory.h"
#include "pc/pc_keys.h"
#include "shell/program.h"
#include "support/rig.h"
#include "support/screen_match.h"

namespace {

namespace k = pc::keys;

TEST(ViewerHotkeys, AltNAndAltRShowTheirFilesOverTheMenuAndGiveItBack) {
  test::WorkDirectory dir;
  dir.Write("VKCNEWS.NOT", "The news\r\n");
  // The name is written in lower case on purpose: the viewer must find the file all the same and
  // show its title in capitals.
  dir.Write("vkcrules.not", "Rule one\r\n");
  test::Rig rig;
  pc::Machine& m = rig.machine;
  shell::Program program(m);
  pc::Video::Page menu{};
  rig.script.Key(k::Down)
      .Then([&] { menu = m.video().Text_Page(); })
      .Key(k::Alt('n'))
      .Then([&] {
        EXPECT_TRUE(test::Shows_Text(m, 35, 3, "VKCNEWS.NOT"));
        EXPECT_TRUE(test::Shows(m, 11, 4, "The news", 15, 1));
      })
      .Key(k::Esc)
      .Then([&] { EXPECT_EQ(m.video().Text_Page(), menu); })
      .Key(k::Alt('r'))
      .Then([&] {
        EXPECT_TRUE(test::Shows_Text(m, 34, 3, "VKCRULES.NOT"));
        EXPECT_TRUE(test::Shows_Text(m, 11, 4, "Rule one"));
      })
      .Key(k::F(10))
      .Then([&] { EXPECT_EQ(m.video().Text_Page(), menu); })
      .Key(k::Alt('x'));
  EXPECT_EQ(rig.Run([&] { program.Run(); }), 0);
  // Neither Esc nor F10, which closed the viewer, went on to the menu as a choice.
  EXPECT_EQ(program.Pick(), 1);  // the menu chose nothing meanwhile
}

TEST(ViewerHotkeys, ClosingWithTheMouseChoosesNothingOnTheMenu) {
  test::WorkDirectory dir;
  dir.Write("VKCNEWS.NOT", "The news\r\n");
  test::Rig rig;
  pc::Machine& m = rig.machine;
  shell::Program program(m);
  // Kept before the viewer opens and compared after the button is let go, so a press that went
  // through to the menu would show as a changed page.
  pc::Video::Page menu{};
  // The button is let go only after the window is gone: the menu must not take that press.
  rig.script.Then([&] { menu = m.video().Text_Page(); })
      .Key(k::Alt('n'))
      .Mouse_To(13, 3)
      .Mouse_Press(pc::MouseButton::Left)
      .Pause_Ms(300)
      .Mouse_Release(pc::MouseButton::Left)
      .Then([&] { EXPECT_EQ(m.video().Text_Page(), menu); })
      .Key(k::Alt('x'));
  EXPECT_EQ(rig.Run([&] { program.Run(); }), 0);
}

}  // namespace
