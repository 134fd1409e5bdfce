/*
 * Plays the game through console scripts and checks the rows that sell characters: when a purchase
 * is allowed, what it does to gold and gold per second, and how the row, the detail panel and the
 * field show it. The tests set state by command, press a row and compare the printed answers. Some
 * state is written straight into fields or saved keys instead of being bought, so a test then has
 * to set the matching totals itself. The last test ties it together: the stored gold per second
 * must equal the sum over the bought rows, also after a restart.
 */
#include "producers/character_row.h"

#include <cstdint>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "field/stages.h"
#include "scene_parts.h"
#include "toolkit/animator.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

// The name scripts use for a row, such as Unitbutton[3]. The scene object of the same row is
// called Character3, which is what Row looks up.
std::string RowName(int character) { return "Unitbutton[" + std::to_string(character) + "]"; }

// The sounds command in the start script clears what the start played, so the first press of a
// test reports only its own sounds.
class CharacterRowTest : public testing::ConsoleGameTest {
 protected:
  // The first cave is open and its first building bought, which the first characters ask for.
  CharacterRowTest() : ConsoleGameTest("set GroundLevel 1\nset BuildLevelData 1\nreload\nsounds\nlog") {}

  CharacterRow& Row(int character) {
    return testing::PartOf<CharacterRow>(game, "Character" + std::to_string(character));
  }
  // Presses the row's buy button; returns the sounds it played.
  std::string Press(int character) { return Script(game, "call " + RowName(character) + ".PurchaseCha\nsounds"); }
  // Reads the animator's flag and not what is drawn, so it can be asked right after a press with
  // no frame run.
  bool PanelOpen(const char* panel) {
    return testing::PartOf<Animator>(game, panel).GetBool("open");
  }
  // The sum of the yields that the bought rows hold.
  std::int64_t YieldOfBoughtRows() {
    // Rows not bought must be left out because they hold a yield too: character 3 has 5 a second
    // at level 0, before anyone buys it.
    std::int64_t sum = 0;
    for (int k = 0; k < kCharacterCount; ++k) {
      if (Ask(game, "field " + RowName(k) + ".isPurchased") == "true") {
        sum += std::stoll(Ask(game, "field " + RowName(k) + ".unitPersec"));
      }
    }
    return sum;
  }
};

// Covers the three states of an ordinary row, not bought, bought and at its limit, and two hidden
// characters, whose text has a layout of its own.
TEST_F(CharacterRowTest, RowShowsPictureButtonAndDescriptionByState) {
  struct Case {
    int character;
    const char* savedKeys;
    const char* thumbnail;
    float fontSize;
    const char* button;
    std::string info;
  };
  const Case cases[] = {
      // Character 0 asks for no other character: its last line is empty.
      {0, "", "0,0,0,255", 60, "+",
       "<color=#F8EF00><b><size=23>?????" "</size></b></color><color=#F8B100>\n         U  P    Cost : 60\n"
       "         NEXT    +3 / sec\n</color><color=#85D900><size=16>         Requires\n"
       "         - Mossy Hollow Building 1\n         - </size></color>"},
      {0, "putkey 0_level int 1\nputkey 0_isPurchased int 1", "255,255,255,255", 20, "Lv.1",
       "<color=#F8EF00><b><size=23>Moss Sprout  Lv.1</size></b></color><color=#F8B100>\n         U P    Cost : 62\n"
       "         NOW    +3 / sec\n</color><color=#5A4B1C><size=16>         Requires\n"
       "         - Mossy Hollow Building 1\n         - </size></color>"},
      {0, "putkey 0_level int 10\nputkey 0_isPurchased int 1", "255,255,255,255", 20, "MAX",
       "<color=#F8EF00><b><size=23>Moss Sprout  Lv.10</size></b></color><color=#F8B100>\n         U P    Cost : MAX\n"
       "         NOW    +8 / sec\n</color><color=#5A4B1C><size=16>         Requires\n"
       "         - Mossy Hollow Building 1\n         - </size></color>"},
      {26, "", "0,0,0,255", 60, "+",
       "<color=#F8EF00><b><size=23>?????" "</size></b></color><color=#F8B100>\n         U  P    Cost : 1,800\n"
       "         NEXT    +100 / sec\n</color><color=#85D900><size=16>         Requires\n"
       "         - Desert Grotto Building 6\n         - Mossheart King Lv.1</size></color>"},
      {26, "putkey 26_level int 3\nputkey 26_isPurchased int 1", "255,255,255,255", 20, "Lv.3",
       "<color=#F8EF00><b><size=23>Sand Flea  Lv.3</size></b></color><color=#F8B100>\n         U P    Cost : 2,025\n"
       "         NOW    +133 / sec\n</color><color=#5A4B1C><size=16>         Requires\n"
       "         - Desert Grotto Building 6\n         - Mossheart King Lv.1</size></color>"},
      // A hidden character shows its name and fixed yield before it is bought;
      // its buy button keeps the text and size it had.
      {25, "", "0,0,0,255", 60, "",
       "<color=#65F800><b><size=23>Mossheart King</size></b></color><color=#F1FF96>\n         U  P    Cost : 0\n"
       "         NEXT    +130 / sec\n</color><color=#85D900><size=16>         Requires\n"
       "         - Mossy Hollow</size></color>\n "},
      {46, "putkey 46_level int 1\nputkey 46_isPurchased int 1", "255,255,255,255", 20, "MAX",
       "<color=#65F800><b><size=23>Sun Pharaoh</size></b></color><color=#F1FF96>\n         U P    Cost : MAX\n"
       "         NOW    +2,196 / sec\n</color><color=#5A4B1C><size=16>         Requires\n"
       "         - Desert Grotto</size></color>\n "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("character " + std::to_string(c.character) + " with {" + c.savedKeys + "}");
    // Each case starts from an emptied save; the keys go in after the deletion, and the reload
    // makes the row read them.
    Script(game, std::string("call DataController.DeleteKey\nframes 1\n") + c.savedKeys + "\nreload");
    EXPECT_EQ(Ask(game, "color " + RowName(c.character) + ".thumnails"), c.thumbnail);
    EXPECT_EQ(Ask(game, "text " + RowName(c.character) + ".buttontx"), c.button);
    EXPECT_EQ(Row(c.character).buttonCaption->fontSize, c.fontSize);
    EXPECT_EQ(Row(c.character).description->text, c.info);
    EXPECT_EQ(Ask(game, "text " + RowName(c.character) + ".detail"), "Info");
  }
}

TEST_F(CharacterRowTest, PurchaseNeedsBuildingsItsCaveThePriceAndThePreviousCharacterAtItsLevel) {
  struct Case {
    const char* what;
    int character;
    int groundLevel;
    int built;
    long long gold;
    // Level given to the character just before this one, whether or not that one was bought.
    int previousLevel;
    bool goesAhead;
    // What gold per second must read after a purchase; empty where the press is refused.
    const char* yieldAtLevelOne;
  };
  // Character 2 costs 78 and asks for one building and character 1 at level 5
  // (raised from 1 for the test); character 26 of the second cave costs 1,800
  // and asks for six buildings and character 25 at level 1.
  const Case cases[] = {
      {"previous one level short", 2, 1, 1, 1'000'000'000'000, 4, false, ""},
      {"too few buildings", 2, 1, 0, 1'000'000'000'000, 5, false, ""},
      {"cave locked", 2, 0, 1, 1'000'000'000'000, 5, false, ""},
      {"one gold short", 2, 1, 1, 77, 5, false, ""},
      {"all met, exactly the price", 2, 1, 1, 78, 5, true, "4"},
      {"second cave still locked", 26, 1, 6, 1'000'000'000'000, 1, false, ""},
      {"second cave open", 26, 2, 6, 1'800, 1, true, "110"},
  };
  Script(game, "setfield Unitbutton[2].needlevel 5");
  // The cases share one game, so each character's refused cases come before its successful one.
  // After a purchase the level would no longer be 0 nor the key absent.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string row = RowName(c.character);
    // Gold per second is put to 0 so that it afterwards holds the yield of this one purchase. The
    // previous character's level goes straight into its field, which spends no gold.
    Script(game, "set GroundLevel " + std::to_string(c.groundLevel) + "\nset BuildLevelData " +
                     std::to_string(c.built) + "\nset Gold " + std::to_string(c.gold) + "\nset GetGoldPerSec2 0\n" +
                     "setfield " + RowName(c.character - 1) + ".level " + std::to_string(c.previousLevel));
    const std::string sounds = Press(c.character);
    const std::string after = Script(game, "get Gold\nget GetGoldPerSec2\nfield " + row + ".level\nkey " +
                                               std::to_string(c.character) + "_isPurchased");
    if (c.goesAhead) {
      // The purchase opens the detail panel, whose page sound comes first. Sounds carry row 0's
      // name whichever row was pressed.
      EXPECT_EQ(sounds, "Unitbutton[0].pagesd Unitbutton[0].firstbuySd\n");
      // No gold is left because both successful cases start with exactly the price.
      EXPECT_EQ(after, std::string("0\n") + c.yieldAtLevelOne + "\n1\nint 1\n");
    } else {
      EXPECT_EQ(sounds, "Unitbutton[0].nopeSd\n");
      EXPECT_EQ(after, std::to_string(c.gold) + "\n0\n0\nabsent\n");
    }
  }
}

TEST_F(CharacterRowTest, FirstPurchaseAddsTheYieldTheRowHoldsAtLevelOne) {
  // Character 3 yields 5 at level 0 and 6 at level 1; it costs its start cost.
  Script(game, "setfield Unitbutton[2].level 1\nset Gold 89");
  // The level has to rise before the yield is added. With the yield of level 0 the total would
  // read 5 while the row shows 6.
  Press(3);
  EXPECT_EQ(Script(game, "get GetGoldPerSec2\nfield Unitbutton[3].unitPersec\nget Gold\nfield Unitbutton[3].unitCost"),
            "6\n6\n0\n93\n");
}

TEST_F(CharacterRowTest, HiddenCharacterIsFreeAndYieldsItsFixedAmountAtEveryLevel) {
  // The last character of the first cave: 89 x 1.4641001 = 130.3 a second,
  // for all five buildings of the cave and character 24 at level 10.
  Script(game, "set Gold 0\nset BuildLevelData 5\nsetfield Unitbutton[24].level 9");
  // Character 24 is one level short, so even a free character is refused.
  EXPECT_EQ(Press(25), "Unitbutton[0].nopeSd\n");
  Script(game, "setfield Unitbutton[24].level 10");
  EXPECT_EQ(Press(25), "Unitbutton[0].pagesd Unitbutton[0].firstbuySd\n");
  EXPECT_EQ(Script(game, "get Gold\nget GetGoldPerSec2\ntext Unitbutton[25].buttontx"), "0\n130\nMAX\n");

  EXPECT_EQ(Press(25), "Unitbutton[0].buySd\n") << "it can still be pressed up to its level limit";
  // The second level leaves the total at 130: a hidden character's yield counts once, not once per
  // level, and its price stays 0.
  EXPECT_EQ(Script(game, "field Unitbutton[25].level\nget Gold\nget GetGoldPerSec2\nfield Unitbutton[25].unitCost"),
            "2\n0\n130\n0\n");
}

TEST_F(CharacterRowTest, TheLevelUpToTheLimitShowsMaxAndTheNextPressIsRefused) {
  // The keys give character 0 nine levels without any purchase, so the total is set to the 7 a
  // second it yields at level 9. The level-up must then add only the difference, 8 - 7 = 1.
  Script(game, "putkey 0_level int 9\nputkey 0_isPurchased int 1\nset GetGoldPerSec2 7\nreload\nsounds");
  EXPECT_EQ(Press(0), "Unitbutton[0].buySd\n");
  EXPECT_EQ(Script(game, "field Unitbutton[0].level\ntext Unitbutton[0].buttontx\nget GetGoldPerSec2\nget Gold"),
            "10\nMAX\n8\n14915\n");  // level 9 cost 85, level 10 yields 8
  // There is plenty of gold left, so it is the limit of 10 that refuses this press.
  EXPECT_EQ(Press(0), "Unitbutton[0].nopeSd\n");
  EXPECT_EQ(Script(game, "field Unitbutton[0].level\nget GetGoldPerSec2\nget Gold\nkey 0_level"),
            "10\n8\n14915\nint 10\n");
}

TEST_F(CharacterRowTest, APressAtTutorialStepFiveOnABoughtRowMovesItToSixEvenWhenRefused) {
  struct Case {
    const char* what;
    const char* setup;
    int character;
    const char* sounds;
    const char* stepAfter;
  };
  // What counts is whether the row is bought once the press is done: a refused press moves the
  // step on a bought row, and a first purchase does so because it has just become one.
  const Case cases[] = {
      {"not bought and refused", "set Gold 0", 1, "Unitbutton[0].nopeSd\n", "5"},
      {"bought and refused", "putkey 0_level int 1\nputkey 0_isPurchased int 1\nreload\nset Gold 0", 0,
       "Unitbutton[0].nopeSd\n", "6"},
      {"first purchase", "set Gold 60", 0, "Unitbutton[0].pagesd Unitbutton[0].firstbuySd\n", "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The third case does not reload, so it relies on the deletion and the frame after it to make
    // row 0, bought in the second case, unbought again. The step is set after the setup, and the
    // sounds are read last to clear them for the press.
    Script(game, std::string("call DataController.DeleteKey\nframes 1\nset GroundLevel 1\nset BuildLevelData 1\n") +
                     c.setup + "\nset TutoArrow 5\nsounds");
    // The arrow belongs to row 0 even when character 1 is pressed, and it is switched on by hand
    // so that hiding it can be seen.
    Row(0).tutorialArrow->SetActive(true);
    EXPECT_EQ(Press(c.character), c.sounds);
    EXPECT_EQ(Ask(game, "get TutoArrow"), c.stepAfter);
    // One side is made a std::string because comparing two plain char pointers with == would
    // compare addresses, not text.
    EXPECT_EQ(Ask(game, "shown Unitbutton[0].startbutton"), std::string(c.stepAfter) == "6" ? "false" : "true");
  }
}

TEST_F(CharacterRowTest, DetailPanelShowsAnUnknownCharacterAsASilhouetteAndFlipsOpenAndShut) {
  ASSERT_FALSE(PanelOpen("DetailPanel"));
  // Character 3 is not bought, so its name and story are replaced by question marks.
  EXPECT_EQ(Script(game, "call Unitbutton[3].Expanel\nsounds\ntext Unitbutton[3].chaname\ntext Unitbutton[3].chainfo"),
            "Unitbutton[0].pagesd\n???\n?????\n");
  EXPECT_TRUE(PanelOpen("DetailPanel"));
  EXPECT_TRUE(PanelOpen("FigureHolder"));

  // This pointer is good only until the next Expanel call, which replaces the figure.
  GameObject* figure = Row(3).detailFigure;
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->parent()->name(), "FigureHolder");
  EXPECT_EQ(figure->templateName(), "Character[3]");
  // Plain black turns the picture into a silhouette, the same colour as the thumbnail of a row
  // that is not bought.
  EXPECT_EQ(figure->Get<Image>()->color, (Color{0, 0, 0, 255}));
  EXPECT_EQ(figure->Get<Image>()->sortingOrder, 12);
  EXPECT_EQ(figure->localPosition, (Vec3{0, 1, 0}));
  EXPECT_EQ(figure->localScale, (Vec3{2.5f, 2.5f, 1}));

  // The same call shuts the panel again. A frame runs before the figures are counted.
  Script(game, "call Unitbutton[3].Expanel\nframes 1");
  EXPECT_FALSE(PanelOpen("DetailPanel"));
  EXPECT_FALSE(PanelOpen("FigureHolder"));
  EXPECT_EQ(testing::ObjectOf(game, "FigureHolder").children().size(), 1u) << "each call replaces the figure";
}

TEST_F(CharacterRowTest, FirstPurchaseOpensTheDetailPanelWithTheFigureInColour) {
  Press(0);
  EXPECT_TRUE(PanelOpen("DetailPanel"));
  EXPECT_EQ(Script(game, "text Unitbutton[0].chaname\ntext Unitbutton[0].chainfo"),
            "Moss Sprout\nA tuft of moss that found a coin and never let go.\n");
  ASSERT_NE(Row(0).detailFigure, nullptr);
  EXPECT_EQ(Row(0).detailFigure->Get<Image>()->color, (Color{255, 255, 255, 255}));
}

TEST_F(CharacterRowTest, DetailPanelGlowIsTintedByCave) {
  // Character 25 closes the first cave, so 26 opens the second, and so on for nine caves.
  const std::pair<int, const char*> firstOfCave[] = {
      {0, "255,160,95,71"},    {26, "255,225,95,71"},  {47, "120,255,95,71"},
      {67, "95,185,230,71"},   {87, "255,255,255,71"}, {107, "95,255,170,71"},
      {129, "255,110,60,71"},  {150, "140,175,255,71"}, {171, "255,140,240,71"},
  };
  for (const auto& [character, tint] : firstOfCave) {
    // Every call flips the panel, so every second one here shuts it; the tint has to be right
    // either way.
    Script(game, "call " + RowName(character) + ".Expanel");
    EXPECT_EQ(Ask(game, "color " + RowName(character) + ".shineR"), tint) << "character " << character;
  }
}

TEST_F(CharacterRowTest, AFigureAndItsMarkerJoinTheFieldOnlyWhileTheirCaveIsShown) {
  Press(0);
  EXPECT_EQ(Ask(game, "count Marker"), "1");
  const GameObject* figure = nullptr;
  const GameObject* marker = nullptr;
  // The figure is found by the template it was made from, among the children of Figures, where the
  // characters on the field are kept.
  for (const auto& child : testing::ObjectOf(game, "Figures").children()) {
    if (child->templateName() == "Character[0]") figure = child.get();
  }
  ASSERT_NE(figure, nullptr);
  // The character carries its marker.
  for (const auto& child : figure->children()) {
    if (child->templateName() == "Marker") marker = child.get();
  }
  ASSERT_NE(marker, nullptr);
  // The marker sits at a fixed offset from the figure, with z at 0. No frame runs between the two
  // readings, so they belong to the same moment.
  const Vec3 at = figure->WorldPosition();
  EXPECT_EQ(marker->WorldPosition(), (Vec3{at.x + 0.2f, at.y + 0.45f, 0}));

  // With the second cave in view, character 1 of the first cave is bought but no marker may show,
  // not even that of character 0.
  Script(game, "set GroundLevel 2\ncall InstateManager.RightButton");
  Press(1);
  EXPECT_EQ(Script(game, "count Marker\nfield Unitbutton[1].isPurchased"), "0\ntrue\n");
  Script(game, "call InstateManager.LeftButton\nframes 1");
  // Back in the first cave both characters carry a marker: the one bought in view and the one
  // bought out of view.
  EXPECT_EQ(Ask(game, "count Marker"), "2");
}

TEST_F(CharacterRowTest, GoldPerSecondIsTheSumOfTheBoughtRowsAlsoAcrossARestart) {
  Script(game, "set Gold 1000000\nset BuildLevelData 5");
  // Compares the running total, which the presses change, with a fresh sum over the rows, so a
  // yield added twice or not taken off at a level-up shows at once.
  const auto check = [&](const std::string& after) {
    EXPECT_EQ(std::stoll(Ask(game, "get GetGoldPerSec2")), YieldOfBoughtRows()) << "after " << after;
  };
  for (int k = 0; k < 4; ++k) {
    Press(k);
    check("buying character " + std::to_string(k));
  }
  // Character 0 goes from level 1 to 5 and character 3 from 1 to 3.
  for (int i = 0; i < 4; ++i) Press(0);
  Press(3);
  Press(3);
  check("levelling characters 0 and 3");
  // The hidden character asks for character 24 at level 10. Only the level is set, so character 24
  // stays unbought and out of the sum.
  Script(game, "setfield Unitbutton[24].level 10");
  Press(25);
  Press(25);
  check("the hidden character");

  // Rows and total are both restored from the save; the total may be neither lost nor counted
  // again.
  Script(game, "restart 0");
  check("the restart");
  for (int k : {0, 1, 2, 3}) {
    Press(k);
    check("levelling character " + std::to_string(k) + " after the restart");
  }
  // Character 0: 1 + 4 + 1 = 6. Character 3: 1 + 2 + 1 = 4. Character 25 was pressed twice before
  // the restart and not after it.
  EXPECT_EQ(Script(game, "field Unitbutton[0].level\nfield Unitbutton[3].level\nfield Unitbutton[25].level"),
            "6\n4\n2\n");
}

}  // namespace
}  // namespace cavetap
