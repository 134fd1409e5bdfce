// The daily panel tells a mission that can be claimed from one still counting
// and from one claimed, and the menu's button says when something waits.
#include "field/mission_board.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

// The starting script opens the first cave, lets one second pass and reads the sounds, which
// empties their list. The game clock therefore stands slightly past 18:00:00 when a test begins.
class MissionBoardTest : public testing::ConsoleGameTest {
 protected:
  MissionBoardTest() : ConsoleGameTest(std::string(testing::kFirstCaveOpen) + "wait 1\nsounds", "2026-03-01T18:00:00") {}
  // Joins four answers into one line: the state word, the claim button's colour, whether that
  // button is shown, and whether the claimed mark is shown. The state and button names count
  // missions from 1 but the claimed marks count from 0, so mission 1 reads state1, bt1 and
  // claimed[0].
  std::string Looks(int mission) {
    const std::string n = std::to_string(mission);
    return Ask(game, "field MissionBoard.state" + n) + " " + Ask(game, "color InstateManager.bt" + n) + " " +
           Ask(game, "shown InstateManager.bt" + n) + " " + Ask(game, "shown MissionBoard.claimed[" +
           std::to_string(mission - 1) + "]");
  }
};

TEST_F(MissionBoardTest, EachMissionLooksCountingClaimableOrClaimedAndTheMenuWearsABadgeWhileOneWaits) {
  Script(game, "call Interface.Dailypn\nwait 1");
  const std::string dim = "140,135,150,255", bright = "255,255,255,255";
  EXPECT_EQ(Looks(1), "counting " + dim + " true false");
  EXPECT_EQ(Ask(game, "shown MissionBoard.badge"), "false");

  // The count is set behind the board's back, and the short wait lets the board pick it up on its
  // own, without a call to Refresh. The goal is inclusive: 2499 still counts, 2500 can be claimed.
  Script(game, "set Click24hour 2499\nwait 0.3");
  EXPECT_EQ(Looks(1), "counting " + dim + " true false") << "one tap short";
  Script(game, "set Click24hour 2500\nwait 0.3");
  EXPECT_EQ(Looks(1), "claimable " + bright + " true false");
  EXPECT_EQ(Ask(game, "shown MissionBoard.badge"), "true");

  // Claiming swaps the button for the claimed mark and puts the badge out, as this was the one
  // mission waiting.
  Script(game, "press Canvas/DailyPanel/Claim1\nwait 0.3");
  EXPECT_EQ(Looks(1), "claimed " + dim + " false true");
  EXPECT_EQ(Ask(game, "text MissionBoard.claimed[0]"), "Claimed");
  EXPECT_EQ(Ask(game, "shown MissionBoard.badge"), "false") << "nothing is left to claim";
}

TEST_F(MissionBoardTest, TheDailyClearWaitsForItsFourMissionsNotForTheVideos) {
  struct Case {
    const char* claims;
    const char* state;
  };
  // The cases build on one another, because the flags stay set. The video flag alone does nothing,
  // three of the four needed missions are not enough, the opened box completes them, and the last
  // flag shows that claimed wins over claimable.
  const Case cases[] = {
      {"setfield InstateManager.isWatchAd true", "counting"},
      {"setfield InstateManager.isClick true\nsetfield InstateManager.isPlaytime true\n"
       "setfield InstateManager.isResetSkill true", "counting"},
      {"setfield InstateManager.isBoxOpen true", "claimable"},
      {"setfield InstateManager.isDailyClear true", "claimed"},
  };
  for (const Case& c : cases) {
    Script(game, std::string(c.claims) + "\ncall MissionBoard.Refresh");
    EXPECT_EQ(Ask(game, "field MissionBoard.state6"), c.state) << c.claims;
  }
}

TEST_F(MissionBoardTest, TheCaptionsFollowTheClockAndALanguageChosenInPlay) {
  // The clock is set back to the full hour because the fixture has already let a second go by.
  // From 18:00:00 there are 21600 seconds to midnight, hence 06:00:00.
  Script(game, "clock 2026-03-01T18:00:00\ncall MissionBoard.Refresh");
  EXPECT_EQ(Ask(game, "text MissionBoard.nextDay"), "New missions in 06:00:00");
  Script(game, "wait 1");
  EXPECT_EQ(Ask(game, "text MissionBoard.nextDay"), "New missions in 05:59:59");
  EXPECT_EQ(Ask(game, "text MissionBoard.clockCaption"), "Now");
  // The texts change language in place, without a new scene.
  Script(game, "set Unusystems 2\ncall LocalManage.LocalFuntion\nwait 0.3");
  EXPECT_EQ(Ask(game, "text MissionBoard.clockCaption"), "現在");
  EXPECT_EQ(Ask(game, "text MissionBoard.nextDay"), "次のデイリーミッションまで 05:59:59");
  EXPECT_EQ(Ask(game, "text MissionBoard.clearCaption"), "ジェム\\nx 150");
}

// The argument is the second of the day, from 0 to 86399, and the result is 86400 minus it.
// Midnight itself has a whole day ahead and reads 24:00:00, while values outside the day give 0
// instead of a negative or overlong time.
TEST(MissionBoardClock, TheClockIsLabelledAndTheTimeToTheNextDayCountsToMidnight) {
  EXPECT_EQ(MissionBoard::SecondsToNextDay(0), 24 * 3600);
  EXPECT_EQ(MissionBoard::SecondsToNextDay(86399), 1);
  EXPECT_EQ(MissionBoard::SecondsToNextDay(-1), 0);
  EXPECT_EQ(MissionBoard::SecondsToNextDay(86400), 0);
  struct Case {
    const char* at;
    const char* language;
    const char* caption;
    const char* nextDay;
    const char* clear;
  };
  const Case cases[] = {
      {"2026-03-01T18:00:00", "0", "Now", "New missions in 06:00:00", "Gems\\nx 150"},
      {"2026-03-01T23:59:59", "2", "現在", "次のデイリーミッションまで 00:00:01", "ジェム\\nx 150"},
      {"2026-03-01T00:00:00", "7", "Сейчас", "Новые задания через 24:00:00", "Самоцветы\\nx 150"},
  };
  for (const Case& c : cases) {
    // A new game for each case starts its clock exactly at the given time. The reload is needed to
    // build the scene in the chosen language, and FirstlangsChecks 2 marks the intro as seen so
    // that it does not play.
    ConsoleDriver game(testing::GameAt(c.at), testing::Data());
    Script(game, std::string("set FirstlangsChecks 2\nset Unusystems ") + c.language + "\nreload\ncall MissionBoard.Refresh");
    EXPECT_EQ(Ask(game, "text MissionBoard.clockCaption"), c.caption);
    EXPECT_EQ(Ask(game, "text MissionBoard.nextDay"), c.nextDay);
    EXPECT_EQ(Ask(game, "text MissionBoard.clearCaption"), c.clear);
  }
}

}  // namespace
}  // namespace cavetap
