// The income tick, the status panel, the found gem, the welcome-back offer and
// the gold guard of the play field.
#include <gtest/gtest.h>

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

// Each test gets a game of its own, started at 07:05:08 UTC. Members are constructed in the order
// they are declared, so the time zone is in place before the game reads a clock and is destroyed
// only after the game.
class IncomeTickTest : public ::testing::Test {
 protected:
  testing::TimeZone utc{"UTC"};
  ConsoleDriver game{testing::GameAt("2026-03-01T07:05:08"), testing::Data()};
};

// The first wait ends just short of a full second and one more frame completes it, so the payment
// is pinned to the frame. Gold goes 15000 + 5 = 15005, then two more ticks give 15015, while
// Play24hour counts the same ticks, 1 and then 3.
TEST_F(IncomeTickTest, FirstPaymentComesOneSecondAfterStart) {
  Script(game, "set GetGoldPerSec2 5\nwait 0.98");
  EXPECT_EQ(Ask(game, "get Gold"), "15000");
  Script(game, "frames 1");
  EXPECT_EQ(Script(game, "get Gold\nget Play24hour"), "15005\n1\n");
  Script(game, "wait 2");
  EXPECT_EQ(Script(game, "get Gold\nget Play24hour"), "15015\n3\n");
}

// The values are set before the wait, so the one tick inside it has to put them on show. It also
// moves two of them itself: Play24hour goes from 59 to 60 and reads 01:00, and the clock row goes
// from 07:05:08 to 07:05:09.
TEST_F(IncomeTickTest, StatusPanelAndMissionRowsAreRewrittenEverySecond) {
  Script(game, "set Gold 1234567\nset Gem 1500\nset GoldPerClick 1000\nset Click24hour 1234\n"
               "set Reset24hour 3\nset Box24hour 4\nset WatchAD24hour 12\nset Play24hour 59\nwait 1");
  EXPECT_EQ(Ask(game, "text InstateManager.totalTx"),
            "<size=24>       1,234,567\\n       1,500</size>\\n<size=20>1,000 / tap\\n0 / sec</size>");
  const std::pair<const char*, const char*> rows[] = {
      {"rewtx[0]", "<size=25>Taps\\n1,234 / 2500</size>\\n<color=#FFDC00><size=20>Tap the cave 2,500 times today"
                   "</size></color>"},
      {"rewtx[1]", "<size=25>Play Time\\n01:00 / 30:00</size>\\n<color=#FFDC00><size=20>Play for 30 minutes today"
                   "</size></color>"},
      {"rewtx[2]", "<size=25>Skill Recharges\\n3 / 5</size>\\n<color=#FFDC00><size=20>"},
      {"rewtx[3]", "<size=25>Random Box\\n4 / 5</size>\\n<color=#FFDC00><size=20>"},
      {"rewtx[4]", "<size=25>Watch Video\\n12 / 15</size>\\n<color=#FFDC00><size=20>"},
      {"rewtx[5]", "<size=25>Daily Clear</size>\\n<color=#FFDC00><size=20>"},
      {"rewtx[6]", "07:05:09"},
  };
  // Each row is compared only over the length of the expected start, so entries may stop before a
  // description that is not spelled out here.
  for (const auto& [row, start] : rows) {
    EXPECT_EQ(Ask(game, std::string("text InstateManager.") + row).substr(0, std::string(start).size()), start) << row;
  }
}

TEST_F(IncomeTickTest, PlayTimeCountsToAnHourAndReadsSixtyMinutesThere) {
  struct Case {
    const char* before;
    const char* after;
    const char* shown;
  };
  // The count stops at 3600, and that value reads 60:00, not as an hour. The last case starts at
  // the limit and must stay there.
  for (const Case& c : {Case{"3598", "3599", "59:59"}, Case{"3599", "3600", "60:00"}, Case{"3600", "3600", "60:00"}}) {
    Script(game, std::string("set Play24hour ") + c.before + "\nwait 1");
    EXPECT_EQ(Ask(game, "get Play24hour"), c.after);
    const std::string start = std::string("<size=25>Play Time\\n") + c.shown + " / 30:00";
    EXPECT_EQ(Ask(game, "text InstateManager.rewtx[1]").substr(0, start.size()), start);
  }
}

TEST_F(IncomeTickTest, AtTheCeilingTheTickPaysNothingButGoesOn) {
  Script(game, "set Gold 9000000000000000000\nset GetGoldPerSec2 100\nwait 1");
  EXPECT_EQ(Script(game, "get Gold\nget Play24hour"), "9000000000000000000\n1\n");
  // One below the ceiling the tick still pays, so the limit is tested on the balance before the
  // payment. The true sum, 17999999999999999999, does not fit in 64 signed bits and is held at the
  // largest value instead of wrapping.
  Script(game, "set Gold 8999999999999999999\nset GetGoldPerSec2 9000000000000000000\nwait 1");
  EXPECT_EQ(Ask(game, "get Gold"), "9223372036854775807") << "the sum stops at the largest value";
}

// A cycle is 360 s hidden and 60 s shown, 420 s in all. The gem is due at 360, 780 and 1200 s, and
// hiding it early at 780 must not shift the one at 1200.
TEST_F(IncomeTickTest, FoundGemShowsAfterSixMinutesForOneMinute) {
  Script(game, "wait 359.9");
  EXPECT_EQ(Ask(game, "shown InstateManager.startgem"), "false");
  Script(game, "wait 0.1");
  EXPECT_EQ(Ask(game, "shown InstateManager.startgem"), "true");
  Script(game, "wait 59.9");
  EXPECT_EQ(Ask(game, "shown InstateManager.startgem"), "true");
  Script(game, "wait 0.1");
  EXPECT_EQ(Ask(game, "shown InstateManager.startgem"), "false");
  // Next cycle: the player takes the gem at once; the cycle finds it hidden and goes on.
  Script(game, "wait 360");
  EXPECT_EQ(Ask(game, "shown InstateManager.startgem"), "true");
  game.engine().scene().Find("FoundGem")->SetActive(false);
  Script(game, "wait 60\nwait 360");
  EXPECT_EQ(Ask(game, "shown InstateManager.startgem"), "true") << "seven minutes a cycle";
}

TEST_F(IncomeTickTest, WelcomeBackIsOfferedAfterMoreThanAMinuteAwayWithIncome) {
  struct Case {
    const char* income;
    const char* away;
    const char* offers;
  };
  // The limit is strict: 60 seconds away offers nothing, 61 does. Without income there is nothing
  // to offer, however long the absence.
  for (const Case& c : {Case{"10", "60", "false"}, Case{"10", "61", "true"}, Case{"0", "5000", "false"}}) {
    Script(game, std::string("set GetGoldPerSec2 ") + c.income + "\nrestart " + c.away);
    EXPECT_EQ(Ask(game, "shown Interface.getGempanel"), c.offers) << c.income << " away " << c.away;
  }
}

// Only balances below -9000000000000000000 count as wrapped and become the ceiling. That value
// itself and small debts such as -1 are kept.
TEST_F(IncomeTickTest, OnlyAWrappedBalanceIsRepairedAtStart) {
  const std::pair<const char*, const char*> cases[] = {
      {"-9000000000000000001", "9000000000000000000"},
      {"-9223372036854775808", "9000000000000000000"},
      {"-9000000000000000000", "-9000000000000000000"},
      {"-1", "-1"},
  };
  for (const auto& [stored, after] : cases) {
    // The balance is written straight to the saved key, and the restart makes the game load it and
    // run its check at start.
    Script(game, std::string("putkey gold text ") + stored + "\nrestart 0");
    EXPECT_EQ(Ask(game, "get Gold"), after) << stored;
  }
}

}  // namespace
}  // namespace cavetap
