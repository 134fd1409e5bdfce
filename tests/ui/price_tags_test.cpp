// Every button that spends shows its price beside it, and its colour says
// before the press whether the press would be refused and why.
#include "ui/price_tags.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/inspector.h"
#include "scene/service_settings.h"
#include "test_support.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

// Writes a state's colour the way the console's "color" query prints it, so that the two compare
// as text. onLight asks for the variant that a cave's own cost line uses.
std::string ColourOf(PriceTags::State state, bool onLight = false) {
  const Color c = PriceTags::Colour(state, onLight);
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

class PriceTagsTest : public testing::ConsoleGameTest {
 protected:
  PriceTagsTest() : ConsoleGameTest("set FirstlangsChecks 2\nreload\nwait 1\nsounds\nlog") {}
};

TEST_F(PriceTagsTest, EachTagShowsItsPriceInTheColourOfWhatAPressWouldMeet) {
  using State = PriceTags::State;
  // The state gives the expected colour, and together with a null price it says that the tag must
  // be hidden. The lock is a separate mark, checked on its own.
  struct Case {
    const char* setup;  // then the game starts again, and the tag's page is opened
    const char* tag;
    const char* price;  // nullptr: the tag is hidden
    State state;
    bool locked;
  };
  // Gold and gems are set on both sides of a price to fix the limit: 99 gems are short of 100,
  // while exactly 100 are enough, as are exactly 60 gold for the first character.
  const Case cases[] = {
      // The first cave's cost line is empty; its tag says the price.
      {"set GroundLevel 0\nset Gold 20000", "Cave", "10,000", State::Affordable, false},
      {"set GroundLevel 0\nset Gold 9999", "Cave", "10,000", State::Short, false},
      {"set GroundLevel 1\nset Gold 5000", "Building0", "3,000", State::Affordable, false},
      {"set GroundLevel 1\nset Gold 2999", "Building0", "3,000", State::Short, false},
      // The second building asks for the first: locked, whatever the gold.
      {"set GroundLevel 1\nset Gold 100000000", "Building1", "5,400", State::Locked, true},
      // A building of a cave not open yet.
      {"set GroundLevel 1\nset Gold 100000000\nset BuildLevelData 45", "Building5", "57,000", State::Locked, true},
      {"set GroundLevel 1\nset BuildLevelData 1\nset Gold 60", "Character0", "60", State::Affordable, false},
      {"set Gem 99", "Exchange1", "100", State::Short, false},
      {"set Gem 100", "Exchange1", "100", State::Affordable, false},
      {"set Gem 1499", "Exchange2", "1,500", State::Short, false},
      {"set PurchaseSkilltime 1", "TimeSkillUpgrade", "Free", State::Affordable, false},
      {"set Criticalclick 100", "CriticalSkillUpgrade", nullptr, State::Hidden, false},
  };
  // The cases share one game. What one of them stores stays for the next unless its setup sets it
  // again, so the order of the rows matters: the exchange rows, for example, run with the cave
  // opened above them.
  for (const Case& c : cases) {
    const std::string name = c.tag;
    // Character tags are read with the unit page open and skill tags with the skill page open; the
    // others need no call.
    const char* page = name.starts_with("Character") ? "call Interface.Unitpa\n"
                       : name.find("Skill") != std::string::npos ? "call Interface.Skillpn\n"
                                                                 : "";
    Script(game, std::string(c.setup) + "\nreload\n" + page + "wait 0.5");
    const std::string tag = std::string("PriceTags.") + c.tag;
    if (c.price != nullptr) {
      EXPECT_EQ(Ask(game, "shown " + tag + "Tag"), "true") << c.setup;
      EXPECT_EQ(Ask(game, "text " + tag), c.price) << c.setup;
    } else if (c.state == State::Hidden) {
      EXPECT_EQ(Ask(game, "shown " + tag + "Tag"), "false") << c.setup;
    }
    // The colour is checked for a hidden tag too, since Hidden has a colour of its own to compare
    // with.
    EXPECT_EQ(Ask(game, "color " + tag), ColourOf(c.state)) << c.setup;
    // Not every tag need have a lock. A query that fails answers with a line starting "error", and
    // rfind from position 0 tests for just that beginning.
    if (Ask(game, "shown " + tag + "Lock").rfind("error", 0) != 0) {
      EXPECT_EQ(Ask(game, "shown " + tag + "Lock"), c.locked ? "true" : "false") << c.setup;
    }
  }
}

TEST_F(PriceTagsTest, ATagFollowsTheBalanceWithinAQuarterSecondAndARefusalKeepsItsSound) {
  Script(game, "set GroundLevel 1\nset Gold 2000\nreload\nwait 0.5");
  EXPECT_EQ(Ask(game, "color PriceTags.Building0"), ColourOf(PriceTags::State::Short));
  Script(game, "sounds");
  // A refused press still plays nopeSd and leaves the 2000 gold alone: the colour warns of the
  // refusal but does not replace it.
  EXPECT_EQ(Script(game, "call Buildbutton[0].PurchaseBuild\nsounds\nget Gold"), "Buildbutton[0].nopeSd\n2000\n");
  // There is no reload here, so the new colour can come only from the tag's regular refresh, which
  // 0.3 seconds is long enough to include.
  Script(game, "set Gold 3000\nwait 0.3");
  EXPECT_EQ(Ask(game, "color PriceTags.Building0"), ColourOf(PriceTags::State::Affordable));
  // Bought to the top: nothing is left to pay for.
  Script(game, "setfield Buildbutton[0].level 1500\nsetfield Buildbutton[0].isPurchased true\ncall PriceTags.Refresh");
  EXPECT_EQ(Ask(game, "shown PriceTags.Building0Tag"), "false");
}

TEST_F(PriceTagsTest, ALaterCavesCostLineTurnsRedWhileItCannotBePaid) {
  // The second cave's own cost line shows its price; the tag leaves it to that line.
  Script(game, "set GroundLevel 1\nset Stagemode 1\nset Gold 10\nreload\nwait 0.5");
  EXPECT_EQ(Ask(game, "shown PriceTags.CaveTag"), "false");
  EXPECT_EQ(Ask(game, "color PriceTags.CaveCost"), ColourOf(PriceTags::State::Short, true));
  // The third cave waits for the second: its line is greyed, not red.
  Script(game, "set Stagemode 2\nreload\nwait 0.5");
  // The gold is still 10, so this cave is both locked and too dear. Locked wins, because more gold
  // alone would not open it.
  EXPECT_EQ(Ask(game, "color PriceTags.CaveCost"), ColourOf(PriceTags::State::Locked, true));
}

TEST_F(PriceTagsTest, APriceIsWrittenAgainAsSoonAsTheLanguageOrTheNumberStyleChangesInPlay) {
  // The tags keep the text of each price they wrote: without a reload, each
  // change of how numbers are written still shows at the next refresh.
  Script(game, "set GroundLevel 1\nset Gold 100000000\nset BuildLevelData 45\nreload\nwait 0.5");
  struct Step {
    const char* step;
    const char* building5;
    const char* building0;
  };
  // Each step builds on the one before, and the empty first step reads the starting state. The
  // purchase comes while the short style is on: it changes Building0's price to 203, which has no
  // shorter form, and Building5 must keep its 57K. Going back to full numbers then has to rewrite
  // 57K but leave 203 as it is.
  const Step steps[] = {
      {"", "57,000", "3,000"},
      {"call LocalManage.LanguageRu", "57\u00A0000", "3\u00A0000"},
      {"set NumberStyle 1", "57K", "3K"},
      {"call Buildbutton[0].PurchaseBuild", "57K", "203"},
      {"set NumberStyle 0", "57\u00A0000", "203"},
      {"call LocalManage.LanguageEn", "57,000", "203"},
  };
  for (const Step& s : steps) {
    Script(game, std::string(s.step) + "\nwait 0.3");
    EXPECT_EQ(Ask(game, "text PriceTags.Building5"), s.building5) << s.step;
    EXPECT_EQ(Ask(game, "text PriceTags.Building0"), s.building0) << s.step;
  }
}

TEST_F(PriceTagsTest, APriceTooLongForItsTagHasAShortFormToDrawThere) {
  struct Case {
    const char* language;
    const char* tag;
    const char* text;     // what the tag says, as the row does
    const char* compact;  // what it draws where that does not fit
  };
  // The short form is there for small prices as well, such as 3K for 3,000. Language 5 groups
  // digits with dots, which its short forms here do not need.
  const Case cases[] = {
      {"0", "Building44", "510,000,000,000,000", "510T"},
      {"5", "Building44", "510.000.000.000.000", "510T"},
      {"5", "Building29", "76.000.000.000", "76B"},
      {"0", "Building0", "3,000", "3K"},
      {"0", "Exchange2", "1,500", "1.5K"},
  };
  for (const Case& c : cases) {
    Script(game, std::string("set Unusystems ") + c.language + "\nset GroundLevel 9\nreload\nwait 0.5");
    const std::string tag = std::string("PriceTags.") + c.tag;
    EXPECT_EQ(Ask(game, "text " + tag), c.text) << c.tag;
    // The console's "text" query gives the full price, so the short form is read from the label
    // itself. The check for null must come before the pointer is followed.
    const auto* member = game.engine().scene().inspector().Find(tag);
    ASSERT_NE(member, nullptr) << tag;
    EXPECT_EQ(std::get<Label*>(*member)->compact, c.compact) << c.tag;
  }
}

TEST_F(PriceTagsTest, AFreeUpgradeSaysSoInTheGamesLanguage) {
  for (const auto& [language, free] :
       {std::pair{"0", "Free"}, std::pair{"2", "無料"}, std::pair{"7", "Бесплатно"}}) {
    // A time skill at 1 has a free upgrade, so the tag holds a word to translate instead of a
    // number. The reload makes the game start in the language just stored.
    Script(game, std::string("set Unusystems ") + language + "\nset PurchaseSkilltime 1\nreload\nwait 0.5");
    EXPECT_EQ(Ask(game, "text PriceTags.TimeSkillUpgrade"), free) << language;
  }
}

}  // namespace
}  // namespace cavetap

namespace cavetap {
namespace {

TEST_F(PriceTagsTest, AButtonThatCannotPayIsDimmedAndTheGemPacksSayWhatTheStoreAsks) {
  const Color dim = PriceTags::kDimmedButton;
  // The alpha is written as 255, not taken from the constant: a dimmed button gets darker colours
  // but stays opaque.
  const std::string dimmed = std::to_string(dim.r) + "," + std::to_string(dim.g) + "," + std::to_string(dim.b) + ",255";
  // 99 gems are one short of the first exchange's price of 100. The later change to 100000 is made
  // without a reload, so the buttons must brighten by themselves.
  Script(game, "set Gem 99\nreload\nwait 0.5");
  EXPECT_EQ(Ask(game, "color PriceTags.Exchange1Button"), dimmed);
  EXPECT_EQ(Ask(game, "color PriceTags.EventFirstButton"), dimmed);
  Script(game, "set Gem 100000\nwait 0.3");
  EXPECT_EQ(Ask(game, "color PriceTags.Exchange1Button"), "255,255,255,255");
  EXPECT_EQ(Ask(game, "color PriceTags.EventFirstButton"), "255,255,255,255");
  // Gem packs cost money, not gold or gems, so their tags carry a text with its currency instead
  // of a number in the game's style.
  for (const auto& [pack, price] : {std::pair{"Red03", "US$0.99"}, std::pair{"Red71", "US$7.99"}}) {
    EXPECT_EQ(Ask(game, std::string("text PriceTags.Pack") + pack), price);
  }
}

TEST(PackPrices, AServicesFileWithAPriceThatIsNoTextOrOfNoPackIsRefusedWithItsReason) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that go on at the same time from writing to each other's file.
  const fs::path file = fs::temp_directory_path() / ("cavetap-services-" + std::to_string(::getpid()) + ".json");
  struct Case {
    const char* prices;
    const char* reason;  // nullptr: read
  };
  // The first row is the control: it shows that the rest of the file is acceptable, so each later
  // refusal comes from its prices. Those have a number in place of a text, a name that is no pack,
  // and a list where names are needed.
  const Case cases[] = {
      {R"("prices": {"Red03": "US$0.99"})", nullptr},
      {R"("prices": {"Red03": 99})", "the price of Red03"},
      {R"("prices": {"Blue9": "US$1"})", "the price of Blue9"},
      {R"("prices": ["US$1"])", "prices names each pack's price"},
  };
  for (const Case& c : cases) {
    {
      // The inner block closes the stream, which writes the text out before Load opens the file.
      // The first part leaves the JSON object open, and the row's prices and the last brace
      // complete it.
      std::ofstream out(file);
      out << R"({"rewardedAdUnit": "r", "bannerAdUnit": "b", "testDevice": "t", "products": {"Red03": "p"}, )"
          << c.prices << "}";
    }
    std::string error;
    const auto settings = ServiceSettings::Load(file, error);
    if (c.reason == nullptr) {
      ASSERT_TRUE(settings) << error;
      EXPECT_EQ(settings->prices.at("Red03"), "US$0.99");
    } else {
      EXPECT_FALSE(settings) << c.prices;
      // A part of the message is enough: it must name the entry at fault, whatever else it says.
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
  fs::remove(file);
}

}  // namespace
}  // namespace cavetap
