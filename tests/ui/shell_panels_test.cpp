// The panels of the interface shell, the block flag and the guided tutorial.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "scene_parts.h"
#include "toolkit/canvas_group.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

class ShellPanelsTest : public testing::ConsoleGameTest {
 protected:
  // The first cave is open, so that only the shell's panels cover the field.
  ShellPanelsTest() : ConsoleGameTest(std::string(testing::kFirstCaveOpen) + "sounds\nlog") {}
  // The flag is one value for all panels, so closing one panel may clear it only when no other
  // still covers the field.
  std::string Blocked() { return Ask(game, "field DataController.screencont"); }
};

TEST_F(ShellPanelsTest, TheBlockFlagFollowsEveryPanelThatCoversTheField) {
  EXPECT_EQ(Blocked(), "false");
  Script(game, "call Interface.Createpn");
  EXPECT_EQ(Script(game, "anim Interface.createpn open\nfield DataController.screencont"), "true\ntrue\n");
  // The shop is opened and closed while the build panel stays open beneath it.
  Script(game, "call Interface.Shoppn");
  EXPECT_EQ(Blocked(), "true");
  Script(game, "call Interface.Shoppn");
  EXPECT_EQ(Script(game, "anim Interface.shoppn open\nfield DataController.screencont"), "false\ntrue\n")
      << "the build panel is still open";
  // One panel closes and another opens in a single script, so the flag must end up set by the
  // daily panel alone.
  Script(game, "call Interface.Createpn\ncall Interface.Dailypn");
  EXPECT_EQ(Blocked(), "true");
  Script(game, "call Interface.Dailypn\nlog");
  EXPECT_EQ(Blocked(), "false");
  // The statistics and the hide-all switch never block.
  Script(game, "call Interface.Countpn\ncall Interface.Menuepn");
  EXPECT_EQ(Blocked(), "false");
  // A counted tap shows that the field really answers, beyond what the flag says.
  Script(game, "tap 540 900");
  EXPECT_EQ(Ask(game, "get ClickCounter"), "1");
}

TEST_F(ShellPanelsTest, TheCharactersPageGoesAFractionAfterThePanelCloses) {
  Script(game, "call Interface.Createpn\ncall Interface.Unitpa");
  // State 2 is the characters page and state 1 the caves page. The chosen tab's button takes the
  // bright colour and the other one the dark.
  EXPECT_EQ(Script(game, "field Interface.createState\nshown Interface.unitpn\nshown Interface.cavepn\n"
                         "color Interface.button2\ncolor Interface.button1"),
            "2\ntrue\nfalse\n217,101,0,200\n50,30,30,200\n");
  // The page is still there 0.38 seconds after the close and gone at 0.38 + 0.05 = 0.43, so the
  // hiding falls between the two. Hidden at once, it would vanish while the panel is still
  // closing.
  Script(game, "call Interface.Createpn\nwait 0.38");
  EXPECT_EQ(Ask(game, "shown Interface.unitpn"), "true");
  Script(game, "wait 0.05");
  EXPECT_EQ(Ask(game, "shown Interface.unitpn"), "false");
  Script(game, "call Interface.Createpn");
  EXPECT_EQ(Ask(game, "shown Interface.unitpn"), "true") << "reopening shows it at once";

  // With the caves tab chosen, closing and reopening never touches the characters page.
  Script(game, "call Interface.Cavepn\ncall Interface.Createpn\nwait 1\ncall Interface.Createpn");
  // The full second is well past the delay measured above, so a hide left waiting would have
  // happened by now.
  EXPECT_EQ(Script(game, "field Interface.createState\nshown Interface.unitpn\nshown Interface.cavepn"),
            "1\nfalse\ntrue\n");
}

TEST_F(ShellPanelsTest, TheStatisticsSlideOutWithTheirCounts) {
  Script(game, "set ClickCounter 12345\nset ResetCounter 3\nset RandomBox 1000\ncall Interface.Countpn");
  // The button and the panel move as a pair: the button's "close" and the panel's "open" are set
  // together and cleared together.
  EXPECT_EQ(Script(game, "anim Interface.countbutton close\nanim Interface.countpn open\ntext Interface.counterTx"),
            "true\ntrue\nTaps : 12,345\\nSkill Recharges : 3\\nRandom Boxes : 1,000\n");
  Script(game, "call Interface.Countpn");
  EXPECT_EQ(Script(game, "anim Interface.countbutton close\nanim Interface.countpn open"), "false\nfalse\n");
}

TEST_F(ShellPanelsTest, TheHideAllSwitchGoesToFullUnlessExactlyFull) {
  EXPECT_EQ(Ask(game, "group Interface.interfacehide"), "1 true true");
  Script(game, "call Interface.Menuepn");
  EXPECT_EQ(Ask(game, "group Interface.interfacehide"), "0 false false");
  // An alpha of 0.5 stands for a value that is neither hidden nor full. Only exactly 1 is switched
  // to 0; from anything else the press goes to 1, so a half-faded interface comes back instead of
  // vanishing.
  testing::PartOf<CanvasGroup>(game, "Canvas").alpha = 0.5f;
  Script(game, "call Interface.Menuepn");
  EXPECT_EQ(Ask(game, "group Interface.interfacehide"), "1 true true");
}

TEST_F(ShellPanelsTest, TheExitPanelShowsTheBannerAndQuits) {
  Script(game, "call Interface.Exitpn");
  EXPECT_EQ(Script(game, "shown Interface.exitpn\nad banner\nfield DataController.screencont\nsounds"),
            "true\nshown\ntrue\nInterface.bong\n");
  Script(game, "call Interface.ExitFunxion\nframes 1");
  // The quit takes effect within the frame run above, so a further frame is refused with an error.
  // The store can still be read afterwards.
  EXPECT_EQ(Ask(game, "frames 1"), "error: the game is not running (use start)");
  EXPECT_NE(Ask(game, "key Time"), "absent") << "the quit step stamped the time";
}

TEST_F(ShellPanelsTest, TheTutorialWalksFromTheManualToTheFirstCharacter) {
  // The tour needs a closed first cave to unlock and gold to spend. The reload makes the scene
  // take up the new level before the manual starts the tour.
  Script(game, "set GroundLevel 0\nset Gold 15000\nreload\ncall Interface.MenualButton");
  auto arrows = [&] {
    std::string shown;
    // One digit for each arrow, arrow 0 first, so "010000" means that only the second one shows.
    for (int i = 0; i < 6; ++i) shown += Ask(game, "shown Interface.startbutton" + std::to_string(i)) == "true" ? "1" : "0";
    return shown;
  };
  EXPECT_EQ(Script(game, "get TutoArrow\nshown Interface.manualPanel\ntext Interface.totalgem"),
            "0\ntrue\n" + Ask(game, "field LocalManage.totalgemFn") + "\n");
  EXPECT_EQ(arrows(), "100000");
  Script(game, "call Interface.MenualButton");  // close the manual
  struct Step {
    const char* action;
    const char* step;
    const char* arrowsShown;
  };
  // Every action moves the tour on by one from where the last one left it, so the order cannot
  // change. The final purchase leads to step 6, which has no arrow and means that the tour is
  // over.
  const Step steps[] = {
      {"call InstateManager.GroundUnlock1", "1", "010000"},
      {"call Interface.Createpn", "2", "001000"},
      {"call Interface.Cavepn", "3", "000100"},
      {"call Buildbutton[0].PurchaseBuild", "4", "000010"},
      {"call Interface.Unitpa", "5", "000001"},
      {"call Unitbutton[0].PurchaseCha", "6", "000000"},
  };
  for (const Step& step : steps) {
    Script(game, step.action);
    EXPECT_EQ(Ask(game, "get TutoArrow"), step.step) << step.action;
    EXPECT_EQ(arrows(), step.arrowsShown) << step.action;
  }
}

TEST_F(ShellPanelsTest, TheManualRestartsTheTourAndARestartEndsIt) {
  // Opening the manual in mid-tour goes back to step 0, whatever step had been reached.
  Script(game, "set TutoArrow 3\ncall Interface.MenualButton");
  EXPECT_EQ(Script(game, "get TutoArrow\nshown Interface.startbutton0\nfield DataController.screencont"), "0\ntrue\ntrue\n");
  Script(game, "call Interface.MenualButton");
  EXPECT_EQ(Blocked(), "false");
  // A step of 2 is stored, yet after the restart it reads 6: an unfinished tour is ended rather
  // than resumed.
  Script(game, "set TutoArrow 2\nrestart 0");
  EXPECT_EQ(Ask(game, "get TutoArrow"), "6");
  // In a running tour this press moves step 2 to 3; with the tour over it must change nothing.
  Script(game, "call Interface.Cavepn");
  EXPECT_EQ(Ask(game, "get TutoArrow"), "6") << "no step rule matches";
}

TEST_F(ShellPanelsTest, TutoCaveUnlockNeedsAnOpenCave) {
  // With no cave open the call leaves the tour at step 0; once the level is 1, the same call moves
  // it to step 1 and its arrow.
  Script(game, "set GroundLevel 0\nset TutoArrow 0\ncall Interface.TutoCaveUnlock");
  EXPECT_EQ(Ask(game, "get TutoArrow"), "0");
  Script(game, "set GroundLevel 1\ncall Interface.TutoCaveUnlock");
  EXPECT_EQ(Script(game, "get TutoArrow\nshown Interface.startbutton1"), "1\ntrue\n");
}

}  // namespace
}  // namespace cavetap
