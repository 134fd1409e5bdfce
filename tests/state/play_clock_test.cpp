// The play clock of DataController: the last-play stamp, the time away and the
// catch-up of running cool-downs at wake.
#include <gtest/gtest.h>

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

class PlayClockTest : public ::testing::Test {
 protected:
  testing::TimeZone utc{"UTC"};
  ConsoleDriver game{testing::GameAt("2020-01-01T00:00:00"), testing::Data()};
};

TEST_F(PlayClockTest, FirstStartIsAwayForNothing) {
  EXPECT_EQ(Script(game, "log").substr(0, 21), "info: AFTER Data : 0\n");
  EXPECT_EQ(Ask(game, "get SaveTimeAfter"), "0");
  EXPECT_EQ(Ask(game, "get TimeControl"), "0");
}

TEST_F(PlayClockTest, StampIsTheBinaryDateTextAndIsRenewedEveryFiveSeconds) {
  EXPECT_EQ(Ask(game, "key Time"), "text -8586237700854775808");
  Script(game, "wait 4.9");
  EXPECT_EQ(Ask(game, "key Time"), "text -8586237700854775808");
  Script(game, "wait 0.1");
  EXPECT_EQ(Ask(game, "key Time"), "text -8586237700804775808");  // five seconds of ticks later
  Script(game, "wait 2\nquit");
  EXPECT_EQ(Ask(game, "key Time"), "text -8586237700784775808");  // and once more at quit
}

TEST_F(PlayClockTest, AwayTimeCarriesRunningTimersForward) {
  Script(game, "set TimeControl 100\nset TimeControl2 100\nrestart 1000");
  EXPECT_EQ(Script(game, "get SaveTimeAfter\nget TimeControl\nget TimeControl2"), "1000\n1100\n1100\n");
  // Carried past its length, a cool-down is over as soon as the game starts.
  Script(game, "restart 3725");
  EXPECT_EQ(Script(game, "get SaveTimeAfter\nget TimeControl\ntext SkillManager.timeTimeTx"), "3725\n0\n\n");
}

TEST_F(PlayClockTest, OnlyTimersStrictlyBetweenZeroAndTheirLimitMove) {
  struct Case {
    const char* timer;
    const char* before;
    const char* after;
  };
  // Ten seconds away; every carried value stays within its length, so the cool-downs resume from it.
  const Case cases[] = {
      {"TimeComtrolShop", "60", "60"},        {"TimeComtrolShop", "49.5", "59.5"},
      {"TimeComtrolAdBlock", "45", "55"},     {"TimeComtrolFree", "120", "120"},
      {"TimeComtrolFree", "0.5", "10.5"},     {"TimeControl", "1789", "1799"},
      {"TimeControl2", "3600", "3600"},       {"TimeControl2", "0", "0"},
      {"ResettimeControl", "169.5", "179.5"}, {"ResettimeControl", "-3", "0"},  // ended by its cool-down
  };

  for (const Case& c : cases) {
    Script(game, std::string("set ") + c.timer + " " + c.before + "\nrestart 10");
    EXPECT_EQ(Ask(game, std::string("get ") + c.timer), c.after) << c.timer << " at " << c.before;
    Script(game, std::string("set ") + c.timer + " 0");
  }
}

TEST_F(PlayClockTest, AClockSetBackGivesANegativeAbsenceAndEndsTheTimersItPullsBelowZero) {
  Script(game, "set TimeControl2 100\nquit\nclock 2019-12-31T23:00:00\nstart");
  EXPECT_EQ(Script(game, "get SaveTimeAfter\nget TimeControl2"), "-3600\n0\n");
}

TEST_F(PlayClockTest, AnUnreadableStampCountsAsNoAbsence) {
  Script(game, "set TimeControl 100\nquit\nputkey Time text yesterday\naway 500\nstart");
  EXPECT_EQ(Ask(game, "get SaveTimeAfter"), "0");
  EXPECT_EQ(Ask(game, "get TimeControl"), "100");
  const std::string log = Script(game, "log");
  EXPECT_NE(log.find("warning: The last-play stamp \"Time\" cannot be read (yesterday)"), std::string::npos) << log;
  EXPECT_NE(log.find("info: AFTER Data : 0"), std::string::npos);
}

TEST_F(PlayClockTest, AStampPastTheLastDateCountsAsNoAbsence) {
  Script(game, "quit\nputkey Time text -1\nstart");
  EXPECT_EQ(Ask(game, "get SaveTimeAfter"), "0");
}

TEST(PlayClock, AbsenceAcrossADaylightSavingChangeCountsTheWallClock) {
  testing::TimeZone berlin("Europe/Berlin");
  // At 02:00 on 29 March 2026 Berlin's clocks jump to 03:00.
  ConsoleDriver game(testing::GameAt("2026-03-29T01:30:00"), testing::Data());
  Script(game, "restart 3600");
  EXPECT_EQ(Ask(game, "get SaveTimeAfter"), "7200");
}

}  // namespace
}  // namespace cavetap
