// The number style end to end: gold in full or short, in every label that
// shows gold, with each language's marks, stored under its own key.
#include <gtest/gtest.h>

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

class NumberStyleTest : public testing::ConsoleGameTest {
 protected:
  // The second of income is part of the expected total: 1,234,567,890 + 999,999 = 1,235,567,889.
  NumberStyleTest()
      : ConsoleGameTest(std::string(testing::kFirstCaveOpen) +
                        "set Gold 1234567890\nset GoldPerClick 45600\nset GetGoldPerSec2 999999\nwait 1\nsounds\nlog") {}
  // The status panel's lines of gold, gems, gold per tap and per second.
  std::string Totals() { return Ask(game, "text InstateManager.totalTx"); }
};

TEST_F(NumberStyleTest, FullIsTheDefaultAndShortIsAChoiceThatLasts) {
  EXPECT_EQ(Ask(game, "key NumberStyle"), "absent");
  EXPECT_EQ(Totals(), "<size=24>       1,235,567,889\\n       500</size>\\n<size=20>45,600 / tap\\n999,999 / sec</size>");
  Script(game, "call Interface.NumberShort\nframes 1");
  // The 20 characters cover the stored value and the start of the first sound's name.
  EXPECT_EQ(Script(game, "key NumberStyle\nsounds").substr(0, 20), "int 1\nInterface.bong");
  Script(game, "wait 1");
  // Short numbers are cut to three digits, not rounded. The gold is at least 1,235,567,889, which
  // rounding would show as 1.24B, and 999,999 would become 1M instead of 999K.
  EXPECT_EQ(Totals(), "<size=24>       1.23B\\n       500</size>\\n<size=20>45.6K / tap\\n999K / sec</size>")
      << "gems are counted, not gold, and stay whole";
  EXPECT_EQ(Script(game, "color Interface.numbersShortBt\ncolor Interface.numbersFullBt"),
            "217,101,0,200\n50,30,30,200\n");
  Script(game, "restart 5\nwait 1");
  EXPECT_EQ(Totals().substr(0, 23), "<size=24>       1.23B\\n");
  Script(game, "call Interface.NumberFull\nframes 1\nwait 1");
  EXPECT_EQ(Ask(game, "key NumberStyle"), "int 0");
  // Income keeps moving the later digits, so the comparison stops after "1,23". The comma is
  // enough to tell the full form from "1.23B".
  EXPECT_EQ(Totals().substr(0, 20), "<size=24>       1,23") << "back in full";
}

TEST_F(NumberStyleTest, EveryGoldLabelFollowsTheStyle) {
  // Run once in each style. It ends by closing the gem's panel and turning back to the first page,
  // so that the second run starts where the first did.
  const std::string script = "call InstateManager.RightButton\nframes 2\ntext InstateManager.stageCostTx\n"
                             "text Buildbutton[3].infotx\ntext Unitbutton[20].infotx\nset GoldPerClick 123456\n"
                             "call Interface.FindGetgem\ntext Interface.startpanelInfo\ncall Interface.Okbutton\n"
                             "call InstateManager.LeftButton\nframes 2";
  const std::string full = Script(game, script);
  Script(game, "call Interface.NumberShort\nframes 1");
  const std::string brief = Script(game, script);
  // The next cave's price, a building's cost, a character's cost, a found gem's gold.
  for (const char* shown : {"\n1,700,000\n", " Cost : 17,000", " Cost : 2,400", "\n+"}) {
    // The added newline lets a pattern that begins with one match the first line printed, which is
    // the cave's price.
    EXPECT_NE(("\n" + full).find(shown), std::string::npos) << shown << " in " << full;
  }
  for (const char* shown : {"\n1.7M\n", " Cost : 17K", " Cost : 2.4K", "M\n"}) {
    EXPECT_NE(("\n" + brief).find(shown), std::string::npos) << shown << " in " << brief;
  }
}

TEST_F(NumberStyleTest, EachLanguageKeepsItsOwnMarks) {
  struct Case {
    const char* choose;
    const char* full;
    const char* brief;
  };
  // The marks follow the language, while the letter B stays the same in these three.
  const Case cases[] = {
      {"LanguageDe", "1.235.567.889", "1,23B"},
      {"LanguageFr", "1\u00A0235\u00A0567\u00A0889", "1,23B"},
      {"LanguageKr", "1,235,567,889", "1.23B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choose);
    // The language is chosen first, as it reloads the game. With no income the gold then stays at
    // 1,235,567,889 through the waits.
    Script(game, std::string("call Interface.") + c.choose + "\nframes 1\nset Gold 1235567889\nset GetGoldPerSec2 0\n"
                 "call Interface.NumberFull\nframes 1\nwait 1");
    // 16 is the length of the size tag and its seven spaces. The rest is counted in bytes, so the
    // French no-break spaces count as two each on both sides.
    EXPECT_EQ(Totals().substr(0, 16 + std::string(c.full).size()), std::string("<size=24>       ") + c.full);
    Script(game, "call Interface.NumberShort\nframes 1\nwait 1");
    EXPECT_EQ(Totals().substr(0, 16 + std::string(c.brief).size()), std::string("<size=24>       ") + c.brief);
  }
}

}  // namespace
}  // namespace cavetap
