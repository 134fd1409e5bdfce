// The early game's pacing, measured on the game's own tuning: a change to
// data/tuning.jsonc that rushes or stalls the first caves fails here. The long
// figures (caves 5 to 9, hundreds of hours) are the simulator's report, not a test.
#include <gtest/gtest.h>

#include "balance/simulation.h"
#include "test_support.h"

namespace cavetap {
namespace {

constexpr double kMinute = 60;

TEST(Pacing, TheGreedyTapperOpensCavesTwoAndThreeInTheirWindows) {
  SimulationOptions options;
  options.strategy = Strategy::Greedy;
  options.tapsPerSecond = 2;
  options.hours = 1.5;
  const auto report = Simulate(options, testing::Data());
  ASSERT_TRUE(report.caveSeconds[1]) << "cave 2 within an hour and a half";
  EXPECT_GE(*report.caveSeconds[1], 10 * kMinute);
  EXPECT_LE(*report.caveSeconds[1], 30 * kMinute);
  ASSERT_TRUE(report.caveSeconds[2]) << "cave 3 within an hour and a half";
  EXPECT_GE(*report.caveSeconds[2], 30 * kMinute);
  EXPECT_LE(*report.caveSeconds[2], 90 * kMinute);
  EXPECT_EQ(report.refusedPurchases, 0);

  // The player who never taps is slower to cave 3 (and to every cave after it).
  options.strategy = Strategy::Idle;
  const auto idle = Simulate(options, testing::Data());
  EXPECT_TRUE(!idle.caveSeconds[2] || *idle.caveSeconds[2] > *report.caveSeconds[2]);
}

}  // namespace
}  // namespace cavetap
