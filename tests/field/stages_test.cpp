// The stages of the play field: the unlock panel of a locked cave, unlocking
// the caves in order, and building each stage from what was bought.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "scene_parts.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

// The starting script reads the sounds and the log once, so that what the start itself left there
// is not counted in a test.
class StagesTest : public testing::ConsoleGameTest {
 protected:
  StagesTest() : ConsoleGameTest("sounds\nlog") {}
};

TEST_F(StagesTest, NewGameStartsOnTheFirstCaveBehindItsPanel) {
  EXPECT_EQ(Script(game, "text InstateManager.stageInfo\nshown InstateManager.stagepanel\n"
                         "field DataController.screencont\nshown InstateManager.stagebt1\nshown InstateManager.stagebt2"),
            "Lv.1 Mossy Hollow\ntrue\ntrue\ntrue\nfalse\n");
  // The last two answers are empty lines: the first cave has no cave before it to require, and its
  // panel prints no price.
  EXPECT_EQ(Script(game, "text InstateManager.caveTitle\ntext InstateManager.caveReq\ntext InstateManager.stageCostTx"),
            "<size=55>Lv.1 Cave</size>\\n<size=40>+ Mossy Hollow +</size>\n\n\n");
  EXPECT_EQ(Ask(game, "color InstateManager.stagepanel"), "115,90,50,175");
}

TEST_F(StagesTest, ALockedLaterCaveNamesTheCaveBeforeItAndItsPrice) {
  // Stagemode counts from 0 and GroundLevel is the number of open caves. With two open, stage 2 is
  // the first locked one; it is shown as Lv.3, requires cave 2 and uses the third unlock button.
  Script(game, "set GroundLevel 2\nset Stagemode 2\nreload");
  EXPECT_EQ(Script(game, "text InstateManager.stageInfo\ntext InstateManager.caveTitle\ntext InstateManager.caveReq\n"
                         "text InstateManager.stageCostTx\nshown InstateManager.stagebt3\nshown InstateManager.stagebt1"),
            "Lv.3 Root Forest\n<size=55>Lv.3 Cave</size>\\n<size=40>+ Root Forest +</size>\n"
            "<size=35>Requires</size>\\n<size=45>[Cave LV.2]</size>\n170,000,000\ntrue\nfalse\n");
  EXPECT_EQ(Ask(game, "color InstateManager.stagepanel"), "45,105,40,175");
}

TEST_F(StagesTest, CavesUnlockInOrderForTheirPrice) {
  struct Case {
    const char* command;
    const char* gold;
    const char* level;
    const char* sounds;
  };
  // The cases run in one game, each on the gold and level the case before it left. The first
  // unlock takes 10000 of the 15000, and the second costs 1700000, so a balance equal to the price
  // is enough and ends at 0. A refusal must leave both values alone and play only the refusal
  // sound.
  const Case cases[] = {
      {"call InstateManager.GroundUnlock2", "15000", "0", "InstateManager.nopesd"},  // out of order
      {"call InstateManager.GroundUnlock1", "5000", "1", "InstateManager.newcoinsd InstateManager.popsd"},
      {"call InstateManager.GroundUnlock1", "5000", "1", "InstateManager.nopesd"},   // already open
      {"call InstateManager.GroundUnlock3", "5000", "1", "InstateManager.nopesd"},   // skips cave 2
      {"call InstateManager.GroundUnlock2", "5000", "1", "InstateManager.nopesd"},   // too little gold
      {"set Gold 1700000\ncall InstateManager.GroundUnlock2", "0", "2", "InstateManager.newcoinsd InstateManager.popsd"},
  };
  for (const Case& c : cases) {
    Script(game, c.command);
    EXPECT_EQ(Script(game, "get Gold\nget GroundLevel\nsounds"),
              std::string(c.gold) + "\n" + c.level + "\n" + c.sounds + "\n") << c.command;
  }
}

TEST_F(StagesTest, UnlockRemovesThePanelAndCelebrates) {
  // One unlock has to do three things: take the panel away, clear the flag that blocks the cave,
  // and place exactly one celebration and one particle effect.
  Script(game, "call InstateManager.GroundUnlock1");
  EXPECT_EQ(Script(game, "shown InstateManager.stagepanel\nfield DataController.screencont\n"
                         "count InstateManager.instateUnlockPn\ncount InstateManager.particleInst"),
            "false\nfalse\n1\n1\n");
}

TEST_F(StagesTest, UnlockingTheFirstCaveMovesTheTutorialOnlyFromItsFirstStep) {
  // The celebration is closed through its own control and given a second to go before the
  // tutorial's buttons are read.
  Script(game, "set TutoArrow 0\ncall InstateManager.GroundUnlock1\nwait 1\ncall UnlockAnim.BottonFc\nwait 1");
  EXPECT_EQ(Script(game, "get TutoArrow\nshown InstateManager.startbutton0\nshown InstateManager.startbutton1"),
            "1\ntrue\nfalse\n");
  // Level and gold are put back so that the same unlock can succeed again in this game. Only the
  // tutorial step differs, and step 4 must not be changed.
  Script(game, "set GroundLevel 0\nset Gold 15000\nset TutoArrow 4\ncall InstateManager.GroundUnlock1");
  EXPECT_EQ(Ask(game, "get TutoArrow"), "4");
}

TEST_F(StagesTest, EachStageShowsOnlyItsBoughtCharactersAndBuildings) {
  // Characters are numbered through all caves, and the second cave begins at 26, so 26 and 30 are
  // characters2[0] and characters2[4]. Number 3 belongs to the first cave and must not appear here
  // although it is bought. GroundLevel 9 opens all the caves, so no unlock panel gets in the way.
  Script(game, "putkey 26_isPurchased int 1\nputkey 30_isPurchased int 1\nputkey 3_isPurchased int 1\n"
               "putkey 1212build_isPurchased int 1\nputkey 55build_isPurchased int 2\nset GroundLevel 9\n"
               "call InstateManager.RightButton");
  EXPECT_EQ(Script(game, "get Stagemode\nsounds\ncount InstateManager.characters2[0]\n"
                         "count InstateManager.characters2[4]\ncount InstateManager.characters2[1]\n"
                         "count InstateManager.characters1[3]\ncount InstateManager.secPrefab\n"
                         "count InstateManager.building2[0]\ncount InstateManager.building2[1]\n"
                         "count InstateManager.building2[2]"),
            "1\nInstateManager.stagesd\n1\n1\n0\n0\n2\n1\n1\n0\n");
  // Each character carries its marker just above and to the right.
  const GameObject& figure = testing::ObjectOf(game, "Character[30]");
  // The marker is found by its name and its offset of 0.2 to the right, skipping children already
  // being destroyed. It stays null when none fits, and the assertion then stops the test before
  // the pointer is used.
  GameObject* marker = nullptr;
  for (const auto& child : figure.children()) {
    if (child->name() == "Marker" && !child->destroying() &&
        std::abs(child->WorldPosition().x - figure.WorldPosition().x - 0.2f) < 1e-5f) {
      marker = child.get();
    }
  }
  ASSERT_NE(marker, nullptr);
  EXPECT_NEAR(marker->WorldPosition().y, figure.WorldPosition().y + 0.45f, 1e-5f);

  // Moving on must clear the stage just left: its character and building counts fall to 0 while
  // those of the third cave appear.
  Script(game, "call InstateManager.RightButton");
  EXPECT_EQ(Script(game, "count InstateManager.characters2[0]\ncount InstateManager.building3[4]\n"
                         "count InstateManager.building3[0]\ncount InstateManager.building2[0]"),
            "0\n1\n1\n0\n");
}

// Stage indices run from 0 to 8. At either end the arrow changes nothing, and the dash is the
// answer when no sound was played. Stepping back from 8 gives index 7, shown as Lv.8.
TEST_F(StagesTest, ArrowsStopAtBothEndsWithoutASound) {
  Script(game, "call InstateManager.LeftButton");
  EXPECT_EQ(Script(game, "get Stagemode\nsounds"), "0\n-\n");
  Script(game, "set Stagemode 8\ncall InstateManager.RightButton");
  EXPECT_EQ(Script(game, "get Stagemode\nsounds"), "8\n-\n");
  Script(game, "call InstateManager.LeftButton");
  EXPECT_EQ(Script(game, "get Stagemode\ntext InstateManager.stageInfo"), "7\nLv.8 Sky Rift\n");
}

TEST_F(StagesTest, ShowingAnOpenStageClearsTheBlockFlagWhateverWasOpen) {
  // With one cave open, stage index 1 is locked and sets the block flag. Going left to the open
  // stage 0 must clear it along with the panel.
  Script(game, "set GroundLevel 1\nset Stagemode 1\nreload");
  EXPECT_EQ(Ask(game, "field DataController.screencont"), "true");
  Script(game, "call InstateManager.LeftButton");
  EXPECT_EQ(Script(game, "field DataController.screencont\nshown InstateManager.stagepanel"), "false\nfalse\n");
}

}  // namespace
}  // namespace cavetap
