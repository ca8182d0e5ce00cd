#include "shell/speaker_sweep.h"

#include <gtest/gtest.h>

#include "support/rig.h"

namespace {

constexpr pc::Duration Count = pc::Machine::Count_Loop_Time;

struct SpeakerSweepTest : testing::Test {
  test::Rig rig;
  pc::Machine& m = rig.machine;

  // Port 61h as some earlier program left it: gate on, data off, upper bits set.
  SpeakerSweepTest() {
    m.Out(0x61, 0x31);
    m.speaker().Take_Edges();
    m.Clear_Bus_Record();
  }
};

TEST_F(SpeakerSweepTest, EachStepTogglesTheDataBitTwiceACycleWithALoopOfItsCount) {
  struct Case {
    std::int16_t from, to;
  } cases[] = {{400, 100}, {100, 400}};
  for (const Case& c : cases) {
    const pc::Duration start = m.clock().Now();
    shell::Speaker_Sweep(m, c.from, c.to, 2);
    const auto edges = m.speaker().Take_Edges();
    ASSERT_EQ(edges.size(), 300u * 4) << c.from;
    const int step = c.from > c.to ? -1 : 1;
    std::uint8_t previous = 0x31;
    pc::Duration at = start;
    for (std::size_t i = 0; i < edges.size(); ++i) {
      const int p = c.from + step * static_cast<int>(i / 4);
      ASSERT_EQ(edges[i].port61, previous ^ 0x02) << i;  // bit 1 only; the gate stays
      ASSERT_EQ(edges[i].at, at) << i;
      previous = edges[i].port61;
      at += p * Count;
    }
    EXPECT_EQ(m.In(0x61), 0x31);  // as found: every step toggles an even number of times
    EXPECT_EQ(m.clock().Now(), at);
    // To itself is never played: the last step is one count short of it.
    EXPECT_EQ(edges.back().at - edges[edges.size() - 2].at, (c.to - step) * Count);
  }
}

TEST_F(SpeakerSweepTest, NoStepsOrNoCyclesMakeNoSoundAndTakeNoTime) {
  struct Case {
    std::int16_t from, to, cycles;
  } cases[] = {{200, 200, 2}, {400, 100, 0}, {100, 400, -3}, {0, 0, 0}};
  for (const Case& c : cases) {
    shell::Speaker_Sweep(m, c.from, c.to, c.cycles);
    EXPECT_EQ(m.speaker().Pending_Edges(), 0u) << c.from << " " << c.cycles;
    EXPECT_EQ(m.clock().Now(), pc::Duration{0}) << c.from << " " << c.cycles;
  }
  EXPECT_EQ(m.In(0x61), 0x31);
}

TEST_F(SpeakerSweepTest, CountsBelowOneLoopNotAtAll) {
  shell::Speaker_Sweep(m, -2, 2, 1);  // p = -2, -1, 0, 1
  const auto edges = m.speaker().Take_Edges();
  ASSERT_EQ(edges.size(), 8u);
  EXPECT_EQ(edges[5].at, pc::Duration{0});  // p of 0 or less: no wait
  EXPECT_EQ(edges[7].at, Count);            // p = 1
  EXPECT_EQ(m.clock().Now(), 2 * Count);
}

}  // namespace
