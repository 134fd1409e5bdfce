// The six daily missions: claims, the daily clear, and the new day.
#include <gtest/gtest.h>

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

class DailyMissionsTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so the zone is in place before the driver
  // starts and outlasts it.
  testing::TimeZone utc{"UTC"};
  // Ten seconds before midnight: a wait of 5 still falls on 1 March, and a second one reaches 2
  // March.
  ConsoleDriver game{testing::GameAt("2026-03-01T23:59:50"), testing::Data()};
  // The closing "sounds" empties the list of sounds played, so each test hears only its own.
  void SetUp() override { Script(game, "set GoldPerClick 3\nset Gold 0\nsounds"); }
};

TEST_F(DailyMissionsTest, ACountedMissionPaysOnceAtItsTarget) {
  struct Case {
    const char* mission;
    const char* counter;
    const char* target;
    const char* claimFlag;
    const char* button;
    std::int64_t factor;
  };
  // The factor multiplies GoldPerClick, which SetUp made 3: Click pays 3 * 200 = 600 and BoxOpen 3
  // * 250 = 750.
  const Case cases[] = {
      {"Click", "Click24hour", "2500", "isClick", "bt1", 200},
      {"PlayTIme", "Play24hour", "1800", "isPlaytime", "bt2", 200},
      {"ResetSkill", "Reset24hour", "5", "isResetSkill", "bt3", 250},
      {"BoxOpen", "Box24hour", "5", "isBoxOpen", "bt4", 250},
      {"WatchedAd", "WatchAD24hour", "15", "isWatchAd", "bt5", 250},
  };
  for (const Case& c : cases) {
    const std::string claim = std::string("call InstateManager.") + c.mission;
    // One short of the target, such as 2499 for 2500. Gold starts at 0 so that the balance read
    // afterwards is the reward alone.
    Script(game, std::string("set Gold 0\nset ") + c.counter + " " + std::to_string(std::stoi(c.target) - 1));
    Script(game, claim);
    EXPECT_EQ(Script(game, "get Gold\nsounds"), "0\nInstateManager.nopesd\n") << c.mission << " below its target";

    Script(game, std::string("set ") + c.counter + " " + c.target + "\n" + claim);
    EXPECT_EQ(Script(game, std::string("get Gold\nsounds\nfield InstateManager.") + c.claimFlag +
                               "\nshown InstateManager." + c.button),
              std::to_string(3 * c.factor) + "\nInstateManager.newcoinsd\ntrue\nfalse\n")
        << c.mission;
    // A repeated claim is silent as well as unpaid: "-" means no sound at all, not even the one a
    // refusal plays.
    Script(game, claim);
    EXPECT_EQ(Script(game, "get Gold\nsounds"), std::to_string(3 * c.factor) + "\n-\n") << c.mission << " again";
  }
}

TEST_F(DailyMissionsTest, RewardFollowsTheGoldPerTapOfTheMoment) {
  // The rate is raised after the counter reaches its target but before the claim, and the claim
  // uses it: 1000 * 200 = 200000, not the 600 that the earlier rate of 3 would give.
  Script(game, "set Click24hour 2500\nset GoldPerClick 1000\ncall InstateManager.Click");
  EXPECT_EQ(Ask(game, "get Gold"), "200000");
}

TEST_F(DailyMissionsTest, DailyClearNeedsTapsPlayResetsAndBoxesButNotVideos) {
  // Four flags are set, but boxes are missing, so the video flag cannot stand in for them. The
  // second round swaps the two, and the clear pays 150 gems: 500 becomes 650.
  Script(game, "setfield InstateManager.isClick true\nsetfield InstateManager.isPlaytime true\n"
               "setfield InstateManager.isResetSkill true\nsetfield InstateManager.isWatchAd true\n"
               "call InstateManager.DailyClear");
  EXPECT_EQ(Script(game, "get Gem\nsounds"), "500\nInstateManager.nopesd\n");
  Script(game, "setfield InstateManager.isBoxOpen true\nsetfield InstateManager.isWatchAd false\n"
               "call InstateManager.DailyClear");
  EXPECT_EQ(Script(game, "get Gem\nsounds\nshown InstateManager.bt6\nkey oneday_isDailyClear"),
            "650\nInstateManager.newcoinsd\nfalse\nint 1\n");
  Script(game, "call InstateManager.DailyClear");
  EXPECT_EQ(Script(game, "get Gem\nsounds"), "650\n-\n");
}

TEST_F(DailyMissionsTest, ANewGameOpensAPeriodDatedToday) {
  EXPECT_EQ(Script(game, "get TimeYears\nget TimeMonth\nget TimeDays"), "2026\n3\n1\n");
  for (int b = 1; b <= 6; ++b) EXPECT_EQ(Ask(game, "shown InstateManager.bt" + std::to_string(b)), "true");
}

TEST_F(DailyMissionsTest, ClaimsStayClaimedAcrossARestartOnTheSameDay) {
  Script(game, "set Box24hour 5\ncall InstateManager.BoxOpen\nrestart 2");
  // bt1 still showing proves that only the claimed mission was stored as claimed, and the box
  // counter keeps its 5.
  EXPECT_EQ(Script(game, "shown InstateManager.bt4\nshown InstateManager.bt1\nget Box24hour"), "false\ntrue\n5\n");
}

TEST_F(DailyMissionsTest, MidnightStartsTheMissionsAfreshWithinASecond) {
  Script(game, "set Click24hour 2500\ncall InstateManager.Click\nset Box24hour 3\nset WatchAD24hour 9\n"
               "set Reset24hour 2\nwait 5");
  // At 23:59:55 nothing may have been reset yet; this rules out a new day that opens early.
  EXPECT_EQ(Script(game, "shown InstateManager.bt1\nget Box24hour"), "false\n3\n");
  Script(game, "wait 5");  // 00:00:00 on 2 March
  // Both the field and its saved key are read, because claims survive a restart: a key left at 1
  // could bring yesterday's claim back.
  EXPECT_EQ(Script(game, "get TimeDays\nshown InstateManager.bt1\nget Click24hour\nget Play24hour\nget Reset24hour\n"
                         "get Box24hour\nget WatchAD24hour\nfield InstateManager.isClick\nkey _isClick"),
            "2\ntrue\n0\n0\n0\n0\n0\nfalse\nint 0\n");
}

TEST_F(DailyMissionsTest, AClockSetBackToAnotherDayAlsoOpensANewPeriod) {
  // The date moves backwards, from 1 March to 27 February, so looking only for a later date would
  // leave the old claim in place.
  Script(game, "set Box24hour 5\ncall InstateManager.BoxOpen\nclock 2026-02-27T10:00:00\nwait 1");
  EXPECT_EQ(Script(game, "get TimeDays\nget TimeMonth\nshown InstateManager.bt4\nget Box24hour"), "27\n2\ntrue\n0\n");
}

}  // namespace
}  // namespace cavetap
