// The reward panel of the interface shell: the welcome-back reward, the random
// box, the found gem and the gem exchange.
#include "ui/reward_panel.h"

#include <gtest/gtest.h>

#include "engine/decimal.h"
#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Number;
using testing::Script;

// The "sounds" passed to the base reads the sounds once at the start, so that the checks below
// meet only the sounds of their own actions.
class RewardPanelTest : public testing::ConsoleGameTest {
 protected:
  RewardPanelTest() : ConsoleGameTest("sounds") {}

  // Which of the panel's parts show: the two welcome-back choices, the found-gem
  // video, the close of the box, the give-up, the gold icon, the gem icon.
  std::string Mode() {
    // The answer has one true or false line for each query, in the order asked. Tests compare the
    // whole string, so a query added or moved here changes the expected text in each of them.
    return Script(game, "shown Interface.getGempanel\nshown Interface.startBt1\nshown Interface.startBt2\n"
                        "shown Interface.findBt\nshown Interface.okBt\nshown Interface.startcloseBt\n"
                        "shown Interface.greengem\nshown Interface.redgem");
  }
};

TEST_F(RewardPanelTest, WelcomeBackOffersAQuarterOfTheIncomeAwayAndAVideoForHalf) {
  struct Case {
    const char* perSecond;
    const char* away;
    const char* offer;
    std::int64_t plain;
  };
  // A quarter is rounded to whole gold: 8 x 100 = 800 offers 200, and 1 x 61 = 61 gives 15.25,
  // offered as 15. The video then pays twice the rounded offer, 30 in the second case.
  for (const Case& c : {Case{"8", "100", "+200", 200}, Case{"1", "61", "+15", 15}}) {
    // Gold is set to zero before the restart, so that a later reading is the reward alone. The
    // closing "sounds" empties the list for the check after the claim.
    Script(game, std::string("set GetGoldPerSec2 ") + c.perSecond + "\nset Gold 0\nrestart " + c.away + "\nsounds");
    EXPECT_EQ(Mode(), "true\ntrue\ntrue\nfalse\nfalse\nfalse\ntrue\nfalse\n");
    // Adnumb tells which reward the video would pay: 3 here, 2 for the random box and 4 for the
    // found gem in the tests below.
    EXPECT_EQ(Script(game, "text Interface.startpanelInfo\ntext Interface.startpanelTitle\ntext Interface.startAd\nget Adnumb"),
              std::string(c.offer) + "\nWelcome back! Earned while away\\n<size=18>Watch a video to double it</size>\n"
                                     "Watch Video\n3\n");
    Script(game, "call Interface.Getgem");
    EXPECT_EQ(Script(game, "get Gold\nshown Interface.getGempanel\nget AdsCounter\nsounds"),
              std::to_string(c.plain) + "\nfalse\n0\n-\n");
    // The amount outlives the plain claim, so the video can be tried on the same offer without
    // another restart. Gold goes back to zero first, or the 200 already paid would count in.
    Script(game, "set Gold 0\ncall Interface.AdStartGem");
    EXPECT_EQ(Script(game, "get Gold\nget AdsCounter\nget WatchAD24hour"), std::to_string(2 * c.plain) + "\n1\n1\n");
    EXPECT_NE(Number(game, "get TimeComtrolAdBlock"), 1) << "the ad cool-down runs";
    // The counters last across the restart, and the next case expects to see 0 and then 1 again.
    Script(game, "set AdsCounter 0\nset WatchAD24hour 0");
  }
}

TEST_F(RewardPanelTest, RandomBoxPaysGemsOrGoldByItsDraw) {
  Script(game, "set GoldPerClick 7");
  bool sawGems = false, sawGold = false;
  // The outcome is drawn by chance, so boxes are opened until both kinds have come up, with thirty
  // as the limit.
  for (int box = 0; box < 30 && !(sawGems && sawGold); ++box) {
    // Both balances grow from box to box, so each box is measured against what was held just
    // before it.
    const std::int64_t gold = Number(game, "get Gold"), gems = Number(game, "get Gem");
    Script(game, "call Interface.Skillgem");
    EXPECT_EQ(Script(game, "shown Interface.okBt\nshown Interface.startBt1\nget Adnumb\ntext Interface.startpanelTitle"),
              "true\nfalse\n2\n\n");
    // A 2 in greenOrRedRate means gems and any other value gold. The amount is read back from the
    // field of its own kind, as the test cannot foretell it.
    if (Ask(game, "field Interface.greenOrRedRate") == "2") {
      sawGems = true;
      const std::int64_t drawn = Number(game, "field Interface.redGemRandomRate");
      EXPECT_GE(drawn, 30);
      EXPECT_LE(drawn, 60);
      EXPECT_EQ(Number(game, "get Gem"), gems + drawn);
      EXPECT_EQ(Script(game, "text Interface.startpanelInfo\nshown Interface.redgem\nshown Interface.greengem"),
                "+" + std::to_string(drawn) + "\ntrue\nfalse\n");
    } else {
      sawGold = true;
      const std::int64_t drawn = Number(game, "field Interface.greenGemRandomRate");
      EXPECT_GE(drawn, 400);
      EXPECT_LE(drawn, 650);
      // Gold is paid as taps: a draw of 400 at 7 gold per tap adds 2,800.
      EXPECT_EQ(Number(game, "get Gold"), gold + 7 * drawn);
      EXPECT_EQ(Ask(game, "shown Interface.greengem"), "true");
    }
    // The box has already paid when it opens, so this only closes the panel. The found gem
    // differs: there, closing forfeits the reward.
    Script(game, "call Interface.Okbutton");
    EXPECT_EQ(Ask(game, "shown Interface.getGempanel"), "false");
  }
  EXPECT_TRUE(sawGems && sawGold) << "both outcomes come up within thirty boxes";
}

TEST_F(RewardPanelTest, DailyCountsStopAtTheirTargetsWhileTheTotalsGoOn) {
  // Each daily count starts one short of its target, so the first box reaches it and the second
  // must leave it alone: 4 goes to 5 and stays, while RandomBox goes from 10 to 12.
  Script(game, "set Box24hour 4\nset RandomBox 10\nset WatchAD24hour 14\nset AdsCounter 20\n"
               "call Interface.Skillgem\ncall Interface.Skillgem");
  EXPECT_EQ(Script(game, "get Box24hour\nget RandomBox\nget WatchAD24hour\nget AdsCounter"), "5\n12\n15\n22\n");
}

TEST_F(RewardPanelTest, FoundGemPaysItsDrawOnlyAfterTheVideo) {
  Script(game, "set GoldPerClick 2\nset Gold 0\nshown Interface.findGem\ncall Interface.FindGetgem");
  EXPECT_EQ(Mode(), "true\nfalse\nfalse\ntrue\nfalse\ntrue\ntrue\nfalse\n");
  const std::int64_t drawn = Number(game, "field Interface.ranNumb0");
  EXPECT_GE(drawn, 500);
  EXPECT_LE(drawn, 649);
  // The offer is shown at the present 2 gold per tap, so a draw of 600 is announced as 1,200,
  // while Gold is still 0.
  EXPECT_EQ(Script(game, "text Interface.startpanelInfo\nget Adnumb\nget Gold\nsounds"),
            "+" + FormatN0(2 * drawn) + "\n4\n0\nInterface.bong\n");
  Script(game, "call Interface.Okbutton");
  EXPECT_EQ(Ask(game, "get Gold"), "0") << "closing gives the reward up";
  // The draw stays in its field after the close, so the video can still be tried. With the tap now
  // worth 3, a draw of 600 pays 1,800 and not the 1,200 announced.
  Script(game, "set GoldPerClick 3\ncall Interface.AdFindGema");
  EXPECT_EQ(Script(game, "get Gold\nget AdsCounter"), std::to_string(3 * drawn) + "\n1\n")
      << "paid at the gold per tap of the moment";
}

TEST_F(RewardPanelTest, DrawsStayWithinTheirRanges) {
  // Two hundred draws make a value outside the range likely to show itself. Nothing here requires
  // that either end of the range comes up.
  for (int i = 0; i < 200; ++i) {
    Script(game, "call Interface.FindGetgem");
    const std::int64_t drawn = Number(game, "field Interface.ranNumb0");
    ASSERT_TRUE(drawn >= 500 && drawn <= 649) << drawn;
  }
}

TEST_F(RewardPanelTest, GemExchangeTakesGemsForTapsOfGold) {
  struct Case {
    const char* operation;
    const char* gems;
    const char* goldAfter;
    const char* gemsAfter;
    const char* sound;
  };
  // At 5 gold per tap, 200 taps cost 100 gems and pay 1,000, and 3,500 taps cost 1,500 gems and
  // pay 17,500. One gem short is refused with both balances untouched, and the exact price is
  // enough.
  const Case cases[] = {
      {"Clickx200", "99", "0", "99", "Interface.nopesd"},
      {"Clickx200", "100", "1000", "0", "Interface.newcoinsd"},
      {"Clickx3500", "1499", "0", "1499", "Interface.nopesd"},
      {"Clickx3500", "1600", "17500", "100", "Interface.newcoinsd"},
  };
  for (const Case& c : cases) {
    // All three values are set anew for each case, so no case depends on the one before.
    Script(game, std::string("set GoldPerClick 5\nset Gold 0\nset Gem ") + c.gems + "\ncall Interface." + c.operation);
    EXPECT_EQ(Script(game, "get Gold\nget Gem\nsounds"),
              std::string(c.goldAfter) + "\n" + c.gemsAfter + "\n" + c.sound + "\n") << c.operation << " " << c.gems;
  }
}

}  // namespace
}  // namespace cavetap
