// The welcome-back offer says what the time away was worth: how long, what it
// pays, what a video doubles it to; in the player's language and number style.
#include <gtest/gtest.h>

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

class WelcomeBackTest : public testing::ConsoleGameTest {
 protected:
  // The rate of 8 gold a second is what the sums below start from.
  WelcomeBackTest() : ConsoleGameTest(std::string(testing::kFirstCaveOpen) + "set GetGoldPerSec2 8\nlog") {}
};

TEST_F(WelcomeBackTest, TheOfferSaysHowLongThePlayerWasAwayAndWhatItPays) {
  struct Case {
    const char* away;
    const char* summary;
  };
  // Away times are in seconds, and whole minutes are shown: 3725 s is 62 min 5 s, so the text says
  // 1 h 2 min. Hours do not roll over into days, as 90061 s gives 25 h 1 min.
  const Case cases[] = {
      {"3725", "Away for 1 h 2 min\\n+7,450 gold, or 14,900 with a video"},  // 8 x 3725 / 4 and / 2
      {"61", "Away for 1 min\\n+122 gold, or 244 with a video"},
      {"90061", "Away for 25 h 1 min\\n+180,122 gold, or 360,244 with a video"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    Script(game, std::string("restart ") + c.away);
    EXPECT_EQ(Ask(game, "shown Interface.startBt1"), "true");
    EXPECT_EQ(Ask(game, "text Interface.startpanelAway"), c.summary);
    Script(game, "call Interface.Getgem");
  }
  // The loop left the last summary in this text, so an empty one shows that it was cleared.
  Script(game, "call Interface.Skillgem");
  EXPECT_EQ(Ask(game, "text Interface.startpanelAway"), "") << "the random box says nothing of an absence";
}

TEST_F(WelcomeBackTest, TheSummaryIsInThePlayersLanguageAndNumberStyle) {
  Script(game, "call Interface.NumberShort\nframes 1\nset GetGoldPerSec2 1000\nrestart 7260");
  // 1000 x 7260 / 4 is 1,815,000, shown as 1.81M: cut, not rounded up to 1.82M.
  EXPECT_EQ(Ask(game, "text Interface.startpanelAway"), "Away for 2 h 1 min\\n+1.81M gold, or 3.63M with a video");
  EXPECT_EQ(Ask(game, "text Interface.startpanelInfo"), "+1.81M");
  // The rate of 1000 still holds. A whole hour keeps its zero minutes.
  Script(game, "call Interface.Getgem\ncall Interface.LanguageKr\nframes 1\ncall Interface.NumberFull\nframes 1\nrestart 3600");
  EXPECT_EQ(Ask(game, "text Interface.startpanelAway"), "1시간 0분 동안 자리를 비웠어요\\n+900,000 골드, 영상을 보면 1,800,000");
  // Under an hour no hours are written, and thousands are set apart by dots.
  Script(game, "call Interface.Getgem\ncall Interface.LanguageDe\nframes 1\nrestart 600");
  EXPECT_EQ(Ask(game, "text Interface.startpanelAway"), "10 Min. weg\\n+150.000 Gold, mit Video 300.000");
}

}  // namespace
}  // namespace cavetap
