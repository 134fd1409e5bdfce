// Rewarded videos end to end: the console plays the advertising service's
// part, the game grants the reward of the button pressed.
#include "ads/rewarded_videos.h"

#include <gtest/gtest.h>

#include "services/ad_service.h"
#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

class RewardedVideosTest : public testing::ConsoleGameTest {
 protected:
  // Each test begins with a video loaded and with the log and the sounds already read, so a later
  // `log` shows what the test itself caused.
  RewardedVideosTest() : ConsoleGameTest("ad load ok\nlog\nsounds") {}

  // How many copies of the Loaded, Rewarded and Closed handlers the game has attached.
  std::string Attached() {
    // The counts are joined as digits and not added up: "111" is one handler for each event, while
    // a second Loaded handler would give "211" and show which event has it.
    const auto* videos = game.engine().scene().Find("Ads")->Get<RewardedVideos>();
    std::string counts;
    for (auto event : {AdService::VideoEvent::Loaded, AdService::VideoEvent::Rewarded, AdService::VideoEvent::Closed}) {
      counts += std::to_string(videos->attachedHandlers(static_cast<int>(event)));
    }
    return counts;
  }
};

TEST_F(RewardedVideosTest, AWatchedShopVideoGrantsTheBonusOnceOnTheNextFrame) {
  Script(game, "set GoldPerClick 20\ncall AdmobReward.ShowRewardedAd_Shop\nad watch");
  // Watching only raises the flag. The gold is still 15000 here because the grant waits for a
  // frame, yet the next video has been requested already.
  EXPECT_EQ(Script(game, "field AdmobReward.isCallbackExecuted\nget Gold\nad state"), "true\n15000\nrequested\n");
  Script(game, "frames 1");
  // The frame lowers the flag and pays 24000 - 15000 = 9000, which is 450 times the 20 gold per
  // click set above.
  EXPECT_EQ(Script(game, "field AdmobReward.isCallbackExecuted\nget Gold\nget AdsCounter\ntext SkillManager.shopGetTx"),
            "false\n24000\n1\n01:00\n");
  Script(game, "frames 5");
  EXPECT_EQ(Ask(game, "get Gold"), "24000") << "granted exactly once";
}

TEST_F(RewardedVideosTest, AShowWithNoVideoLoadedStoresTheCodeAndGrantsNothing) {
  // Use the loaded one up; closed early, it starts no ad cool-down that would switch the offers off.
  Script(game, "call AdmobReward.ShowRewardedAd_Shop\nad close\nframes 1\nlog");
  Script(game, "set GetGoldPerSec2 8\nset SaveTimeAfter 100\ncall AdmobReward.ShowRewardedAd_Start");
  // The code 3 is stored even though no video could be shown. A grant would have paid 8 x 100 / 2
  // = 400 gold, so the unchanged amount below proves that the stored code alone pays nothing.
  EXPECT_EQ(Script(game, "get Adnumb\nad state\nlog"), "3\nrequested\ninfo: Rewarded ad not loaded\nend\n");
  const std::string gold = Ask(game, "get Gold");
  Script(game, "frames 3");
  EXPECT_EQ(Ask(game, "get Gold"), gold);
}

TEST_F(RewardedVideosTest, AVideoClosedEarlyPaysNothingAndTheNextOneIsRequested) {
  Script(game, "call Interface.FindGetgem\ncall AdmobReward.ShowRewardedAd_Find\nad close\nframes 2");
  // Closing early leaves the offer's panel open, and the counter does not move.
  EXPECT_EQ(Script(game, "get Gold\nget AdsCounter\nad state\nshown Interface.getGempanel"), "15000\n0\nrequested\ntrue\n");
  EXPECT_NE(Script(game, "log").find("info: HandleRewardBasedVideoClosed event received\ninfo: 요청됨\ninfo: 닫힘\n"),
            std::string::npos);
}

TEST_F(RewardedVideosTest, TwoVideosInARowEachGrantTheirOwnReward) {
  // The restart with 100 seconds away is what opens the offer. A video is loaded again for the
  // restarted game, and the gold is set to 0 so that the reward stands alone.
  Script(game, "set GetGoldPerSec2 10\nrestart 100\nad load ok\nset Gold 0");
  EXPECT_EQ(Ask(game, "shown Interface.getGempanel"), "true");
  Script(game, "call AdmobReward.ShowRewardedAd_Start\nad watch\nframes 1");
  EXPECT_EQ(Script(game, "get Gold\nshown Interface.getGempanel"), "500\nfalse\n");  // 10 x 100 / 2
  // The ad cool-down runs a minute; after it the next video is for the random box.
  Script(game, "wait 61\nad load ok\nset Gold 0\nset GoldPerClick 1\ncall AdmobReward.ShowRewardedAd_Skill\nad watch\nframes 1");
  EXPECT_EQ(Script(game, "get RandomBox\nget Adnumb\nshown Interface.okBt"), "1\n2\ntrue\n");
  // The counter goes up with every granted video, whichever reward it was for.
  EXPECT_EQ(Ask(game, "get AdsCounter"), "2");
}

TEST_F(RewardedVideosTest, TheRechargeVideoEndsTheSkillCoolDowns) {
  // Both skills are started and left cooling for ten seconds, so the zeros below come from the
  // reward and not from time running out.
  Script(game, "call SkillManager.SkillTimeBt\ncall SkillManager.SkillClickBt\nwait 10\n"
               "call AdmobReward.ShowRewardedAd_Recharge\nad watch\nframes 3");
  EXPECT_EQ(Script(game, "get TimeControl\nget TimeControl2\nenabled SkillManager.skillTime\nget ResetCounter"),
            "0\n0\ntrue\n1\n");
}

TEST_F(RewardedVideosTest, ACodeOutsideTheFiveGrantsNothing) {
  // Showing the video stores the shop's code, and 7 replaces it before the video ends. No reward
  // matches, but the flag is still lowered, so it cannot pay out on a later frame.
  Script(game, "call AdmobReward.ShowRewardedAd_Shop\nset Adnumb 7\nad watch\nframes 2");
  EXPECT_EQ(Script(game, "get Gold\nget AdsCounter\nfield AdmobReward.isCallbackExecuted"), "15000\n0\nfalse\n");
}

// If a close attached the handlers again without removing the old ones, the digits would grow with
// each video and one reward would be signalled several times.
TEST_F(RewardedVideosTest, AfterEveryCloseEachHandlerIsAttachedOnce) {
  EXPECT_EQ(Attached(), "111");
  for (int video = 0; video < 3; ++video) {
    // The recharge offer is lit only while a skill cools down.
    Script(game, "call SkillManager.SkillTimeBt\ncall AdmobReward.ShowRewardedAd_Recharge\nad watch\nframes 1");
    EXPECT_EQ(Attached(), "111") << "after video " << video;
    Script(game, "ad load ok\nwait 181");  // past the recharge's own cool-down
  }
  EXPECT_EQ(Ask(game, "get ResetCounter"), "3") << "each video set the flag once and was granted once";
  // The early close is checked as well, since it ends a video without a reward.
  Script(game, "call AdmobReward.ShowRewardedAd_Shop\nad close\nframes 1");
  EXPECT_EQ(Attached(), "111");
}

TEST_F(RewardedVideosTest, AFailedLoadIsTriedAgainLaterAndLaterButNotForever) {
  Script(game, "call AdmobReward.ShowRewardedAd_Shop\nad watch\nframes 1\nad load fail\nframes 1\nlog");
  // The delay doubles from 30 to 240 seconds and then stays at 300, where doubling would give 480.
  // Each round fails the new request, which starts the next and longer wait.
  for (const char* delay : {"30", "60", "120", "240", "300", "300"}) {
    Script(game, std::string("wait ") + delay);
    EXPECT_EQ(Ask(game, "ad state"), "requested") << "retry after " << delay << " s";
    Script(game, "ad load fail\nframes 1\nlog");
  }
  Script(game, "wait 300\nad load ok\nframes 1");
  EXPECT_EQ(Ask(game, "ad state"), "loaded");
  // A success starts the delays over.
  Script(game, "call AdmobReward.ShowRewardedAd_Shop\nad watch\nframes 1\nad load fail\nframes 1\nwait 30");
  // Thirty seconds are enough again: had the loaded video not reset the delay, the wait would
  // still be 300.
  EXPECT_EQ(Ask(game, "ad state"), "requested");
}

TEST_F(RewardedVideosTest, TheBannerIsHiddenExceptWhileTheExitPanelIsOpen) {
  EXPECT_EQ(Ask(game, "ad banner"), "hidden");
  EXPECT_EQ(Script(game, "back\nad banner\nback\nad banner"), "shown\nhidden\n");
}

}  // namespace
}  // namespace cavetap
