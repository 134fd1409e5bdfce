/*
 * Drives the whole game through console commands to check what a finger or the back key does on
 * the field. A gesture is either a swipe, which changes the stage, or a tap, which pays gold,
 * counts, sounds and leaves an effect. Gold limits, critical taps and a covering panel change what
 * a tap yields. Expected totals build on the new game's 15000 gold and one gold per tap unless a
 * script sets other values.
 */
#include "field/field_controller.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

// SetUp ends by reading the sounds and the log to empty them, so later readings start clean.
class FieldControllerTest : public ::testing::Test {
 protected:
  ConsoleDriver game{testing::GameAt("2026-03-01T12:00:00"), testing::Data()};
  // The first cave is open, so that nothing covers the field.
  void SetUp() override { Script(game, "set GroundLevel 1\nreload\nsounds\nlog"); }
};

TEST_F(FieldControllerTest, TapPaysCountsSoundsAndLeavesAnEffectWhereTheFingerWas) {
  EXPECT_EQ(Script(game, "tap 540 960\nget Gold\nget ClickCounter\nget Click24hour\nsounds\ncount TapEffect"),
            "15001\n1\n1\nInstateManager.chainsd\n1\n");
  EXPECT_EQ(Ask(game, "field InstateManager.x1"), "0");
  EXPECT_EQ(Script(game, "wait 1\ncount InstateManager.gemprefab"), "0\n") << "the effect removes itself";
}

TEST_F(FieldControllerTest, OnlyAHorizontalMoveOfMoreThan500PixelsIsASwipe) {
  Script(game, "set GroundLevel 9\nreload");  // every stage open, so taps pay wherever the swipes lead
  struct Case {
    const char* gesture;
    const char* stage;
    const char* gold;
  };
  // Stage and gold carry over from row to row. Only the horizontal distance counts: the vertical
  // drag moves 20 pixels sideways and so pays as a tap, while 501 pixels either way change the
  // stage and pay nothing.
  const Case cases[] = {
      {"swipe 800 100 300 100", "0", "15001"},   // exactly 500 pixels: a tap
      {"swipe 801 100 300 100", "1", "15001"},   // 501 to the left: next stage
      {"swipe 500 0 520 1900", "1", "15002"},    // a long vertical drag is a tap
      {"swipe 100 100 601 100", "0", "15002"},   // 501 to the right: previous stage
      {"swipe 100 100 600 100", "0", "15003"},
  };
  for (const Case& c : cases) {
    Script(game, c.gesture);
    EXPECT_EQ(Script(game, "get Stagemode\nget Gold"), std::string(c.stage) + "\n" + c.gold + "\n") << c.gesture;
  }
}

TEST_F(FieldControllerTest, SwipeChangesStageWithItsSoundButNotPastEitherEnd) {
  EXPECT_EQ(Script(game, "swipe 1000 5 0 5\nget Stagemode\nsounds"), "1\nInstateManager.stagesd\n");
  // Stages run from 0 to 8. A swipe past either end is neither a stage change nor a tap, hence no
  // sound at all.
  EXPECT_EQ(Script(game, "set Stagemode 8\nswipe 1000 5 0 5\nget Stagemode\nsounds"), "8\n-\n");
  EXPECT_EQ(Script(game, "set Stagemode 0\nswipe 0 5 1000 5\nget Stagemode\nsounds"), "0\n-\n");
}

TEST_F(FieldControllerTest, WhileAPanelCoversTheFieldTapsDoNothingButSwipesStillWork) {
  // This flag alone blocks taps, without a panel being opened; the back key test shows the exit
  // panel setting it too.
  Script(game, "setfield DataController.screencont true");
  EXPECT_EQ(Script(game, "tap 540 960\nget Gold\nget ClickCounter\nget Click24hour\nsounds\ncount TapEffect"),
            "15000\n0\n0\n-\n0\n");
  EXPECT_EQ(Script(game, "swipe 1000 5 0 5\nget Stagemode"), "1\n");
}

TEST_F(FieldControllerTest, AtTheGoldCeilingATapPaysNothingButStillCounts) {
  // The ceiling withholds only the gold: the counter, the effect and the sound still follow.
  Script(game, "set Gold 9000000000000000000\nset GoldPerClick 5\ntap 10 10");
  EXPECT_EQ(Script(game, "get Gold\nget ClickCounter\ncount TapEffect\nsounds"),
            "9000000000000000000\n1\n1\nInstateManager.chainsd\n");
}

TEST_F(FieldControllerTest, GoldSumsStopAtTheLargestValueInsteadOfWrapping) {
  // One below the ceiling, so the tap still pays. Doubling 9e18 already exceeds the largest 64-bit
  // value, and so would adding it to the balance; the result must stay at that limit rather than
  // turn negative.
  Script(game, "set Gold 8999999999999999999\nset GoldPerClick 9000000000000000000\nset Criticalclick 100\ntap 1 1");
  EXPECT_EQ(Ask(game, "get Gold"), "9223372036854775807");
}

TEST_F(FieldControllerTest, DailyTapCountStopsAt2500WhileTheTotalGoesOn) {
  // The first tap takes the daily count from 2499 to 2500 and the second leaves it there, while
  // the total goes from 41 to 43.
  Script(game, "set Click24hour 2499\nset ClickCounter 41\ntap 1 1\ntap 1 1");
  EXPECT_EQ(Script(game, "get Click24hour\nget ClickCounter"), "2500\n43\n");
}

TEST_F(FieldControllerTest, CriticalChanceDecidesBetweenSingleAndDoublePay) {
  struct Case {
    const char* chance;
    const char* goldAfterTwentyTaps;
  };
  // Twenty taps at 3 gold give 60 when all are plain and 120 when all are critical; a chance of 99
  // is expected to double every one of them, just as 100 does.
  for (const Case& c : {Case{"0", "60"}, Case{"99", "120"}, Case{"100", "120"}}) {
    Script(game, std::string("set Gold 0\nset GoldPerClick 3\nset Criticalclick ") + c.chance);
    for (int i = 0; i < 20; ++i) Script(game, "tap 1 1");
    EXPECT_EQ(Ask(game, "get Gold"), c.goldAfterTwentyTaps) << "chance " << c.chance;
  }
  // At 50 some taps are critical and some are not.
  Script(game, "set Gold 0\nset Criticalclick 50");
  for (int i = 0; i < 40; ++i) Script(game, "tap 1 1");
  const auto gold = std::stoll(Ask(game, "get Gold"));
  // Forty plain taps would give exactly 120 and forty critical ones 240, so the strict bounds
  // demand at least one of each.
  EXPECT_GT(gold, 120);
  EXPECT_LT(gold, 240);
}

TEST_F(FieldControllerTest, BackKeyTogglesTheExitPanel) {
  EXPECT_EQ(Script(game, "back\nshown Interface.exitpn\nfield DataController.screencont\nsounds\nlog"),
            "true\ntrue\nInterface.bong\ninfo: true\nend\n");
  EXPECT_EQ(Script(game, "back\nshown Interface.exitpn\nfield DataController.screencont\nlog"),
            "false\nfalse\ninfo: False\nend\n");
}

TEST_F(FieldControllerTest, ParticleManagerPlacesOneBurstUnderItsParent) {
  EXPECT_EQ(Script(game, "call InstateManager.ParticleManager\ncount Celebration\ncount InstateManager.particleInst"),
            "1\n1\n");
  // Looked up in the scene because the console's counts do not tell the parent. The pointer must
  // not be used after the wait below, which outlasts the burst.
  GameObject* burst = game.engine().scene().Find("Celebration");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->parent()->name(), "Particles");
  EXPECT_EQ(Script(game, "wait 2.1\ncount Celebration"), "0\n");
}

}  // namespace
}  // namespace cavetap
