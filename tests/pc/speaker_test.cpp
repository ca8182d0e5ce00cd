// The speaker's port and tone on their own: what a front-end is handed.
#include "pc/speaker.h"

#include <gtest/gtest.h>

namespace {

TEST(Speaker, ATooLowToneIsTheTimersSlowestAndTooHighNone) {
  pc::Clock clock;
  pc::Speaker speaker(clock);
  // The expected divisor is 1193182 / hz rounded down and held within sixteen bits: 18 Hz would
  // need 66287 and becomes 65535, while 19 Hz fits with 62799.
  for (const auto& [hz, divisor] :
       {std::pair{1u, 65535}, {18u, 65535}, {19u, 62799}, {1000u, 1193}, {1193182u, 1}}) {
    speaker.Tone_On(hz);
    EXPECT_EQ(speaker.Take_Edges().back().divisor, divisor) << hz;
  }
}

TEST(Speaker, WhenNobodyTakesTheEdgesTheRestAreCountedAndATonesEndIsKept) {
  pc::Clock clock;
  pc::Speaker speaker(clock);
  speaker.Tone_On(440);
  // Starts at 1 because Tone_On() already left an edge: Max_Pending + 10 arrive in all, hence the
  // ten dropped.
  for (std::size_t i = 1; i < pc::Speaker::Max_Pending + 10; ++i)
    speaker.Write_Port61(speaker.Read_Port61() | pc::Speaker::Gate_Bit);  // still sounding
  EXPECT_EQ(speaker.Pending_Edges(), pc::Speaker::Max_Pending);
  EXPECT_EQ(speaker.Dropped_Edges(), 10u);
  speaker.Tone_Off();
  const std::vector<pc::Speaker::Edge> edges = speaker.Take_Edges();
  ASSERT_EQ(edges.size(), pc::Speaker::Max_Pending);
  // The silent edge gets into the full list at another's cost, which makes the dropped count 11.
  EXPECT_EQ(edges.back().port61 & (pc::Speaker::Gate_Bit | pc::Speaker::Data_Bit), 0);
  EXPECT_EQ(speaker.Dropped_Edges(), 11u);
}

}  // namespace
