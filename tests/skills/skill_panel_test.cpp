/*
 * Plays the skill page the way a player at the console would: each test sends a script of typed
 * commands to a running game and compares the printed answers with exact text. Purchases and
 * upgrades come first, then the gold the two bursts pay, then the cool-downs with their countdowns
 * and stored timers, and last the buttons that refuse a press. Time moves by the wait, frames and
 * restart commands, so the expected sums and countdowns follow from the seconds a script asks for.
 * The commands of one test share one game, so values set early still count later in it.
 */
#include "skills/skill_panel.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "scene_parts.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Number;
using testing::Script;

class SkillPanelTest : public testing::ConsoleGameTest {
 protected:
  // Reading the sounds or the log also empties them. The tests rely on this: an expected list
  // holds just what came after the last reading.
  SkillPanelTest() : ConsoleGameTest("sounds\nlog") {}
};

// ---- Buying and upgrading ----

TEST_F(SkillPanelTest, SkillsAreBoughtForGoldAtTheirPrice) {
  // The price is kept as text because it goes into the script as it stands; it becomes a number
  // just once, to work out one gold less.
  struct Case {
    const char* buy;
    const char* price;
    const char* flag;
    const char* cover;
  };
  const Case cases[] = {
      {"SkillPurchaseTime", "15000", "PurchaseSkilltime", "purchase1pn"},
      {"SkillPurchaseClick", "2500000", "PurchaseSkillclick", "purchase2pn"},
      {"SkillPurchaseCritical", "40000000", "PurchaseSkillcritical", "purchase3pn"},
  };
  // A cover stays up while its skill is not bought (the skill page itself is closed here).
  auto coverUp = [&](const char* cover) {
    // This asks for the cover's own switch. Whether it can be seen also depends on the page around
    // it, which is closed, so a visibility check would fail even for a cover that is up.
    return testing::Exposed(game, std::string("SkillManager.") + cover).activeSelf();
  };
  for (const Case& c : cases) {
    const std::string buy = std::string("call SkillManager.") + c.buy;
    // One gold short must be refused: for the first skill 15000 - 1 = 14999 leaves the flag at 0
    // and plays the refusal sound. The exact price then buys and leaves 0 gold, so the limit
    // itself is enough.
    Script(game, "set Gold " + std::to_string(std::stoll(c.price) - 1) + "\n" + buy);
    EXPECT_EQ(Script(game, std::string("sounds\nget ") + c.flag), "SkillManager.nopesd\n0\n") << c.buy;
    EXPECT_TRUE(coverUp(c.cover));
    Script(game, std::string("set Gold ") + c.price + "\n" + buy);
    EXPECT_EQ(Script(game, std::string("sounds\nget ") + c.flag + "\nget Gold"), "SkillManager.newcoinsd\n1\n0\n") << c.buy;
    EXPECT_FALSE(coverUp(c.cover));
  }
  // After a restart the cover can only follow from the saved flag, so this checks that the
  // purchase is applied again at the start.
  Script(game, "restart 0");
  EXPECT_FALSE(coverUp("purchase1pn")) << "a bought skill stays bought";
}

TEST_F(SkillPanelTest, TheCriticalSkillSetsTenAndUpgradesAddTwoUpToAHundred) {
  // The chance starts at 30 to show that buying sets it to 10 and does not add to it.
  Script(game, "set Criticalclick 30\nset Gold 40000000\ncall SkillManager.SkillPurchaseCritical");
  EXPECT_EQ(Script(game, "get Criticalclick\ntext SkillManager.skillCriInfo"),
            "10\nCritical chance 10% (x2 gold)\n");
  // 98 + 2 reaches the top of 100. The closing sounds command empties the list, so the next
  // reading holds the sound of the refused upgrade alone.
  Script(game, "set Criticalclick 98\ncall SkillManager.UpgradeCritical\nsounds");
  EXPECT_EQ(Ask(game, "get Criticalclick"), "100");
  Script(game, "call SkillManager.UpgradeCritical");
  EXPECT_EQ(Script(game, "get Criticalclick\nsounds"), "100\nSkillManager.nopesd\n");
}

TEST_F(SkillPanelTest, UpgradesCostGemsAndTheTimeSkillLogsEitherWay) {
  // With 500 gems and a cost of 300, the first upgrade leaves 200 and raises SkillUp1 from 15 to
  // 16. The second time upgrade and the click upgrade are both short of gems and must change
  // nothing.
  Script(game, "setfield SkillManager.upgradeCost1 300\nsetfield SkillManager.upgradeCost2 300\nset Gem 500\n"
               "call SkillManager.UpgradeTime\ncall SkillManager.UpgradeTime\ncall SkillManager.UpgradeClick");
  EXPECT_EQ(Script(game, "get SkillUp1\nget SkillUp2\nget Gem\nsounds\nlog"),
            "16\n0\n200\nSkillManager.newcoinsd SkillManager.nopesd SkillManager.nopesd\n"
            "info: SkillUp1\ninfo: SkillUp1\nend\n");
  // 1600 is the new SkillUp1 of 16 times the burst's 100 payments. The doubled backslash expects a
  // backslash and an n inside the answer, not a line end.
  EXPECT_EQ(Script(game, "text SkillManager.skilltimeInfo\ntext SkillManager.upTime\ntext SkillManager.upClick"),
            "Collect gold/sec 1600 times\n+100\\n times\n+75\\ntimes\n");
}

// ---- The bursts ----

TEST_F(SkillPanelTest, TimeSkillPaysAHundredEqualPaymentsOfIncome) {
  // SkillUp1 is at its default of 15, so one payment is 15 x 100 = 1500 and the whole burst
  // 150000.
  Script(game, "set GetGoldPerSec2 100\nset Gold 0\ncall SkillManager.SkillTimeBt\nsounds");
  Script(game, "wait 0.05");
  EXPECT_EQ(Ask(game, "get Gold"), "1500");  // one payment of 15 seconds of income
  // Together with the 0.05 before it this makes six seconds, hence six ordinary income ticks of
  // 100 on top of the burst.
  Script(game, "wait 5.95");
  EXPECT_EQ(Ask(game, "get Gold"), std::to_string(150000 + 6 * 100)) << "100 payments and six income ticks";
}

TEST_F(SkillPanelTest, TapSkillPaysAVolleyThenBonusTapsByItsUpgrades) {
  struct Case {
    const char* upgrades;
    const char* chance;
    std::int64_t paid;
  };
  // With 5 gold per tap, a volley tap pays 50 and a bonus tap 15, both doubled when critical.
  // SkillUp2 gives one bonus tap for every 5 points: 150 gives 30 and 75 gives 15. The totals are
  // 5000, 5450, 10000 and 10450. The last row expects a chance of 99 to make every tap critical,
  // just as 100 does.
  const Case cases[] = {
      {"0", "0", 100 * 50},                  // ten times gold per tap, no bonus taps
      {"150", "0", 100 * 50 + 15 * 15 * 2},  // bonus taps: three times gold per tap, twice
      {"0", "100", 100 * 100},               // every tap critical: twenty times
      {"75", "99", 100 * 100 + 15 * 30},
  };
  for (const Case& c : cases) {
    // The last case's cool-down is over before the restart, so the skill's button takes presses again.
    Script(game, std::string("set TimeControl2 0\nrestart 0\nset GoldPerClick 5\nset Gold 0\nset SkillUp2 ") +
                     c.upgrades + "\nset Criticalclick " + c.chance + "\ncall SkillManager.SkillClickBt\nwait 7");
    // Gold was set to 0 and there is no income per second, so what is there after seven seconds is
    // the skill's payout alone.
    EXPECT_EQ(Number(game, "get Gold"), c.paid) << "upgrades " << c.upgrades << " chance " << c.chance;
  }
}

TEST_F(SkillPanelTest, AboveTheGoldLimitOnlyTheTimeSkillPays) {
  // The tap skill must leave the amount untouched here. The time skill still adds 100 x 15 x 1 =
  // 1500, while the ordinary income adds nothing: six ticks of 1 would have ended in 1507 instead
  // of 1501.
  Script(game, "set Gold 9000000000000000001\nset GoldPerClick 5\ncall SkillManager.SkillClickBt\nwait 7");
  EXPECT_EQ(Ask(game, "get Gold"), "9000000000000000001");
  Script(game, "set GetGoldPerSec2 1\ncall SkillManager.SkillTimeBt\nwait 6");
  EXPECT_EQ(Ask(game, "get Gold"), "9000000000000001501");
}

// ---- The cool-downs ----

TEST_F(SkillPanelTest, ShopBonusPaysOnceAndHidesTheVideoOffersForAMinute) {
  // A new game holds 15000 gold, so 24000 means a bonus of 9000, which is 450 times the 20 gold
  // per tap.
  Script(game, "set GoldPerClick 20\ncall SkillManager.GetAd");
  EXPECT_EQ(Script(game, "get Gold\nsounds\ntext SkillManager.shopGetTx\nenabled SkillManager.shopGet\n"
                         "color SkillManager.shopGet"),
            "24000\nSkillManager.newcoinsd\n01:00\nfalse\n80,80,80,255\n");
  for (const char* offer : {"shopCan", "skillCan", "rechaCan", "startCan", "findCan"}) {
    EXPECT_EQ(Ask(game, std::string("group SkillManager.") + offer), "0 false false") << offer;
  }
  // 30.5 seconds are left of the minute, and the countdown drops the fraction. The shop and the
  // other offers must show the same time, and the gold must not have grown.
  Script(game, "wait 29.5");
  EXPECT_EQ(Script(game, "text SkillManager.shopGetTx\ntext SkillManager.tx1s\ntext SkillManager.tx5s\nget Gold"),
            "00:30\n00:30\n00:30\n24000\n");
  // 29.5 + 30.6 is just past the 60 seconds, so both stored timers must be back at 0 and the
  // offers open again.
  Script(game, "wait 30.6");
  EXPECT_EQ(Script(game, "text SkillManager.shopGetTx\nenabled SkillManager.shopGet\ncolor SkillManager.shopGet\n"
                         "group SkillManager.findCan\nget TimeComtrolShop\nget TimeComtrolAdBlock"),
            "Get Gold\ntrue\n255,164,0,255\n1 true true\n0\n0\n");
}

TEST_F(SkillPanelTest, ACoolDownResumesAfterARestartWithTheTimeAway) {
  Script(game, "call SkillManager.SkillAd\nwait 19.9");
  const std::int64_t boxes = Number(game, "get RandomBox");
  EXPECT_EQ(boxes, 1);
  // The 30 seconds away count as cooled: 19.9 + 30 = 49.9 of 120 seconds are over, which leaves
  // 70.1, shown as 01:10.
  Script(game, "restart 30");
  EXPECT_EQ(Script(game, "text SkillManager.timeFreeTx\nenabled SkillManager.skillFree\nget RandomBox"),
            "01:10\nfalse\n1\n") << "the box does not open again";
}

TEST_F(SkillPanelTest, ARestartAfterTheCoolDownsLengthEndsItAtOnce) {
  // 10 seconds of play and 1800 away exceed the skill's 30 minutes. The timer must read 0, the
  // countdown be empty and the button be ready, with no wait in between.
  Script(game, "call SkillManager.SkillTimeBt\nwait 10\nrestart 1800");
  EXPECT_EQ(Script(game, "get TimeControl\ntext SkillManager.timeTimeTx\nenabled SkillManager.skillTime\n"
                         "color SkillManager.skillTime"),
            "0\n\ntrue\n255,255,255,255\n");
}

TEST_F(SkillPanelTest, AnInvalidStoredTimerEndsItsCoolDownInTheFirstStep) {
  // One value lies below zero and the other just past the 3600 seconds of this cool-down. Neither
  // may leave the button locked.
  for (const char* value : {"-1", "3600.5"}) {
    Script(game, std::string("set TimeControl2 ") + value + "\nrestart 0");
    EXPECT_EQ(Script(game, "get TimeControl2\nenabled SkillManager.skillClick"), "0\ntrue\n") << value;
  }
}

TEST_F(SkillPanelTest, RechargeEndsTheSkillCoolDownsAndHasItsOwn) {
  Script(game, "call SkillManager.SkillClickBt\nwait 8");
  EXPECT_EQ(Script(game, "enabled SkillManager.skillRecharge\ncolor SkillManager.skillRecharge\n"
                         "color SkillManager.timeRechargeTx"),
            "true\n50,210,0,255\n230,255,103,255\n") << "lit while a skill cools down";
  Script(game, "call SkillManager.RechargeSkill");
  // Timers count up, so the recharge ends a cool-down by setting its timer to the full length,
  // here 3600. The time skill was not cooling and stays at 0. The actual ending, with the timer
  // back at 0, comes with the next fixed step, which is why two frames follow.
  EXPECT_EQ(Script(game, "get TimeControl2\nget TimeControl\ntext SkillManager.timeRechargeTx"), "3600\n0\n03:00\n");
  Script(game, "frames 2");
  EXPECT_EQ(Script(game, "get TimeControl2\nenabled SkillManager.skillClick\nenabled SkillManager.skillRecharge\n"
                         "color SkillManager.skillRecharge\nget ResetCounter\nget Reset24hour\nget AdsCounter"),
            "0\ntrue\nfalse\n100,100,100,110\n1\n1\n1\n");
  Script(game, "wait 180.1");
  EXPECT_EQ(Script(game, "text SkillManager.timeRechargeTx\nenabled SkillManager.skillRecharge"), "Recharge\nfalse\n")
      << "no skill cools down, so the offer stays dimmed";
}

TEST_F(SkillPanelTest, RechargeWithNothingCoolingOnlyStartsItsCoolDowns) {
  Script(game, "call SkillManager.RechargeSkill\nframes 2");  // the first fixed step falls in frame 2
  // 0.02 is a single fixed step, so the recharge's own timer and the ad timer have just begun. The
  // skill timers stay 0, since idle ones must not be set to their full length.
  EXPECT_EQ(Script(game, "get TimeControl\nget TimeControl2\nget ResettimeControl\nget TimeComtrolAdBlock"),
            "0\n0\n0.02\n0.02\n");
}

TEST_F(SkillPanelTest, VideoOffersShowTheAdCoolDownOnlyWhileItRuns) {
  Script(game, "set Adnumb 4\ncall SkillManager.AdblockTx");
  // The first two answers belong to the offer chosen by Adnumb 3, the last two to the one chosen
  // by Adnumb 4. Just one pair may be lit at a time.
  auto shownOnOffers = [&] {
    return Script(game, "shown SkillManager.timeTx2\nshown SkillManager.getx2dark\nshown SkillManager.timeTx5\n"
                        "shown SkillManager.getFinddark");
  };
  EXPECT_EQ(shownOnOffers(), "false\nfalse\nfalse\nfalse\n");
  // This starts the ad cool-down; the two frames let its first fixed step happen before the offers
  // are asked to show it.
  Script(game, "call SkillManager.cennectCoolAll\nframes 2\nset Adnumb 4\ncall SkillManager.AdblockTx");
  testing::ObjectOf(game, "RewardPanel").SetActive(true);  // the offers sit on the reward panel
  EXPECT_EQ(shownOnOffers(), "false\nfalse\ntrue\ntrue\n");
  Script(game, "set Adnumb 3\ncall SkillManager.AdblockTx");
  EXPECT_EQ(shownOnOffers(), "true\ntrue\nfalse\nfalse\n");
}

TEST_F(SkillPanelTest, DailyCountersStopAtTheirTargetsWhileTheTotalsGoOn) {
  // The daily counts already stand at 15 and 5. The recharge counts a video and a reset, the shop
  // bonus one more video, so the totals go to 40 + 2 and 7 + 1.
  Script(game, "set WatchAD24hour 15\nset Reset24hour 5\nset AdsCounter 40\nset ResetCounter 7\n"
               "call SkillManager.RechargeSkill\ncall SkillManager.GetAd");
  EXPECT_EQ(Script(game, "get WatchAD24hour\nget Reset24hour\nget AdsCounter\nget ResetCounter"), "15\n5\n42\n8\n");
}

// ---- Controls ----

TEST_F(SkillPanelTest, ASkillsButtonTakesNoPressWhileItCoolsDown) {
  Script(game, "set GetGoldPerSec2 100\nset Gold 0\ncall SkillManager.SkillTimeBt\nsounds");
  EXPECT_EQ(Script(game, "call SkillManager.SkillTimeBt\nsounds\nenabled SkillManager.skillTime"),
            "error: SkillManager.SkillTimeBt: its control is disabled\n-\nfalse\n")
      << "refused as the button refuses a press: no sound, no burst";
  // Less than six seconds have passed since the start, so only five income ticks are due. A second
  // burst would have added another 150000.
  Script(game, "wait 5.95");
  EXPECT_EQ(Ask(game, "get Gold"), std::to_string(150000 + 5 * 100)) << "one burst, not two";
  // The cool-down runs at its own pace: 30 minutes, not half of it.
  Script(game, "wait 1780");
  EXPECT_EQ(Ask(game, "enabled SkillManager.skillTime"), "false");
  Script(game, "wait 20");
  EXPECT_EQ(Ask(game, "enabled SkillManager.skillTime"), "true");
  EXPECT_EQ(Script(game, "call SkillManager.SkillTimeBt\nenabled SkillManager.skillTime"), "false\n");
}

TEST_F(SkillPanelTest, TheVideoOffersTakeNoPressDuringTheAdCoolDown) {
  // A second video is loaded after the first was watched, so the refusals below cannot come from
  // having none ready. Adnumb keeps the 2 of the shop offer until another offer is accepted.
  Script(game, "ad load ok\ncall AdmobReward.ShowRewardedAd_Shop\nad watch\nframes 1\nad load ok");
  for (const char* offer : {"ShowRewardedAd_Skill", "ShowRewardedAd_Start", "ShowRewardedAd_Find"}) {
    EXPECT_EQ(Ask(game, std::string("call AdmobReward.") + offer),
              std::string("error: AdmobReward.") + offer + ": its control is disabled");
  }
  EXPECT_EQ(Script(game, "get Adnumb\nad state"), "2\nloaded\n") << "no purpose stored, no video shown";
  Script(game, "wait 61");
  EXPECT_EQ(Ask(game, "call AdmobReward.ShowRewardedAd_Skill"), "");
  EXPECT_EQ(Script(game, "get Adnumb\nad state"), "1\nshowing\n");
}

TEST_F(SkillPanelTest, ASecondStartOfARunningCoolDownStartsNoSecondSequence) {
  Script(game, "set Gold 0\ncall SkillManager.SkillAd\nwait 10");
  const std::string opened = Ask(game, "get RandomBox");
  // This method takes a call while it is cooling, unlike the skill buttons, so the running
  // cool-down itself must keep a second sequence from starting. At double pace the countdown would
  // read about 01:20.
  Script(game, "call SkillManager.SkillAd\nwait 10");
  EXPECT_EQ(Ask(game, "get RandomBox"), opened) << "the box opened once";
  EXPECT_EQ(Ask(game, "text SkillManager.timeFreeTx"), "01:39") << "twenty seconds run, not forty";
  Script(game, "wait 101");
  EXPECT_EQ(Ask(game, "enabled SkillManager.skillFree"), "true");
}

TEST_F(SkillPanelTest, AReloadOrQuitWhileEveryCoolDownRunsEndsThemCleanly) {
  // Each running cool-down keeps a mark that it runs; the scene ending must not touch it once it is gone.
  const char* const start =
      "set Gold 999999999\ncall SkillManager.SkillTimeBt\ncall SkillManager.SkillClickBt\ncall SkillManager.SkillAd\n"
      "call SkillManager.GetAd\ncall SkillManager.RechargeSkill\nframes 2";
  Script(game, start);
  Script(game, "reload\nframes 2");
  EXPECT_EQ(Ask(game, "enabled SkillManager.skillTime"), "false") << "resumed after the reload";
  // The second pass ends the running cool-downs by quitting instead of reloading. The recharge
  // timer must still be running after the new start and the restart.
  Script(game, std::string(start) + "\nquit\nstart\nframes 2\nrestart 5");
  EXPECT_NE(Number(game, "get ResettimeControl"), 0);
}

TEST_F(SkillPanelTest, AResumedCoolDownDoesNotCountItsVideoAgain) {
  Script(game, "call SkillManager.GetAd\ncall SkillManager.RechargeSkill\nwait 1");
  EXPECT_EQ(Script(game, "get AdsCounter\nget ResetCounter\nget WatchAD24hour"), "2\n1\n2\n");
  // Only 11 seconds have passed by the end, so both cool-downs are still running and are resumed
  // at each start. Counting at a resume would raise these numbers.
  Script(game, "restart 5\nrestart 5");
  EXPECT_EQ(Script(game, "get AdsCounter\nget ResetCounter\nget WatchAD24hour\nget Reset24hour"), "2\n1\n2\n1\n");
}

}  // namespace
}  // namespace cavetap
