/*
 * Checks a limiter that decides from the time stamps it is handed whether a bell may ring, so no
 * test waits on a real clock. Beeps come in through Ring_At and speaker edges through Take_Edges,
 * and both share one interval of 250 ms. Each case gets a fresh limiter, because the last ring and
 * the state of the tone carry over from call to call.
 */
#include "frontend/core/sound/bell_limiter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace frontend::core {
namespace {

using std::chrono::milliseconds;

constexpr std::uint8_t On = 0x03;
constexpr std::uint8_t Gate_Only = 0x01;
constexpr std::uint8_t Off = 0x00;

pc::Speaker::Edge Edge_At(int ms, std::uint8_t port61) {
  return {milliseconds(ms), port61, 1193};
}

TEST(BellLimiterTest, RingsAtMostFourTimesASecond) {
  BellLimiter bell;
  EXPECT_TRUE(bell.Ring_At(milliseconds(1000)));
  EXPECT_FALSE(bell.Ring_At(milliseconds(1000)));
  EXPECT_FALSE(bell.Ring_At(milliseconds(1249)));
  // The limit itself is far enough: 1249 ms is one short of 1000 + 250, and 1250 rings.
  EXPECT_TRUE(bell.Ring_At(milliseconds(1250)));
  // One held back does not count: the next one is measured from the last that rang.
  EXPECT_FALSE(bell.Ring_At(milliseconds(1400)));
  EXPECT_TRUE(bell.Ring_At(milliseconds(1500)));
}

TEST(BellLimiterTest, TheFirstBellRingsWhateverTheTime) {
  BellLimiter bell;
  EXPECT_TRUE(bell.Ring_At(milliseconds(0)));
}

TEST(BellLimiterTest, OnlyAToneThatStartsRings) {
  struct Case {
    const char* what;
    std::vector<pc::Speaker::Edge> edges;
    bool rings;
  };
  const Case cases[] = {
      {"no edges", {}, false},
      {"gate alone is no tone", {Edge_At(0, Gate_Only)}, false},
      {"a tone starts", {Edge_At(0, On)}, true},
      {"off and on again soon", {Edge_At(0, On), Edge_At(50, Off), Edge_At(100, On)}, true},
  };
  for (const Case& c : cases) {
    BellLimiter bell;
    EXPECT_EQ(bell.Take_Edges(c.edges), c.rings) << c.what;
  }
}

TEST(BellLimiterTest, AFastTuneRingsOncePerInterval) {
  BellLimiter bell;
  std::vector<pc::Speaker::Edge> tune;
  // Twenty tones 50 ms apart, each 25 ms long, go in as one batch, and a single true answers for
  // every ring in it.
  for (int ms = 0; ms < 1000; ms += 50) {
    tune.push_back(Edge_At(ms, On));
    tune.push_back(Edge_At(ms + 25, Off));
  }
  EXPECT_TRUE(bell.Take_Edges(tune));
  // Tones started at 0, 250, 500 and 750 ms rang; one at 950 ms is too soon after 750.
  EXPECT_FALSE(bell.Ring_At(milliseconds(999)));
  EXPECT_TRUE(bell.Ring_At(milliseconds(1000)));
}

TEST(BellLimiterTest, AToneHeldAcrossTwoTakesRingsOnce) {
  BellLimiter bell;
  EXPECT_TRUE(bell.Take_Edges({Edge_At(0, On)}));
  // No off edge came between, so this repeats a tone already on and starts nothing, though 500 ms
  // have passed.
  EXPECT_FALSE(bell.Take_Edges({Edge_At(500, On)}));
  EXPECT_FALSE(bell.Take_Edges({Edge_At(600, Off)}));
  EXPECT_TRUE(bell.Take_Edges({Edge_At(700, On)}));
}

TEST(BellLimiterTest, ABeepAndAToneShareTheLimit) {
  BellLimiter bell;
  EXPECT_TRUE(bell.Ring_At(milliseconds(0)));
  EXPECT_FALSE(bell.Take_Edges({Edge_At(100, On)}));
  // That tone is still on: letting it go and starting another later rings.
  EXPECT_TRUE(bell.Take_Edges({Edge_At(200, Off), Edge_At(300, On)}));
}

}  // namespace
}  // namespace frontend::core
