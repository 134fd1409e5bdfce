// The stand-ins of the outside services, played through the console's picture with presses.
#include "sim/service_stand_ins.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace cavetap {
namespace {

// Prepares the saved state, loads an ad and opens the shop, so that a test can press a shop button
// straight away. The order matters: the reload follows the changed check value, and the waits give
// each step time to pass before the next press.
constexpr const char* kPlayed =
    "set FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 1\ncall UnlockAnim.BottonFc\nwait 1\n"
    "ad load ok\npress Canvas/Menu/Shop\nwait 1\n";

// One way to end the video: how long the test waits before pressing Close, and whether gold must
// have been paid by then.
struct Ending {
  const char* name;
  double secondsWatched;
  bool rewarded;
};

class StandInVideo : public ::testing::TestWithParam<Ending> {};

// The gold is read before the bonus is pressed and compared after the video has closed. Both
// endings press the same Close button, so only the time watched separates them.
TEST_P(StandInVideo, PaysOnlyWhenClosedAfterItsCountdown) {
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  ASSERT_EQ(testing::Script(game, kPlayed), "");
  const std::int64_t before = testing::Number(game, "get Gold");
  ASSERT_EQ(testing::Script(game, "press Canvas/ShopPanel/ShopOffer/GoldBonus\nframes 1"), "");
  EXPECT_EQ(testing::Ask(game, "ad state"), "showing");
  EXPECT_EQ(testing::Ask(game, "shown ServiceStandIns.video"), "true");
  EXPECT_EQ(testing::Script(game, "wait " + std::to_string(GetParam().secondsWatched) +
                                      "\npress Overlay/Services/Video/Close\nframes 2"),
            "");
  EXPECT_NE(testing::Ask(game, "ad state"), "showing");
  EXPECT_EQ(testing::Ask(game, "shown ServiceStandIns.video"), "false");
  // The comparison works in both directions: a rewarded ending must raise the gold, and an early
  // one must not.
  EXPECT_EQ(testing::Number(game, "get Gold") > before, GetParam().rewarded);
}

// Both times are derived from the countdown's own length, two seconds short of it and half a
// second past it, so the cases still hold if that length changes.
INSTANTIATE_TEST_SUITE_P(Endings, StandInVideo,
                         ::testing::Values(Ending{"ClosedEarly", kStandInVideoSeconds - 2, false},
                                           Ending{"WatchedToTheEnd", kStandInVideoSeconds + 0.5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Buys one pack and cancels another in the same game. The gem count is read again after the
// purchase, so the cancelled pack is measured against the new total and not the first one.
TEST(StandInPurchase, BuyCompletesAndCancelFailsThePack) {
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  ASSERT_EQ(testing::Script(game, kPlayed), "");
  const std::int64_t gems = testing::Number(game, "get Gem");
  ASSERT_EQ(testing::Script(game, "press Canvas/ShopPanel/Red03\nframes 1"), "");
  EXPECT_EQ(testing::Ask(game, "shown ServiceStandIns.purchase"), "true");
  EXPECT_EQ(testing::Script(game, "press Overlay/Services/Purchase/Buy\nframes 1"), "");
  EXPECT_GT(testing::Number(game, "get Gem"), gems) << "a completed purchase pays its gems";
  EXPECT_EQ(testing::Ask(game, "shown ServiceStandIns.purchase"), "false");

  const std::int64_t paid = testing::Number(game, "get Gem");
  // A frame passes after the pack is pressed, so that the purchase picture is up before its Cancel
  // button is pressed.
  ASSERT_EQ(testing::Script(game, "press Canvas/ShopPanel/Red8\nframes 1\npress Overlay/Services/Purchase/Cancel\nframes 1"),
            "");
  EXPECT_EQ(testing::Number(game, "get Gem"), paid);
  EXPECT_EQ(testing::Ask(game, "shown IAPvalueManager.textss"), "true") << "a failed purchase shows its message";
}

}  // namespace
}  // namespace cavetap
