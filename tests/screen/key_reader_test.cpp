/*
 * Checks how key words and mouse steps become one-byte key codes. The tests queue input on the
 * rig's script and then call Read_Key, which plays the script while it waits and returns one code
 * a call. Extended_Key tells whether the code just read came from a special key or the mouse, so
 * it must be asked before the next read. Timing runs on the machine's own clock.
 */
#include "screen/key_reader.h"

#include <gtest/gtest.h>

#include "pc/pc_keys.h"
#include "support/rig.h"

namespace {

namespace k = pc::keys;
using screen::KeyCode;

// The order of the members matters: the screen is built on the rig's machine, and the reader on
// both.
struct KeyReaderTest : testing::Test {
  test::Rig rig;
  screen::TextScreen screen{rig.machine};
  screen::KeyReader keys{screen, rig.machine};
};

// Scans up to 127 come back with 128 added, those from 128 to 140 with 6 added: F10 is 68 + 128 =
// 196, F11 is 133 + 6 = 139. Codes can therefore collide, as the typed box line is also 196, and
// only the extended flag tells them apart.
TEST_F(KeyReaderTest, TranslatesBiosWordsToKeyCodes) {
  struct Case {
    pc::KeyWord word;
    KeyCode code;
    bool extended;
  } cases[] = {
      {k::Typed('a'), 'a', false},
      {k::Enter, 13, false},
      {k::Esc, 27, false},
      {k::BackSpace, 8, false},
      {k::Tab, 9, false},
      {k::Typed(0xC4), 196, false},  // typed box line
      {k::Typed(0xE0), 0xE0, false},
      {k::Shift_Tab, 143, true},
      {k::Alt('e'), 146, true},
      {k::Alt('r'), 147, true},
      {k::Alt('a'), 158, true},
      {k::Alt('d'), 160, true},
      {k::Alt('x'), 173, true},
      {k::Alt('n'), 177, true},
      {k::F(1), 187, true},
      {k::F(10), 196, true},
      {k::Home, 199, true},
      {k::Up, 200, true},
      {k::Left, 203, true},
      {k::Right, 205, true},
      {k::End, 207, true},
      {k::Down, 208, true},
      {k::PgDn, 209, true},
      {k::Ins, 210, true},
      {k::Del, 211, true},
      {k::Ctrl_Left, 243, true},
      {k::Ctrl_Right, 244, true},
      {k::Ctrl_F(5), 226, true},
      {{0x78, 0}, 248, true},
      {{0x7F, 0}, 255, true},  // Alt-1, last passed scan
      {{0x80, 0}, 134, true},
      {k::Ctrl_PgUp, 138, true},  // scan + 6 above 127
      {k::F11, 139, true},
      {{0x8C, 0}, 146, true},
  };
  for (const Case& c : cases) rig.script.Key(c.word);
  for (const Case& c : cases) {
    EXPECT_EQ(keys.Read_Key(), c.code) << "scan " << int(c.word.scan);
    EXPECT_EQ(keys.Extended_Key(), c.extended) << "scan " << int(c.word.scan);
  }
}

TEST_F(KeyReaderTest, DropsExtendedKeysWithoutACode) {
  // Scans outside the passed ranges: 0..14, 26..29, 39..43, 51..58, 74, 76, 78, above 140.
  for (std::uint8_t scan :
       {0x03, 0x0E, 0x1A, 0x1D, 0x27, 0x2B, 0x33, 0x3A, 0x4A, 0x4C, 0x4E, 0x8D, 0xA5})
    rig.script.Key({scan, 0});
  // The ordinary key comes last as a marker: had one of the scans before it given a code, the
  // first read would return that instead.
  rig.script.Key(k::Typed('z'));
  EXPECT_EQ(keys.Read_Key(), 'z');
}

// The hook gets the code by reference, so it records 'a' while the caller receives the 'b' it put
// there.
TEST_F(KeyReaderTest, HookSeesEveryCodeLastAndMayChangeIt) {
  std::vector<KeyCode> seen;
  keys.Set_Key_Hook([&](KeyCode& key) {
    seen.push_back(key);
    if (key == 'a') key = 'b';
  });
  rig.script.Type("ac");
  EXPECT_EQ(keys.Read_Key(), 'b');
  EXPECT_EQ(keys.Read_Key(), 'c');
  EXPECT_EQ(seen, (std::vector<KeyCode>{'a', 'c'}));
}

TEST_F(KeyReaderTest, MouseMovesAreDirectionsFromTheCentre) {
  struct Case {
    int columns, rows;
    KeyCode code;
  } cases[] = {
      {0, -1, 128}, {0, 1, 129}, {-1, 0, 130}, {1, 0, 131}, {5, 2, 129},  // rows win
  };
  for (const Case& c : cases) rig.script.Mouse_By(c.columns, c.rows);
  for (const Case& c : cases) {
    EXPECT_EQ(keys.Read_Key(), c.code) << c.columns << "," << c.rows;
    EXPECT_TRUE(keys.Extended_Key());
    // A column is 8 pixels wide, so X 312 is column 40. The pointer still stands where it moved
    // when the call returns.
    EXPECT_EQ(rig.machine.mouse().X() / 8 + 1, 40 + c.columns);  // moved from the centre
  }
  // After each call the pointer was put back at column 40, row 13.
  rig.script.Then([&] {
    EXPECT_EQ(rig.machine.mouse().X() / 8 + 1, 40);
    EXPECT_EQ(rig.machine.mouse().Y() / 8 + 1, 13);
  });
  rig.script.Key(k::Enter);
  EXPECT_EQ(keys.Read_Key(), 13);
}

TEST_F(KeyReaderTest, ColumnThresholdHoldsBackSmallSidewaysMoves) {
  keys.Set_Mouse_Threshold(2);
  rig.script.Mouse_By(1, 0).Key(k::Enter);
  EXPECT_EQ(keys.Read_Key(), 13);  // one column is below the threshold
  // Two columns left count only from the centre: from the 41 of the move before, the pointer would
  // end at 39, one column off and below the threshold.
  rig.script.Mouse_By(-2, 0);
  EXPECT_EQ(keys.Read_Key(), 130);
}

TEST_F(KeyReaderTest, ButtonsAreReportedAfterTheirReleaseAndASettlingPause) {
  rig.script.Mouse_Press(pc::MouseButton::Right)
      .Pause_Ms(500)
      .Mouse_Release(pc::MouseButton::Right);
  const auto before = rig.machine.clock().Now();
  EXPECT_EQ(keys.Read_Key(), 132);
  EXPECT_TRUE(keys.Extended_Key());
  // The button is held for 500 ms, so at least 200 ms must pass after its release.
  EXPECT_GE(rig.machine.clock().Now() - before, std::chrono::milliseconds(700));
  rig.script.Click(pc::MouseButton::Left);
  EXPECT_EQ(keys.Read_Key(), 133);
  EXPECT_TRUE(rig.script.Finished());
}

TEST_F(KeyReaderTest, WithoutAMouseDriverTheMouseIsNeverRead) {
  test::ScriptHost script;
  pc::Machine machine(script);  // no driver installed
  screen::TextScreen s(machine);
  screen::KeyReader reader(s, machine);
  script.Mouse_By(3, 3).Click(pc::MouseButton::Left).Key(k::Typed('q'));
  EXPECT_EQ(reader.Read_Key(), 'q');
}

// An empty script throws instead of waiting for ever, so a test that queues too few keys ends at
// once.
TEST_F(KeyReaderTest, WaitingWithNothingLeftFailsClearly) {
  EXPECT_THROW(keys.Read_Key(), test::ScriptExhausted);
}

}  // namespace
