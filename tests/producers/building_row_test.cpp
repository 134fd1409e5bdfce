/*
 * Plays the real game through console scripts and checks what a press on a building's buy button
 * does to gold, gold per tap, sounds, saved keys, row text and the field. A test sets the state,
 * presses a row and reads the outcome back as text, one line per query in the order asked. The row
 * object itself is used only for its description, its caption's font size and its tutorial
 * pointers. Table cases share one game, so they either run in an order that keeps them apart or
 * begin by deleting the saved keys.
 */
#include "producers/building_row.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "scene_parts.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

using ::testing::HasSubstr;
using testing::Ask;
using testing::Script;

// gtest builds a new fixture for each test, so each begins with this start script. The sounds
// command in it empties the list of sounds played so far; without it the first press would also
// report those of the start.
class BuildingRowTest : public testing::ConsoleGameTest {
 protected:
  // The first cave is open; the player holds the 15,000 gold of a new game.
  BuildingRowTest() : ConsoleGameTest("set GroundLevel 1\nreload\nsounds\nlog") {}

  // The scene object is called Building7 where scripts say Buildbutton[7]; both lead to the same
  // row. It is looked up at each call, so no test holds a row across a reload.
  BuildingRow& Row(int number) {
    return testing::PartOf<BuildingRow>(game, "Building" + std::to_string(number));
  }
  // Presses the row's buy button; returns the sounds it played.
  std::string Press(int number) {
    // Reading the sounds also clears them, so the answer covers only what came after the previous
    // reading. A test that makes other noise first has to read the sounds once before it presses.
    return Script(game, "call Buildbutton[" + std::to_string(number) + "].PurchaseBuild\nsounds");
  }
};

TEST_F(BuildingRowTest, FirstPurchaseWithExactlyTheStartCostLeavesNoGoldAndOpensTheNextBuilding) {
  Script(game, "set Gold 3000");  // building 0 costs 3,000 and adds 2 per tap
  EXPECT_EQ(Press(0), "Buildbutton[0].firstbuySd\n");
  // Gold per tap is 1 without buildings, so the first building makes it 1 + 2 = 3. BuildLevelData
  // goes from 0 to 1, which lets building 1 be bought next.
  EXPECT_EQ(Script(game, "get Gold\nget BuildLevelData\nget GoldPerClick\nfield Buildbutton[0].level"),
            "0\n1\n3\n1\n");
  EXPECT_EQ(Script(game, "count Building[0]\ncount Celebration"), "1\n1\n") << "placed on the field, with the burst";

  Script(game, "set Gold 5399");  // building 1 costs 5,400
  // Sounds are listed under row 0 whichever row is pressed, here row 1.
  EXPECT_EQ(Press(1), "Buildbutton[0].nopeSd\n");
  EXPECT_EQ(Script(game, "get Gold\nget BuildLevelData\nfield Buildbutton[1].isPurchased"), "5399\n1\nfalse\n");
  Script(game, "set Gold 5400");
  EXPECT_EQ(Press(1), "Buildbutton[0].firstbuySd\n");
  // Building 1 adds 3 per tap: 3 + 3 = 6.
  EXPECT_EQ(Script(game, "get Gold\nget BuildLevelData\nget GoldPerClick"), "0\n2\n6\n");
}

TEST_F(BuildingRowTest, PurchaseNeedsItsCaveEveryBuildingBeforeItAndThePrice) {
  struct Case {
    int building;
    int groundLevel;
    int built;  // BuildLevelData
    long long gold;
    long long startCost;
    bool goesAhead;
  };
  // A building of stage index k needs k + 1 open caves.
  const Case cases[] = {
      {7, 9, 6, 1'000'000'000'000, 180'000, false},  // whatever the gold
      {7, 9, 7, 1'000'000'000'000, 180'000, true},
      {5, 1, 5, 1'000'000'000'000, 57'000, false},  // stage index 1 with one cave
      {5, 2, 5, 1'000'000'000'000, 57'000, true},
      {10, 2, 10, 1'000'000'000'000, 1'100'000, false},  // stage index 2 with two caves
      {10, 3, 10, 1'000'000'000'000, 1'100'000, true},
      {12, 9, 12, 3'499'999, 3'500'000, false},  // one gold short
      {12, 9, 12, 3'500'000, 3'500'000, true},
  };
  // All cases run in one game, and a building's refused case stands before its successful one. The
  // other way round, the refused case would find the building bought and its key saved.
  for (const Case& c : cases) {
    const std::string row = "Buildbutton[" + std::to_string(c.building) + "]";
    // Saved keys carry the number twice: building 7 gives 77build, building 12 gives 1212build.
    const std::string prefix = std::to_string(c.building) + std::to_string(c.building) + "build";
    SCOPED_TRACE(row + " with GroundLevel " + std::to_string(c.groundLevel) + ", BuildLevelData " +
                 std::to_string(c.built) + ", Gold " + std::to_string(c.gold));
    // The three values are set again for every case, so an earlier purchase leaves no trace in the
    // gold or in the building count.
    Script(game, "set GroundLevel " + std::to_string(c.groundLevel) + "\nset BuildLevelData " +
                     std::to_string(c.built) + "\nset Gold " + std::to_string(c.gold));
    const std::string sounds = Press(c.building);
    // Both the row's field and the saved key are read: a refused press must leave the field false
    // and write no key at all.
    const std::string after = Script(game, "get Gold\nget BuildLevelData\nfield " + row + ".isPurchased\nkey " +
                                               prefix + "_isPurchased");
    if (c.goesAhead) {
      EXPECT_EQ(sounds, "Buildbutton[0].firstbuySd\n");
      EXPECT_EQ(after, std::to_string(c.gold - c.startCost) + "\n" + std::to_string(c.built + 1) + "\ntrue\nint 1\n");
    } else {
      EXPECT_EQ(sounds, "Buildbutton[0].nopeSd\n");
      EXPECT_EQ(after, std::to_string(c.gold) + "\n" + std::to_string(c.built) + "\nfalse\nabsent\n");
    }
  }
}

TEST_F(BuildingRowTest, EveryLevelAddsStartPerclickAndThePriceFollowsTheLevelNotTheStartCost) {
  // The row works out its price and text from startPerclick, so both are refreshed by hand after
  // the field is changed. Building 0 normally has 2 here.
  Script(game, "setfield Buildbutton[0].startPerclick 10\ncall Buildbutton[0].UpdateCost\ncall Buildbutton[0].Uiupdate");

  EXPECT_EQ(Press(0), "Buildbutton[0].firstbuySd\n");
  // The first purchase still charges the start cost, 15,000 - 3,000 = 12,000, and adds 10 to the 1
  // gold per tap.
  EXPECT_EQ(Script(game, "get GoldPerClick\nget Gold\ntext Buildbutton[0].buttontx"), "11\n12000\nLv.1\n");
  EXPECT_THAT(Row(0).description->text, HasSubstr("UP Cost : 1,013\n         NOW    + 10 / tap\n"));

  EXPECT_EQ(Press(0), "Buildbutton[0].buySd\n");
  // The level-up takes the 1,013 shown before it: 12,000 - 1,013 = 10,987. The expected prices
  // agree with 100 x startPerclick x 1.0133 to the power of the level, rounded: 1,013 at level 1
  // and 1,027 at level 2.
  EXPECT_EQ(Script(game, "get GoldPerClick\nget Gold\nfield Buildbutton[0].level\ntext Buildbutton[0].buttontx"),
            "21\n10987\n2\nLv.2\n");
  EXPECT_THAT(Row(0).description->text, HasSubstr("UP Cost : 1,027\n         NOW    + 20 / tap\n"));
  EXPECT_EQ(Ask(game, "get BuildLevelData"), "1") << "a level-up is no first purchase";
}

TEST_F(BuildingRowTest, TheLevelUpToTheLimitShowsMaxAndTheNextPressIsRefused) {
  // A limit of 3 is reached in three presses: the purchase to level 1, then two level-ups.
  Script(game, "setfield Buildbutton[0].levelLimit 3");
  Press(0);
  Press(0);
  EXPECT_EQ(Press(0), "Buildbutton[0].buySd\n") << "from levelLimit - 1";
  EXPECT_EQ(Script(game, "field Buildbutton[0].level\ntext Buildbutton[0].buttontx\nget GoldPerClick\nget Gold"),
            "3\nMAX\n7\n11592\n");  // 15,000 - 3,000 - 203 - 205
  EXPECT_THAT(Row(0).description->text, HasSubstr("UP Cost : MAX\n         NOW    + 6 / tap\n"));

  // With 11,592 gold left the price cannot be the reason for the refusal, only the limit. Level,
  // yield, gold and saved level all stay as they were.
  EXPECT_EQ(Press(0), "Buildbutton[0].nopeSd\n");
  EXPECT_EQ(Script(game, "field Buildbutton[0].level\nget GoldPerClick\nget Gold\nkey 00build_level"),
            "3\n7\n11592\nint 3\n");
}

TEST_F(BuildingRowTest, AFirstPurchaseOffStagePlacesNothingUntilItsStageIsShown) {
  // A second cave has to be open before the view can move right. The sounds are read here so that
  // those of the move do not mix with those of the press.
  Script(game, "set GroundLevel 2\ncall InstateManager.RightButton\nsounds");
  ASSERT_EQ(Ask(game, "get Stagemode"), "1");
  EXPECT_EQ(Press(0), "Buildbutton[0].firstbuySd\n");
  EXPECT_EQ(Ask(game, "count Building[0]"), "0");

  // The building bought while out of view must appear on the return, so the count is taken one
  // frame after the stage changes.
  Script(game, "call InstateManager.LeftButton\nframes 1");
  EXPECT_EQ(Ask(game, "count Building[0]"), "1");
  Press(0);  // a level-up places no second one
  EXPECT_EQ(Ask(game, "count Building[0]"), "1");
}

TEST_F(BuildingRowTest, APressAtTutorialStepThreeMovesItToFourEvenWhenRefused) {
  // Scripts know these two pointers as startbutton and startbutton1. Both are put in the opposite
  // state by hand, so the checks below pass only if the press itself switches them.
  GameObject& pointer = *Row(0).tutorialArrow;
  GameObject& nextPointer = *Row(0).nextTutorialArrow;
  pointer.SetActive(true);
  nextPointer.SetActive(false);

  Script(game, "set TutoArrow 3\nset Gold 0");
  EXPECT_EQ(Press(0), "Buildbutton[0].nopeSd\n");
  EXPECT_EQ(Script(game, "get TutoArrow\nshown Buildbutton[0].startbutton\nshown Buildbutton[0].startbutton1"),
            "4\nfalse\ntrue\n");

  // At any other step the pointers stay as they are.
  Script(game, "set TutoArrow 2\nset Gold 15000");
  // The press at step 3 hid this pointer, so it is shown again; otherwise the last check could not
  // tell that the press left it alone.
  pointer.SetActive(true);
  EXPECT_EQ(Press(0), "Buildbutton[0].firstbuySd\n");
  EXPECT_EQ(Script(game, "get TutoArrow\nshown Buildbutton[0].startbutton"), "2\ntrue\n");
}

TEST_F(BuildingRowTest, RowShowsPictureButtonAndDescriptionByState) {
  struct Case {
    int building;
    // Script lines run before the reload; empty for a row that was never bought.
    const char* savedKeys;
    // Red, green, blue and alpha as the color command prints them.
    const char* thumbnail;
    float fontSize;
    const char* button;
    std::string info;
  };
  // Rows count from 0 but names from 1, so this is building 3, and the building it requires is
  // called Building 3. A bought row differs in the colour of that line and in the dash before the
  // name.
  const std::string building4 = "<color=#F8EF00><b><size=23>Mossy Hollow Building 4</size></b></color>\n         UP Cost";
  const std::string building4Tail = "Mossy Hollow / Mossy Hollow Building 3</color></size>";
  const Case cases[] = {
      {0, "", "190,190,190,80", 60, "+",
       "<color=#F8EF00><b><size=23>Mossy Hollow Building 1</size></b></color>\n         UP Cost : 3,000\n"
       "         NEXT    + 2 / tap\n         <size=16><color=#85D900>Requires\n"
       "         Mossy Hollow / Mossy Hollow Building </color></size>"},
      {3, "", "190,190,190,80", 60, "+",
       building4 + " : 17,000\n         NEXT    + 7 / tap\n         <size=16><color=#85D900>Requires\n         " +
           building4Tail},
      {3, "putkey 33build_level int 1\nputkey 33build_isPurchased int 1", "255,255,255,255", 20, "Lv.1",
       building4 + " : 709\n         NOW    + 7 / tap\n         <size=16><color=#5A4B1C>Requires\n         -" +
           building4Tail},
      {3, "putkey 33build_level int 1500\nputkey 33build_isPurchased int 1", "255,255,255,255", 20, "MAX",
       building4 + " : MAX\n         NOW    + 10,500 / tap\n         <size=16><color=#5A4B1C>Requires\n         -" +
           building4Tail},
      // Only a stored 1 means bought.
      {3, "putkey 33build_level int 5\nputkey 33build_isPurchased int 2", "190,190,190,80", 60, "+",
       building4 + " : 17,000\n         NEXT    + 7 / tap\n         <size=16><color=#85D900>Requires\n         " +
           building4Tail},
      {12, "putkey 1212build_level int 3\nputkey 1212build_isPurchased int 1", "255,255,255,255", 20, "Lv.3",
       "<color=#F8EF00><b><size=23>Root Forest Building 13</size></b></color>\n         UP Cost : 39,536\n"
       "         NOW    + 1,140 / tap\n         <size=16><color=#5A4B1C>Requires\n"
       "         -Root Forest / Root Forest Building 12</color></size>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("building " + std::to_string(c.building) + " with {" + c.savedKeys + "}");
    // The keys are written after the deletion, so they survive it, and the reload then builds the
    // row from them. The yield shown is level times yield per level: 7 x 1,500 = 10,500 for
    // building 3.
    Script(game, std::string("call DataController.DeleteKey\nframes 1\n") + c.savedKeys + "\nreload");
    const std::string row = "Buildbutton[" + std::to_string(c.building) + "]";
    EXPECT_EQ(Ask(game, "color " + row + ".thumnail"), c.thumbnail);
    EXPECT_EQ(Ask(game, "text " + row + ".buttontx"), c.button);
    EXPECT_EQ(Row(c.building).buttonCaption->fontSize, c.fontSize);
    EXPECT_EQ(Row(c.building).description->text, c.info);
  }
}

TEST_F(BuildingRowTest, LevelAndBoughtFlagAreSavedUnderTheNumberWrittenTwice) {
  Script(game, "set GroundLevel 3\nset BuildLevelData 12\nset Gold 100000000");
  EXPECT_EQ(Script(game, "key 1212build_level\nkey 1212build_isPurchased"), "absent\nabsent\n");
  Press(12);
  EXPECT_EQ(Script(game, "key 1212build_level\nkey 1212build_isPurchased"), "int 1\nint 1\n");
  Press(12);
  // Each level of building 12 adds 380 per tap: 1 + 2 x 380 = 761.
  EXPECT_EQ(Script(game, "key 1212build_level\nget GoldPerClick"), "int 2\n761\n");

  // Yield and price have to come back from the saved level, and gold per tap must still be 761:
  // the restart may not add the building's 760 a second time.
  Script(game, "restart 0");
  EXPECT_EQ(Script(game, "field Buildbutton[12].level\nfield Buildbutton[12].isPurchased\n"
                      "field Buildbutton[12].buildPerClick\nfield Buildbutton[12].buildCost\nget GoldPerClick"),
            "2\ntrue\n760\n39018\n761\n");
}

}  // namespace
}  // namespace cavetap
