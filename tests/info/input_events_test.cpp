/*
 * Feeds scripted keys, mouse moves, clicks and pauses to an info::InputReader and checks the event
 * codes it returns. A test queues steps on the script first, and the reader's calls then play them
 * out on the rig's machine, so the order of queueing is the order of input. Googletest builds a
 * fresh fixture for each test, but cases looped inside one test share the machine, its clock and
 * the script. A step left unread or a button left down would therefore spill into the next case.
 */
#include "info/input_events.h"

#include <gtest/gtest.h>

#include "pc/pc_keys.h"
#include "support/rig.h"

namespace {

namespace k = pc::keys;
namespace e = info::event;
using info::InputEvent;
using pc::MouseButton;

struct InputEventsTest : testing::Test {
  // Declared first because the two references below bind to its members during construction.
  test::Rig rig;
  pc::Machine& m = rig.machine;
  test::ScriptHost& script = rig.script;
};

TEST_F(InputEventsTest, KeysBecomeCharactersOrScanCodesWithTheShiftAdjustments) {
  struct Case {
    pc::KeyWord word;
    std::uint8_t shift;
    bool enhanced;
    InputEvent expected;
  } cases[] = {
      {k::Typed('a'), 0, true, 'a'},
      {k::Enter, 0, true, e::Enter},
      {k::Esc, 0, true, e::Esc},
      {k::F(10), 0, true, e::F10},
      {k::F(5), 0, true, e::F5},
      {k::Ctrl_F(5), pc::shift::Ctrl, true, e::Ctrl_F5},
      {k::Alt_F(5), pc::shift::Alt, true, e::Alt_F5},
      {k::Ctrl_PgDn, pc::shift::Ctrl, true, e::Ctrl_PgDn},
      {k::Ctrl_PgUp, pc::shift::Ctrl, true, e::Ctrl_PgUp},
      {k::Up, 0, true, e::Up},
      {k::PgDn, 0, true, e::PgDn},
      // Home..Del: Alt +80, Shift on an enhanced keyboard +100, Ctrl +120, in that order.
      {k::Down, pc::shift::Left_Shift, true, 436},
      {k::Home, pc::shift::Right_Shift, true, 427},
      {k::Down, pc::shift::Left_Shift, false, e::Down},
      {k::Del, pc::shift::Ctrl, true, 459},
      {k::Home, pc::shift::Alt | pc::shift::Left_Shift | pc::shift::Ctrl, true, 407},
      {k::Left, pc::shift::Left_Shift | pc::shift::Ctrl, true, 431},
      {k::Left, pc::shift::Left_Shift | pc::shift::Ctrl, false, 451},
      // Keys outside Home..Del keep their code whatever is held.
      {k::F(10), pc::shift::Left_Shift, true, e::F10},
      // Character E0h typed on the keypad comes with scan code 0 and reads as an extended key.
      {k::Typed(0xE0), 0, true, 256},
  };
  // The expected numbers follow from the plain codes: Home is 327, so Shift gives 427, and with
  // Alt, Shift and Ctrl all held Alt wins with 407. Left is 331: Shift and Ctrl together give 431
  // on an enhanced keyboard, but 451 on a plain one, where Shift is passed over.
  for (const Case& c : cases) {
    // Set before the reader is built, so the reader sees the right keyboard type from its
    // construction on.
    m.keyboard().Set_Enhanced(c.enhanced);
    info::InputReader reader(m);
    EXPECT_EQ(reader.Enhanced_Keyboard(), c.enhanced);
    script.Key(c.word, c.shift);
    EXPECT_EQ(reader.Read_Event(), c.expected)
        << "scan " << int(c.word.scan) << " shift " << int(c.shift) << " enhanced " << c.enhanced;
  }
  EXPECT_TRUE(script.Finished());
}

TEST_F(InputEventsTest, WithoutAMouseDriverButtonsAreNeverRead) {
  // A separate host and machine, since the fixture's own machine has a mouse driver.
  test::ScriptHost host;
  pc::Machine bare(host);  // no driver installed
  info::InputReader reader(bare);
  EXPECT_FALSE(reader.Mouse_Present());
  // The press is queued ahead of the key, so getting 'x' first shows that the press was passed
  // over.
  host.Mouse_To(10, 5).Mouse_Press(MouseButton::Left).Key(k::Typed('x'));
  EXPECT_EQ(reader.Read_Event(), 'x');
  EXPECT_FALSE(bare.mouse().Pointer_Shown());
}

TEST_F(InputEventsTest, ButtonsGiveTheirEventAndCell) {
  info::InputReader reader(m);
  EXPECT_TRUE(reader.Mouse_Present());
  EXPECT_EQ(reader.Mouse_Buttons(), 2);
  script.Mouse_To(12, 7).Mouse_Press(MouseButton::Right);
  EXPECT_EQ(reader.Read_Event(), e::Right_Button);
  EXPECT_EQ(reader.Mouse_Column(), 12);
  EXPECT_EQ(reader.Mouse_Row(), 7);
  EXPECT_EQ(reader.Last_Event(), e::Right_Button);
  script.Mouse_Release(MouseButton::Right);
  reader.Wait_For_Release();
  // Both buttons pressed together soon after: the new presses name both.
  script.Mouse_Press(MouseButton::Left).Mouse_Press(MouseButton::Right);
  EXPECT_EQ(reader.Read_Event(), e::Left_Button);  // the left one went down first
  EXPECT_EQ(reader.Read_Event(), e::Right_Button) << "the right press is new, the left one held";
}

TEST_F(InputEventsTest, DoubleClickNeedsTheSameCellWithinFiveTicks) {
  struct Case {
    int second_column;
    // A timer tick lasts about 55 ms, so 200 ms is some 3.6 ticks and 400 ms some 7.3, one on each
    // side of the limit.
    long pause_ms;
    InputEvent expected;
  } cases[] = {
      {10, 0, e::Left_Double},
      {10, 200, e::Left_Double},  // 3 ticks later
      {11, 0, e::Left_Button},    // another cell
      {10, 400, e::Left_Button},  // 7 ticks later
  };
  for (const Case& c : cases) {
    info::InputReader reader(m);
    script.Mouse_To(10, 5).Mouse_Press(MouseButton::Left);
    // An assertion, because the second click proves nothing unless the first was read as a single
    // one.
    ASSERT_EQ(reader.Read_Event(), e::Left_Button);
    script.Mouse_Release(MouseButton::Left);
    // The button must be up before the next press, or it would count as held and repeat.
    reader.Wait_For_Release();
    script.Pause_Ms(c.pause_ms).Mouse_To(c.second_column, 5).Mouse_Press(MouseButton::Left);
    EXPECT_EQ(reader.Read_Event(), c.expected) << c.second_column << " after " << c.pause_ms;
    script.Mouse_Release(MouseButton::Left);
    reader.Wait_For_Release();
    // About 18 ticks pass, so the next case's first click, again at column 10, row 5, cannot pair
    // with this one.
    m.Wait_For_Input(m.clock().Now() + std::chrono::milliseconds(1000));  // no double next
  }
}

TEST_F(InputEventsTest, AHeldButtonRepeatsWithTheFrontEndAskedBetweenRepeats) {
  info::InputReader reader(m);
  script.Mouse_To(3, 3).Mouse_Press(MouseButton::Left);
  EXPECT_EQ(reader.Read_Event(), e::Left_Button);
  // Taken after the first event, so the counts below cover the repeats alone.
  const int waits = script.Input_Waits();
  const pc::Duration before = m.clock().Now();
  // No further press is scripted; these events come from the button still being down.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(reader.Read_Event(), e::Left_Button);
  EXPECT_EQ(script.Input_Waits(), waits + 3);
  EXPECT_GE(m.clock().Now() - before, 3 * std::chrono::milliseconds(50));
  // A release between repeats is seen: the next event is whatever comes next.
  script.Mouse_Release(MouseButton::Left).Key(k::Esc);
  EXPECT_EQ(reader.Read_Event(), e::Esc);
}

TEST_F(InputEventsTest, PointerStartsHiddenAndShowsAndHidesOnce) {
  m.mouse().Show();  // whatever was before, the reader's driver check hides it
  info::InputReader reader(m);
  EXPECT_FALSE(m.mouse().Pointer_Shown());
  EXPECT_FALSE(reader.Pointer_Shown());
  reader.Show_Pointer();
  reader.Show_Pointer();
  EXPECT_TRUE(m.mouse().Pointer_Shown());
  // One hide must undo two shows, so repeated shows may not add up.
  reader.Hide_Pointer();
  EXPECT_FALSE(m.mouse().Pointer_Shown());
  reader.Show_Pointer();
  EXPECT_TRUE(m.mouse().Pointer_Shown());
}

TEST_F(InputEventsTest, WaitForReleaseClearsThePressCounts) {
  info::InputReader reader(m);
  script.Mouse_Press(MouseButton::Left).Mouse_Release(MouseButton::Left);
  // One wait for each of the two scripted steps, so that press and release have both happened
  // before the counts are cleared.
  m.Wait_For_Input();
  m.Wait_For_Input();
  reader.Wait_For_Release();
  EXPECT_EQ(m.mouse().Take_Presses(MouseButton::Left), 0);
  EXPECT_EQ(m.mouse().Take_Releases(MouseButton::Left), 0);
}

}  // namespace
