// The controls a player presses on the drawn screen: the hide-all switch that
// brings the interface back, the statistics tab that peeks out while closed,
// and the stage arrows, all through `press` as a player's finger.
#include "scene/player_controls.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace cavetap {
namespace {

// Storing 2 before the reload skips the language choice and the intro. Then the first cave is
// opened and its celebration closed, because an open dialog keeps the hide switch off the screen.
// The text ends in a newline so that a test can append its own commands, and a run that goes
// through prints nothing, hence the comparisons with an empty string.
constexpr const char* kPlayed =
    "set FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 1\ncall UnlockAnim.BottonFc\nwait 1\n";

// A line of the buttons output reads path, operation, x, y. The space added after the path makes
// its end match a whole name: Canvas/Menu/Build does not match a line for Canvas/Menu/Builder.
bool Lists(const std::string& buttons, const std::string& path) {
  return buttons.find(path + " ") != std::string::npos;
}

TEST(PlayerControls, TheHideSwitchHidesEverythingButItselfAndBringsItBack) {
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  ASSERT_EQ(testing::Script(game, kPlayed), "");
  ASSERT_EQ(testing::Script(game, "press Overlay/Hide\nframes 1"), "");
  EXPECT_EQ(testing::Ask(game, "group Interface.interfacehide"), "0 false false");
  const std::string hidden = testing::Script(game, "buttons");
  // The whole list is compared, not just searched, so a button that still takes presses under the
  // hidden interface fails the test.
  EXPECT_EQ(hidden, "Overlay/Hide Interface.Menuepn 870 1820\nend\n");
  ASSERT_EQ(testing::Script(game, "press Overlay/Hide\nframes 1"), "");
  EXPECT_EQ(testing::Ask(game, "group Interface.interfacehide"), "1 true true");
  EXPECT_TRUE(Lists(testing::Script(game, "buttons"), "Canvas/Menu/Build"));
}

TEST(PlayerControls, TheHideSwitchStaysAwayFromDialogs) {
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  EXPECT_FALSE(Lists(testing::Script(game, "frames 2\nbuttons"), "Overlay/Hide")) << "the language choice";
  ASSERT_EQ(testing::Script(game, kPlayed), "");
  EXPECT_TRUE(Lists(testing::Script(game, "buttons"), "Overlay/Hide"));
  // Each dialog gets a game of its own, so one that stays open cannot keep the switch away on
  // behalf of the next.
  for (const char* dialog : {"press Canvas/StatusPanel/Settings", "back", "call Interface.Gamereset"}) {
    ConsoleDriver again(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
    ASSERT_EQ(testing::Script(again, std::string(kPlayed) + dialog + "\nframes 2"), "");
    EXPECT_FALSE(Lists(testing::Script(again, "buttons"), "Overlay/Hide")) << dialog;
  }
}

// One thing at a time: the tutorial's next pointer ("Open the Build menu")
// waits under the first cave's celebration and comes once its OK is pressed.
TEST(PlayerControls, TheTutorialsPointerWaitsUntilTheCelebrationIsClosed) {
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  // kPlayed would not do here, since it closes the celebration this test needs open. Opening the
  // cave moves TutoArrow from 0 to 1 at once; only the drawing of the pointer is held back.
  ASSERT_EQ(testing::Script(game, "set FirstlangsChecks 2\nreload\nset TutoArrow 0\n"
                                  "call InstateManager.GroundUnlock1\nwait 1"),
            "");
  EXPECT_EQ(testing::Script(game, "get TutoArrow\nshown Interface.startbutton1"), "1\nfalse\n")
      << "the pointer is not drawn under the celebration's OK";
  ASSERT_EQ(testing::Script(game, "press Canvas/UnlockParent/UnlockCelebration/Close\nwait 1"), "");
  EXPECT_EQ(testing::Ask(game, "shown Interface.startbutton1"), "true") << "the celebration closed";
  EXPECT_TRUE(Lists(testing::Script(game, "buttons"), "Canvas/Menu/Build")) << "its button takes presses";
}

// A first hire opens the character's detail panel over the list; once its
// close is pressed, one press on a row's detail button opens it again.
TEST(PlayerControls, AfterAHireOnePressOnTheDetailButtonOpensTheDetailPanel) {
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  // The gold is there so that a price does not stop the purchases. A wait follows each press, as
  // the next press needs the page that the last one opened.
  ASSERT_EQ(testing::Script(game, std::string(kPlayed) + "set Gold 90000000\npress Canvas/Menu/Build\nwait 1\n"
                                      "press Canvas/BuildPanel/CavePage/Building0/Buy\nwait 1\n"
                                      "press Canvas/BuildPanel/Tabs/Characters\nwait 1\n"
                                      "press Canvas/BuildPanel/CharacterPage/Character0/Buy\nwait 1"),
            "");
  EXPECT_EQ(testing::Ask(game, "anim Unitbutton[0].expanel open"), "true") << "the hire shows who was hired";
  EXPECT_EQ(testing::Script(game, "buttons"), "Canvas/DetailPanel/Close Interface.Expanel 930 1480\nend\n")
      << "only its close takes presses while it is open";
  // Each round starts with the panel open, from the hire at first and from the previous row after
  // that, so it is closed before the row's button is pressed. The test does not hire Character1,
  // so its row shows that the button needs no hire. Both rows open the same panel, which is why
  // its state is read through Unitbutton[0] each time.
  for (const char* row : {"Character0", "Character1"}) {
    ASSERT_EQ(testing::Script(game, "press Canvas/DetailPanel/Close\nwait 1"), "");
    EXPECT_EQ(testing::Ask(game, "anim Unitbutton[0].expanel open"), "false");
    const std::string detail = "press Canvas/BuildPanel/CharacterPage/" + std::string(row) + "/Detail\nwait 1";
    ASSERT_EQ(testing::Script(game, detail), "");
    EXPECT_EQ(testing::Ask(game, "anim Unitbutton[0].expanel open"), "true") << row << " opens it at the first press";
  }
}

TEST(PlayerControls, TheStatisticsTabPeeksOutAndSlidesThePanelIn) {
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  ASSERT_EQ(testing::Script(game, kPlayed), "");
  const std::string closed = testing::Script(game, "buttons");
  ASSERT_TRUE(Lists(closed, "Canvas/Statistics/Tab"));
  ASSERT_EQ(testing::Script(game, "press Canvas/Statistics/Tab\nwait 1"), "");
  EXPECT_EQ(testing::Ask(game, "anim Interface.countpn open"), "true");
  // Open, the tab sits at the panel's right edge, further right than when closed.
  const std::string open = testing::Script(game, "buttons");
  // Reads the tab's x from its line. The searched text is 40 characters long, so the number starts
  // at at + 40, and stoi stops at the space before y; a changed path or operation name needs a new
  // length too. A tab that is not listed gives -1.
  const auto x = [](const std::string& list) {
    const std::size_t at = list.find("Canvas/Statistics/Tab Interface.Countpn ");
    return at == std::string::npos ? -1 : std::stoi(list.substr(at + 40));
  };
  EXPECT_GT(x(open), x(closed) + 500);
  ASSERT_EQ(testing::Script(game, "press Canvas/Statistics/Tab\nwait 1"), "");
  EXPECT_EQ(testing::Ask(game, "anim Interface.countpn open"), "false");
}

TEST(PlayerControls, TheStageArrowsSwitchCaves) {
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  ASSERT_EQ(testing::Script(game, kPlayed), "");
  ASSERT_EQ(testing::Script(game, "press Canvas/StageArrows/Right\nframes 2"), "");
  // Only the level is looked for, because the cave's name in the current language follows it.
  EXPECT_NE(testing::Ask(game, "text InstateManager.stageInfo").find("Lv.2"), std::string::npos);
  EXPECT_EQ(testing::Ask(game, "shown InstateManager.stagepanel"), "true") << "the second cave is locked";
  ASSERT_EQ(testing::Script(game, "press Canvas/StageArrows/Left\nframes 2"), "");
  EXPECT_NE(testing::Ask(game, "text InstateManager.stageInfo").find("Lv.1"), std::string::npos);
}

}  // namespace
}  // namespace cavetap
