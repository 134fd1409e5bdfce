/*
 * Checks how the text of the tuning file becomes the game's numbers, and that the file the game
 * ships with keeps its balance. The parser tests start from a small valid JSON document, change
 * it, turn it into text and hand it to Tuning::Parse, which gives either a Tuning or nothing and
 * an error text. A bad value must be refused with a message that says where it stands, and a good
 * one must arrive in the right field. The last tests load the shipped file through Tuning::Load
 * and check its prices, yields and milestones.
 */
#include "scene/tuning.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "lang/languages.h"
#include "scene/game_data.h"

namespace cavetap {
namespace {

using Json = nlohmann::json;

// The smallest tuning the game takes: every row there, every number 1.
Json SmallTuning() {
  Json tuning;
  tuning["caveCost"] = Json::array();
  for (int i = 0; i < kStageCount; ++i) tuning["caveCost"].push_back(1);
  tuning["buildings"] = Json::array();
  for (int b = 0; b < kBuildingCount; ++b) tuning["buildings"].push_back({1, 1, 1});
  tuning["characters"] = Json::array();
  // The row is read by position: yield, cost, level needed of the one before, buildings needed,
  // hidden, level limit. The two needs may be 0, and hidden must be true or false, as a 1 in its
  // place is refused.
  for (int k = 0; k < kCharacterCount; ++k) tuning["characters"].push_back({1, 1, 0, 0, false, 10});
  tuning["eventCharacters"] = Json::array();
  for (const char* name : {"Moo", "Golden", "Moth", "Vehe", "Owl", "Fairy", "Dutch", "Craken", "Cristal", "Hyun",
                           "Slander", "Bone", "Lili", "Crono", "Susa", "Oroch", "First", "Judge"}) {
    // In nlohmann::json a braced list becomes an object when every entry is a pair that starts
    // with a string, and an array otherwise, so this is an object while the rows above are arrays.
    // The names must stand in this order, which the parser checks.
    tuning["eventCharacters"].push_back({{"monsName", name}, {"uiselect", 1}, {"clicklimit", 1}});
  }
  tuning["newGameGold"] = 1;
  tuning["goldLimit"] = 1;
  tuning["cooldowns"] = {{"adBlock", 1}, {"shop", 1}, {"randomBox", 1}, {"timeSkill", 1}, {"tapSkill", 1},
                         {"recharge", 1}};
  tuning["dailyMissions"] = {
      {"targets", {1, 1, 1, 1, 1}}, {"rewards", {1, 1, 1, 1, 1}}, {"playSecondsCounted", 1}, {"clearGems", 1}};
  tuning["skills"] = {{"purchaseGold", {1, 1, 1}}, {"criticalChanceBought", 1}};
  // 2 is the smallest boxGemsOneIn the parser takes, as 1 would have every box pay gems. A draw
  // may have its least and most equal, so {1, 1} is a valid one.
  tuning["rewards"] = {{"boxGemsOneIn", 2},
                       {"boxGems", {1, 1}},
                       {"boxGoldTaps", {1, 1}},
                       {"foundGemTaps", {1, 1}},
                       {"exchanges", {{1, 1}, {1, 1}}}};
  const Json colour = {1, 1, 1, 1};
  tuning["caveColours"] = {{"unlockTint", Json::array()}, {"detailShine", Json::array()}, {"lockedPanel", Json::array()}};
  for (int i = 0; i < kStageCount; ++i) {
    tuning["caveColours"]["unlockTint"].push_back(colour);
    tuning["caveColours"]["detailShine"].push_back(colour);
    tuning["caveColours"]["lockedPanel"].push_back(colour);
  }
  return tuning;
}

TEST(Tuning, ABadFileGivesNothingAndSaysWhere) {
  // One way to break the small tuning, with the message it must give. The change edits a valid
  // document in one place, so the parser can meet no other fault first.
  struct Case {
    const char* fault;
    std::function<void(Json&)> change;
    // Compared in full, path included. The paths are not all built alike: a wrong length names the
    // list alone, as in "purchaseGold must have 3 entries", while a wrong entry in that list
    // carries its parent, as in "skills.purchaseGold[1]".
    const char* error;
  };
  // Several values lie one step outside their range: 2147483648 is one above the largest int32,
  // -2147483649 one below the smallest, and 9223372036854775808 one above the largest int64, hence
  // its unsigned suffix. Erasing index 44 from 45 buildings takes the last one and leaves 44. A
  // draw's most must stay below 2147483647, so that value itself is refused as well.
  const Case cases[] = {
      {"no caves", [](Json& t) { t.erase("caveCost"); }, "caveCost must be a list"},
      {"a building short", [](Json& t) { t["buildings"].erase(44); }, "buildings must have 45 entries, not 44"},
      {"a character too many", [](Json& t) { t["characters"].push_back(t["characters"][0]); },
       "characters must have 188 entries, not 189"},
      {"characters not a list", [](Json& t) { t["characters"] = Json::object(); }, "characters must be a list"},
      {"a price with a fraction", [](Json& t) { t["characters"][7][1] = 99.5; },
       "characters[7] startCost is not a whole number"},
      {"a price as text", [](Json& t) { t["buildings"][3][1] = "300"; }, "buildings[3] startCost is not a whole number"},
      {"a cave price with a fraction", [](Json& t) { t["caveCost"][8] = 1e3; }, "caveCost[8] is not a whole number"},
      {"above int32", [](Json& t) { t["buildings"][0][2] = 2147483648LL; }, "buildings[0] levelLimit is too large"},
      {"below int32", [](Json& t) { t["characters"][187][3] = -2147483649LL; },
       "characters[187] buildLimitNumb is out of range"},
      {"above int32 in an event", [](Json& t) { t["eventCharacters"][0]["clicklimit"] = 4000000000LL; },
       "eventCharacters[0] clicklimit is too large"},
      {"above int64", [](Json& t) { t["buildings"][2][1] = 9223372036854775808ULL; },
       "buildings[2] startCost is too large"},
      {"a short building row", [](Json& t) { t["buildings"][12] = {1, 1}; },
       "buildings[12] must be [startPerclick, startCost, levelLimit]"},
      {"hidden as a number", [](Json& t) { t["characters"][25][4] = 1; },
       "characters[25] must be [startPerclick, startCost, needlevel, buildLimitNumb, hidden, levelLimit]"},
      {"a character as an object", [](Json& t) { t["characters"][0] = Json::object(); },
       "characters[0] must be [startPerclick, startCost, needlevel, buildLimitNumb, hidden, levelLimit]"},
      {"no monsName", [](Json& t) { t["eventCharacters"][1].erase("monsName"); },
       "eventCharacters[1] needs a monsName"},
      {"an event character too many", [](Json& t) { t["eventCharacters"].push_back(t["eventCharacters"][0]); },
       "eventCharacters must have 18 entries, not 19"},
      {"event characters out of order", [](Json& t) { t["eventCharacters"][2]["monsName"] = "Vehe"; },
       "eventCharacters[2] must be Moth, the saved game's name for it"},
      {"a milestone that is none", [](Json& t) { t["eventCharacters"][5]["uiselect"] = 5; },
       "eventCharacters[5] uiselect must be 1 to 4"},
      {"monsName not a text", [](Json& t) { t["eventCharacters"][0]["monsName"] = 7; },
       "eventCharacters[0] needs a monsName"},
      {"no event characters", [](Json& t) { t.erase("eventCharacters"); }, "eventCharacters must be a list"},
      {"no new game's gold", [](Json& t) { t.erase("newGameGold"); }, "newGameGold is missing"},
      {"a ceiling past int64", [](Json& t) { t["goldLimit"] = 9223372036854775808ULL; }, "goldLimit is too large"},
      {"no cool-downs", [](Json& t) { t.erase("cooldowns"); }, "cooldowns must be an object"},
      {"a cool-down missing", [](Json& t) { t["cooldowns"].erase("shop"); }, "cooldowns.shop is missing"},
      {"a cool-down of none", [](Json& t) { t["cooldowns"]["recharge"] = 0; }, "cooldowns.recharge must be above 0"},
      {"a mission short", [](Json& t) { t["dailyMissions"]["targets"].erase(4); },
       "targets must have 5 entries, not 4"},
      {"a reward as text", [](Json& t) { t["dailyMissions"]["rewards"][1] = "200"; },
       "dailyMissions.rewards[1] is not a whole number"},
      {"no clear gems", [](Json& t) { t["dailyMissions"].erase("clearGems"); }, "dailyMissions.clearGems is missing"},
      {"a start cost that pays the buyer", [](Json& t) { t["buildings"][4][1] = -500; },
       "buildings[4] startCost must not be below 0, not -500"},
      {"a yield that takes gold", [](Json& t) { t["characters"][9][0] = -1; },
       "characters[9] startPerclick must not be below 0, not -1"},
      {"a negative level limit", [](Json& t) { t["characters"][3][5] = -10; },
       "characters[3] levelLimit must not be below 0, not -10"},
      {"a negative cave price", [](Json& t) { t["caveCost"][2] = -7; }, "caveCost[2] must not be below 0, not -7"},
      {"a negative milestone", [](Json& t) { t["eventCharacters"][4]["adslimit"] = -3; },
       "eventCharacters[4] adslimit must not be below 0, not -3"},
      {"a negative ceiling", [](Json& t) { t["goldLimit"] = -1; }, "goldLimit must not be below 0, not -1"},
      {"a negative reward", [](Json& t) { t["dailyMissions"]["rewards"][0] = -200; },
       "dailyMissions.rewards[0] must not be below 0, not -200"},
      {"a colour past 255", [](Json& t) { t["caveColours"]["detailShine"][3][0] = 256; }, "detailShine[3] is too large"},
      {"a colour of three", [](Json& t) { t["caveColours"]["unlockTint"][8] = {1, 2, 3}; },
       "unlockTint[8] must be [R, G, B, A]"},
      {"no locked panels", [](Json& t) { t["caveColours"].erase("lockedPanel"); }, "lockedPanel must be a list"},
      {"no skills", [](Json& t) { t.erase("skills"); }, "skills must be an object"},
      {"a skill price short", [](Json& t) { t["skills"]["purchaseGold"].erase(2); },
       "purchaseGold must have 3 entries, not 2"},
      {"a skill price below 0", [](Json& t) { t["skills"]["purchaseGold"][1] = -1; },
       "skills.purchaseGold[1] must not be below 0"},
      {"a skill price past int32", [](Json& t) { t["skills"]["purchaseGold"][0] = 2147483648LL; },
       "skills.purchaseGold[0] is too large"},
      {"a bought chance past 100", [](Json& t) { t["skills"]["criticalChanceBought"] = 101; },
       "skills.criticalChanceBought must be 0 to 100"},
      {"no rewards", [](Json& t) { t.erase("rewards"); }, "rewards must be an object"},
      {"every box pays gems", [](Json& t) { t["rewards"]["boxGemsOneIn"] = 1; }, "rewards.boxGemsOneIn must be 2 or more"},
      {"a box chance at the end of int32", [](Json& t) { t["rewards"]["boxGemsOneIn"] = 2147483647; },
       "rewards.boxGemsOneIn must be 2 or more"},
      {"a draw the wrong way round", [](Json& t) { t["rewards"]["boxGems"] = {61, 30}; },
       "rewards.boxGems must have 0 <= least <= most < 2147483647"},
      {"a draw below 0", [](Json& t) { t["rewards"]["foundGemTaps"] = {-1, 5}; },
       "rewards.foundGemTaps must have 0 <= least <= most < 2147483647"},
      {"a draw to the end of int32", [](Json& t) { t["rewards"]["boxGoldTaps"] = {1, 2147483647}; },
       "rewards.boxGoldTaps must have 0 <= least <= most < 2147483647"},
      {"a draw of one number", [](Json& t) { t["rewards"]["boxGems"] = {30}; }, "rewards.boxGems must be [least, most]"},
      {"an exchange for nothing", [](Json& t) { t["rewards"]["exchanges"][1] = {100, 0}; },
       "rewards.exchanges[1] must give gems and taps above 0"},
      {"an exchange of three", [](Json& t) { t["rewards"]["exchanges"][0] = {1, 2, 3}; },
       "rewards.exchanges[0] must be [gems, taps]"},
  };
  for (const Case& c : cases) {
    Json tuning = SmallTuning();
    c.change(tuning);
    std::string error;
    // The document goes through text, as a file would. A number keeps its kind on the way: 1e3 is
    // a double, is written as 1000.0 and is refused as not whole, even though its value is.
    EXPECT_FALSE(Tuning::Parse(tuning.dump(), error)) << c.fault;
    EXPECT_EQ(error, c.error) << c.fault;
  }

  // Nothing at all, an object cut off in the middle, a text that is not JSON, and valid JSON whose
  // top is a list instead of an object. The message is searched only for the word JSON, so its
  // details may change.
  for (const char* text : {"", "{\"caveCost\": [1, 2", "caveCost = 1", "[1, 2, 3]"}) {
    std::string error;
    EXPECT_FALSE(Tuning::Parse(text, error)) << text;
    EXPECT_NE(error.find("JSON"), std::string::npos) << text << ": " << error;
  }
}

TEST(Tuning, ReadsEveryValueAndAllowsComments) {
  Json small = SmallTuning();
  // Index 44 is the last of 45 buildings, 187 the last of 188 characters and 17 the last of 18
  // event characters, so a reader that stops early shows up. The numbers within a row differ, so
  // swapped columns show up too, and 9000000000000000000 and 300000000000 need 64 bits.
  small["caveCost"][8] = 9000000000000000000LL;
  small["buildings"][44] = {7, 8, 9};
  small["characters"][187] = {300000000000LL, 0, 10, 45, true, 3};
  small["eventCharacters"][17] = {{"monsName", "Judge"}, {"uiselect", 2}, {"adslimit", 150}, {"redGemLimit", 20000}};
  // Standard JSON has no comments, so the parser has to skip both kinds. The line comment ends at
  // its newline; without that it would swallow what follows.
  const std::string text = "// The tuning.\n/* in a block */\n" + small.dump(2);
  std::string error;
  const auto tuning = Tuning::Parse(text, error);
  ASSERT_TRUE(tuning) << error;
  EXPECT_EQ(tuning->caveCost[8], 9000000000000000000LL);
  EXPECT_EQ(tuning->buildings[44].baseYield, 7);
  EXPECT_EQ(tuning->buildings[44].baseCost, 8);
  EXPECT_EQ(tuning->buildings[44].levelLimit, 9);
  const CharacterTuning& last = tuning->characters[187];
  EXPECT_EQ(last.baseYield, 300000000000LL);
  EXPECT_EQ(last.baseCost, 0);
  EXPECT_EQ(last.previousLevelNeeded, 10);
  EXPECT_EQ(last.buildingsNeeded, 45);
  EXPECT_TRUE(last.hidden);
  EXPECT_EQ(last.levelLimit, 3);
  ASSERT_EQ(tuning->eventCharacters.size(), 18u);
  // The names differ between file and struct: uiselect becomes milestoneKind, adslimit becomes
  // videosNeeded and redGemLimit becomes gemPrice.
  const EventCharacterTuning& judge = tuning->eventCharacters[17];
  EXPECT_EQ(judge.name, "Judge");
  EXPECT_EQ(judge.milestoneKind, 2);
  EXPECT_EQ(judge.videosNeeded, 150);
  EXPECT_EQ(judge.gemPrice, 20000);
  EXPECT_EQ(judge.tapsNeeded, 0) << "a limit not given is 0";
}

TEST(Tuning, ReadsTheRulesOfPlay) {
  Json small = SmallTuning();
  small["newGameGold"] = 15000;
  small["goldLimit"] = 9000000000000000000LL;
  // Only tapSkill is changed among the cool-downs, and shop is checked below to be still 1, so the
  // new value landing in the wrong one of the two would be noticed.
  small["cooldowns"]["tapSkill"] = 3600;
  // Assigning the object replaces the whole section, so its keys are all given again. The lists
  // follow the order of the missions: Boxes is the fourth, so its target is 6, and Videos the
  // fifth, so its reward is 252.
  small["dailyMissions"] = {
      {"targets", {2500, 1800, 5, 6, 15}}, {"rewards", {200, 201, 250, 251, 252}}, {"playSecondsCounted", 3600},
      {"clearGems", 150}};
  small["caveColours"]["detailShine"][8] = {255, 140, 240, 71};
  small["caveColours"]["lockedPanel"][3] = {0, 80, 105, 175};
  small["skills"] = {{"purchaseGold", {15000, 2500000, 40000000}}, {"criticalChanceBought", 10}};
  small["rewards"] = {{"boxGemsOneIn", 5},
                      {"boxGems", {30, 60}},
                      {"boxGoldTaps", {400, 650}},
                      {"foundGemTaps", {500, 649}},
                      {"exchanges", {{100, 200}, {1500, 3500}}}};
  std::string error;
  const auto tuning = Tuning::Parse(small.dump(), error);
  ASSERT_TRUE(tuning) << error;
  const GameRules& rules = tuning->rules;
  EXPECT_EQ(rules.newGameGold, 15000);
  EXPECT_EQ(rules.goldLimit, 9000000000000000000LL);
  EXPECT_EQ(rules.cooldowns.tapSkill, 3600);
  EXPECT_EQ(rules.cooldowns.shop, 1);
  EXPECT_EQ(rules.target(DailyMission::Boxes), 6);
  EXPECT_EQ(rules.reward(DailyMission::Videos), 252);
  EXPECT_EQ(rules.playSecondsCounted, 3600);
  EXPECT_EQ(rules.clearGems, 150);
  // The parentheses around the Color are needed: the preprocessor splits macro arguments at
  // commas, and braces do not protect them.
  EXPECT_EQ(tuning->caveColours.detailShine[8], (Color{255, 140, 240, 71}));
  EXPECT_EQ(tuning->caveColours.lockedPanel[3], (Color{0, 80, 105, 175}));
  EXPECT_EQ(rules.skills.purchaseGold[2], 40000000);
  EXPECT_EQ(rules.skills.criticalChanceBought, 10);
  EXPECT_EQ(rules.rewards.boxGemsOneIn, 5);
  EXPECT_EQ(rules.rewards.boxGems.most, 60);
  EXPECT_EQ(rules.rewards.boxGoldTaps.least, 400);
  EXPECT_EQ(rules.rewards.foundGemTaps.most, 649);
  EXPECT_EQ(rules.rewards.exchanges[1].gems, 1500);
  EXPECT_EQ(rules.rewards.exchanges[1].taps, 3500);
}

TEST(Tuning, LoadNamesTheFile) {
  std::string error;
  EXPECT_FALSE(Tuning::Load("/nonexistent/tuning.jsonc", error));
  EXPECT_EQ(error, "/nonexistent/tuning.jsonc cannot be read");
}

class ShippedTuning : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto loaded = Tuning::Load(GameData::DefaultFolder() / "tuning.jsonc", error);
    // A failed ASSERT in SetUp keeps the test's body from running, so the tests below do not go on
    // with a tuning that was not loaded.
    ASSERT_TRUE(loaded) << error;
    tuning = std::move(*loaded);
  }
  Tuning tuning;
};

// Buying the first cave must leave the price of the first building. With 15000 gold at the start
// and a cave for 5000, say, the building may cost up to 10000.
TEST_F(ShippedTuning, TheFirstCaveLeavesEnoughForTheFirstBuilding) {
  EXPECT_LE(tuning.caveCost[0], tuning.rules.newGameGold);
  EXPECT_GT(tuning.caveCost[0], 0);
  EXPECT_LE(tuning.buildings[0].baseCost, tuning.rules.newGameGold - tuning.caveCost[0]);
}

TEST_F(ShippedTuning, EveryCaveCostsAtLeastFiveTimesTheOneBefore) {
  for (int cave = 1; cave < kStageCount; ++cave) {
    // A first cave at 100 would put the second at 500 or more and the third at 2500 or more. The
    // index counts from 0 and the message from 1.
    EXPECT_GE(tuning.caveCost[cave], 5 * tuning.caveCost[cave - 1]) << "cave " << cave + 1;
  }
}

TEST_F(ShippedTuning, ProducersYieldAndCostGoldOnlyHiddenCharactersAreFree) {
  for (int b = 0; b < kBuildingCount; ++b) {
    EXPECT_GT(tuning.buildings[b].baseYield, 0) << "building " << b;
    EXPECT_GT(tuning.buildings[b].baseCost, 0) << "building " << b;
    EXPECT_GT(tuning.buildings[b].levelLimit, 0) << "building " << b;
  }
  int hidden = 0;
  for (int k = 0; k < kCharacterCount; ++k) {
    const CharacterTuning& character = tuning.characters[k];
    EXPECT_GT(character.baseYield, 0) << "character " << k;
    EXPECT_GT(character.levelLimit, 0) << "character " << k;
    // The hidden flag decides which price is right: 0 for a hidden character, above 0 for the
    // others. Changing the flag in the file therefore means changing the price with it.
    if (character.hidden) {
      ++hidden;
      EXPECT_EQ(character.baseCost, 0) << "character " << k;
    } else {
      EXPECT_GT(character.baseCost, 0) << "character " << k;
    }
  }
  EXPECT_EQ(hidden, kStageCount) << "one hidden character per cave";
}

TEST_F(ShippedTuning, EighteenEventCharactersEachWithAMilestoneToReach) {
  const char* names[] = {"Moo",     "Golden", "Moth",  "Vehe", "Owl",   "Fairy", "Dutch", "Craken", "Cristal",
                         "Hyun",    "Slander", "Bone", "Lili", "Crono", "Susa",  "Oroch", "First",  "Judge"};
  ASSERT_EQ(tuning.eventCharacters.size(), std::size(names));
  for (std::size_t e = 0; e < std::size(names); ++e) {
    const EventCharacterTuning& lock = tuning.eventCharacters[e];
    EXPECT_EQ(lock.name, names[e]);
    // Ordered by milestone kind, so that kind k uses limits[k - 1]: kind 2 is videosNeeded at
    // index 1. A limit missing from the file reads as 0, so a kind that points at a missing limit
    // fails the check below.
    const std::int32_t limits[] = {lock.tapsNeeded, lock.videosNeeded, lock.rechargesNeeded, lock.boxesNeeded};
    // Guards the index below; a kind of 0 or 5 would read outside the four limits.
    ASSERT_TRUE(lock.milestoneKind >= 1 && lock.milestoneKind <= 4) << lock.name << ": " << lock.milestoneKind;
    EXPECT_GT(limits[lock.milestoneKind - 1], 0) << lock.name;
    EXPECT_GT(lock.gemPrice, 0) << lock.name;
  }
}

}  // namespace
}  // namespace cavetap
