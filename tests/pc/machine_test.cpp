/*
 * Checks the basic parts of the simulated PC on their own: clock, keyboard buffer, key codes,
 * video BIOS queries and delays. Time is virtual and moves when a test advances it or the machine
 * waits, so exact values can be compared. The two keyboard reads draw on one buffer but translate
 * keys differently.
 */
#include "pc/machine.h"

#include <gtest/gtest.h>

#include "pc/pc_keys.h"
#include "support/rig.h"

namespace {

TEST(PcClock, BiosTicksRunAtTheTimerRate) {
  pc::Clock clock;
  EXPECT_EQ(clock.Bios_Ticks(), 0u);
  // At 18.2065 ticks a second, 54 ms make 0.983 of a tick and 55 ms make 1.001; the count is
  // rounded down.
  clock.Advance(std::chrono::milliseconds(54));
  EXPECT_EQ(clock.Bios_Ticks(), 0u);  // one tick is 54.9254 ms
  clock.Advance(std::chrono::milliseconds(1));
  EXPECT_EQ(clock.Bios_Ticks(), 1u);
  clock.Advance_To(std::chrono::hours(1));
  EXPECT_EQ(clock.Bios_Ticks(), 65543u);      // 3600 s * 1193182 / 65536
  clock.Advance_To(std::chrono::seconds(1));  // time never goes back
  EXPECT_EQ(clock.Now(), std::chrono::hours(1));
}

TEST(PcKeyboard, StandardReadsTurnGreyKeysToZeroAndSkipEnhancedOnlyKeys) {
  // F11 is skipped by the first standard read, and Up loses its E0h character because it has a
  // scan code. The typed E0h has scan 0 and must stay. An empty buffer yields no value.
  pc::Keyboard kb;
  kb.Push(pc::keys::F11);
  kb.Push(pc::keys::Up);
  kb.Push(pc::keys::Typed(0xE0));  // alpha typed on the keypad: character E0h, scan 0
  EXPECT_EQ(kb.Read_Standard(), (pc::KeyWord{0x48, 0}));
  EXPECT_EQ(kb.Read_Standard(), (pc::KeyWord{0, 0xE0}));
  EXPECT_FALSE(kb.Read_Standard());

  kb.Push(pc::keys::F11);
  kb.Push(pc::keys::Up);
  EXPECT_EQ(kb.Read_Enhanced(), pc::keys::F11);
  EXPECT_EQ(kb.Read_Enhanced(), (pc::KeyWord{0x48, 0xE0}));
}

TEST(PcKeyboard, FullBufferDropsNewKeysWithABeepEach) {
  pc::Keyboard kb;
  // Pushes 'a' to 't'. The buffer has room for 15, so the last five are lost and the oldest keys
  // are kept.
  for (char c = 'a'; c < 'a' + 20; ++c) kb.Push(pc::keys::Typed(c));
  EXPECT_EQ(kb.Full_Beeps(), 5u);
  std::string kept;
  while (auto key = kb.Read_Enhanced()) kept += static_cast<char>(key->character);
  EXPECT_EQ(kept, "abcdefghijklmno");
}

TEST(PcKeys, TypedCharactersCarryUsScanCodes) {
  struct Case {
    char ch;
    std::uint8_t scan;
  } cases[] = {{'1', 0x02}, {'0', 0x0B}, {'q', 0x10}, {'P', 0x19}, {'a', 0x1E}, {'L', 0x26},
               {'z', 0x2C}, {'M', 0x32}, {' ', 0x39}, {'?', 0x35}, {'!', 0x02}, {'"', 0x28}};
  for (const Case& c : cases)
    EXPECT_EQ(pc::keys::Scan_For_Character(static_cast<std::uint8_t>(c.ch)), c.scan) << c.ch;
  EXPECT_EQ(pc::keys::Alt('x'), (pc::KeyWord{0x2D, 0}));
  EXPECT_EQ(pc::keys::Alt('E'), (pc::KeyWord{0x12, 0}));
  EXPECT_EQ(pc::keys::Ctrl('a'), (pc::KeyWord{0x1E, 1}));
}

TEST(PcVideo, AdapterQueriesAnswerByAdapterClass) {
  pc::Video v;
  pc::Registers r;
  r.ax = 0x1C00;
  v.Int10(r);
  EXPECT_EQ(r.Al(), 0x1C);
  v.Set_Adapter(pc::Adapter::Ega);
  // The registers are cleared because the call writes its answer into them, and an old 1Ch would
  // look like support.
  r = {};
  r.ax = 0x1C00;
  v.Int10(r);
  EXPECT_EQ(r.Al(), 0x00);
  r = {};
  r.ax = 0x1200;
  r.bx = 0x10;
  // A marker value: an adapter that knows this query overwrites CX, and one that does not leaves
  // it alone.
  r.cx = 0xFFFF;
  v.Int10(r);
  EXPECT_NE(r.cx, 0xFFFF);
  v.Set_Adapter(pc::Adapter::None);
  r.cx = 0xFFFF;
  v.Int10(r);
  EXPECT_EQ(r.cx, 0xFFFF);
}

TEST(PcMachine, DelaysPassVirtualTimeWithoutTakingQueuedInput) {
  test::Rig rig;
  rig.script.Key(pc::keys::Enter);
  rig.machine.Delay(std::chrono::milliseconds(1500));
  EXPECT_EQ(rig.machine.clock().Now(), std::chrono::milliseconds(1500));
  // The Enter is still in the script after the delay and has not reached the keyboard buffer.
  EXPECT_TRUE(rig.machine.keyboard().Empty());
  EXPECT_FALSE(rig.script.Finished());
}

}  // namespace
