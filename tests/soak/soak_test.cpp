#include <gtest/gtest.h>

#include "pc/machine.h"
#include "soak/soak_driver.h"

namespace {

// Every screen, a few thousand steps per seed, every promise checked at every step.
class SoakTest : public testing::TestWithParam<std::uint64_t> {};

TEST_P(SoakTest, EveryScreenKeepsItsPromises) {
  soak::SoakOptions options;
  options.seed = GetParam();
  options.events = 5000;
  soak::SoakResult result = soak::Run_Soak(options);
  if (!result.ok) FAIL() << soak::Describe(options, soak::Shrink(options, result));
  EXPECT_GE(result.events_run, options.events);
  // The stream went everywhere: into the forms and out with and without a file, and into the
  // boxes and the viewer.
  for (const char* visited :
       {"forms opened", "files saved", "forms left", "pop-ups over the menu", "editor help boxes"})
    EXPECT_GT(result.counts[visited], 0) << visited;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, testing::Values(1, 2, 3, 4));

// The soak reports what it is there to find, with the step it happened at.
TEST(SoakSelfTest, ABrokenPromiseIsReportedWithItsShortestPrefix) {
  struct Case {
    const char* what;
    std::function<void(pc::Machine&, long)> tamper;
    const char* reported;
  };
  const Case cases[] = {
      {"a leak",
       [](pc::Machine& m, long step) {
         if (step == 700) m.heap().Allocate(16);
       },
       "booked"},
      {"a cell",
       [](pc::Machine& m, long step) {
         if (step >= 900) m.video().Put_Cell(0, 24, 'X', 0x4F);
       },
       "25"},
  };
  for (const Case& c : cases) {
    soak::SoakOptions options;
    options.seed = 7;
    options.events = 3000;
    options.tamper = c.tamper;
    const soak::SoakResult result = soak::Run_Soak(options);
    ASSERT_FALSE(result.ok) << c.what;
    const soak::ShrunkFailure shrunk = soak::Shrink(options, result);
    EXPECT_LE(shrunk.shortest.events_run, result.failed_at) << c.what;
    EXPECT_FALSE(shrunk.shortest.ok) << c.what;
    EXPECT_NE(soak::Describe(options, shrunk).find("seed 7"), std::string::npos);
    EXPECT_NE(result.failure.find(c.reported), std::string::npos)
        << soak::Describe(options, shrunk);
  }
}

}  // namespace
