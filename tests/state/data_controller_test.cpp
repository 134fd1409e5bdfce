/*
 * Checks how the game's saved values are read and written, from the defaults of an empty store to
 * a full wipe. Most tests go through the console, where get and set use the named properties while
 * key and putkey reach the stored entries directly. Comparing the two sides shows under which key
 * and in which form a value is kept, and that reading leaves the store alone. The producer and
 * daily claim tests call the controller itself and then look at the keys it wrote.
 */
#include "state/data_controller.h"

#include <gtest/gtest.h>

#include "field/daily_missions.h"
#include "scene_parts.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

class DataControllerTest : public ::testing::Test {
 protected:
  // Members are built in this order, so the time zone is in place before the game starts at its
  // given moment.
  testing::TimeZone utc{"UTC"};
  ConsoleDriver game{testing::GameAt("2026-03-01T12:00:00"), testing::Data()};

  DataController& data() { return testing::PartOf<DataController>(game, "DataController"); }
};

TEST_F(DataControllerTest, EmptyStoreReadsAsANewGame) {
  const std::pair<const char*, const char*> defaults[] = {
      {"Gold", "15000"},        {"Gem", "500"},          {"GoldPerClick", "1"},      {"GetGoldPerSec2", "0"},
      {"ClickCounter", "0"},    {"SkillUp1", "15"},      {"BgmKind", "1"},           {"FirstlangsChecks", "1"},
      {"Tutorialcheck", "1"},   {"TutoArrow", "6"},      {"Criticalclick", "0"},     {"GroundLevel", "0"},
      {"Stagemode", "0"},       {"Unusystems", "0"},     {"TimeControl", "0"},       {"SoundBGM", "0"},
      {"TimeComtrolFree", "0"}, {"WatchAD24hour", "0"},  {"PurchaseSkillcritical", "0"}, {"NumberStyle", "0"},
  };
  for (const auto& [name, value] : defaults) EXPECT_EQ(Ask(game, std::string("get ") + name), value) << name;
  EXPECT_EQ(data().properties().size(), 43u);  // the specified 42 and the number style
}

TEST_F(DataControllerTest, ReadingADefaultWritesNothing) {
  EXPECT_EQ(Ask(game, "get Gold"), "15000");
  EXPECT_EQ(Ask(game, "get Gem"), "500");
  // Both values were just read, yet neither key may exist: a default is the answer to a missing
  // key, not something stored on first use.
  EXPECT_EQ(Ask(game, "key gold"), "absent");
  EXPECT_EQ(Ask(game, "key gem"), "absent");
}

TEST_F(DataControllerTest, SixtyFourBitValuesAreKeptAsTheirDecimalText) {
  EXPECT_EQ(Script(game, "set Gold -5\nkey gold\nget Gold"), "text -5\n-5\n");
  EXPECT_EQ(Script(game, "set Gold 9000000000000000000\nkey gold\nget Gold"),
            "text 9000000000000000000\n9000000000000000000\n");
  EXPECT_EQ(Script(game, "set Gem 7\nkey gem\nset TimeControl 59.5\nkey timeControl"), "int 7\nfloat 59.5\n");
  // The key is changed behind the property's back after it was read once. A remembered 41 must not
  // hide the stored 42.
  EXPECT_EQ(Script(game, "set Gold 41\nget Gold\nputkey gold text 42\nget Gold\nputkey gold text 42\nget Gold"),
            "41\n42\n42\n")
      << "a read sees every write of the key, however it was written";
}

TEST_F(DataControllerTest, AStoredTextThatIsNoNumberReadsAsTheDefaultWithOneWarning) {
  // The text begins with digits on purpose: it must not be read as 12, since the whole text has to
  // be a number. The leading log command empties earlier lines, so the single warning for two
  // reads can be checked exactly.
  Script(game, "log\nputkey gold text 12abc");
  EXPECT_EQ(Ask(game, "get Gold"), "15000");
  EXPECT_EQ(Ask(game, "get Gold"), "15000");
  EXPECT_EQ(Script(game, "log"),
            "warning: The saved value \"gold\" is not a whole number (12abc); 15000 is used instead.\nend\n");
  // This property is stored as text, so an integer under its key is ignored and the default of 1
  // is used.
  Script(game, "putkey goldPerClick int 5");  // the right key, the wrong kind
  EXPECT_EQ(Ask(game, "get GoldPerClick"), "1");
  EXPECT_EQ(Ask(game, "key gold"), "text 12abc") << "nothing is overwritten by a read";
}

TEST_F(DataControllerTest, BadTypedValuesChangeNothing) {
  EXPECT_EQ(Ask(game, "set Gem many"), "error: Gem takes a whole number from -2147483648 to 2147483647");
  // This is one more than the largest signed 64-bit number. Only the start of the message is
  // compared, as the refusal is what matters.
  EXPECT_EQ(Ask(game, "set Gold 9223372036854775808").substr(0, 6), "error:");
  EXPECT_EQ(Ask(game, "set TimeControl 1e9").substr(0, 6), "error:");
  EXPECT_EQ(Ask(game, "set NoSuchThing 1"), "error: no such target or field: DataController.NoSuchThing");
  // The refused values must have left no key behind and the timer unchanged.
  EXPECT_EQ(Script(game, "key gem\nkey gold\nget TimeControl"), "absent\nabsent\n0\n");
}

TEST_F(DataControllerTest, ProducerRowsUseTheirPrefixAndOnlyOneMeansBought) {
  DataController& saved = data();
  // The second argument is the level to report when nothing is stored, so the same empty store
  // gives 1 here and 0 in the next line.
  EXPECT_EQ(saved.LoadProducer("00build", 1).level, 1);
  EXPECT_EQ(saved.LoadProducer("0", 0).level, 0);
  EXPECT_FALSE(saved.LoadProducer("0", 0).isPurchased);

  saved.SaveProducer("1212build", {7, true});
  EXPECT_EQ(Script(game, "key 1212build_level\nkey 1212build_isPurchased"), "int 7\nint 1\n");
  EXPECT_TRUE(saved.LoadProducer("1212build", 1).isPurchased);

  // A stored 2 must read as not bought; a check for anything but zero would get this wrong.
  Script(game, "putkey 5_isPurchased int 2");
  EXPECT_FALSE(saved.LoadProducer("5", 0).isPurchased);
  saved.SavePurchased("Moo", true);
  EXPECT_TRUE(saved.LoadPurchased("Moo"));
  EXPECT_FALSE(saved.LoadPurchased("Golden"));
}

TEST_F(DataControllerTest, DailyFlagsCarryThePrefixExceptTheTapOne) {
  DailyMissions& field = testing::PartOf<DailyMissions>(game, "InstateManager");
  field.keyPrefix = "custom";
  field.tapsClaimed = true;
  field.videosClaimed = true;
  data().SaveDailyClaims(field);
  // The tap flag sits under _isClick with no prefix, so producers or fields with other prefixes
  // would share it. The flags left unset are written too, as 0.
  EXPECT_EQ(Script(game, "key _isClick\nkey custom_iswatchAd\nkey custom_isplaytime\nkey custom_isResetSkill\n"
                      "key custom_isboxOpen\nkey custom_isDailyClear"),
            "int 1\nint 1\nint 0\nint 0\nint 0\nint 0\n");

  // False is saved, then the field is set to true in memory, so only a real read from the store
  // can bring the false back. The tap flag was saved as true and must survive the load.
  field.videosClaimed = false;
  data().SaveDailyClaims(field);
  field.videosClaimed = true;
  data().LoadDailyClaims(field);
  EXPECT_FALSE(field.videosClaimed);
  EXPECT_TRUE(field.tapsClaimed);
}

TEST_F(DataControllerTest, DeleteKeyWipesEverythingAndStartsAfresh) {
  Script(game, "set Gold 99\nset GroundLevel 3\nputkey stray text x\nlog");
  // The dump right after the wipe must list no key at all, not even one the game does not know,
  // such as stray.
  EXPECT_EQ(Script(game, "call DataController.DeleteKey\ndump"), "end\n");
  Script(game, "frames 1");
  EXPECT_EQ(Ask(game, "get Gold"), "15000");
  // The first 21 characters are exactly this line with its line end. The log was emptied before
  // the wipe, so it has to be the first line written since.
  EXPECT_EQ(Script(game, "log").substr(0, 21), "info: AFTER Data : 0\n");
  EXPECT_EQ(Ask(game, "key stray"), "absent");
}

}  // namespace
}  // namespace cavetap
