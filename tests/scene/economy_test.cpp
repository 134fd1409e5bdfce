// The economy played end to end through the console, as a player would.
#include <gtest/gtest.h>

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Number;
using testing::Script;

TEST(Economy, ANewGamePlaysThroughCavesShopsMissionsAndEventCharacters) {
  testing::TimeZone utc("UTC");
  ConsoleDriver game(testing::GameAt("2026-03-01T23:00:00"), testing::Data());

  // The first cave opens at once, and its first building and characters are affordable.
  Script(game, "call InstateManager.GroundUnlock1\ncall Buildbutton[0].PurchaseBuild\n"
               "call Unitbutton[0].PurchaseCha\ncall Unitbutton[1].PurchaseCha");
  EXPECT_EQ(Script(game, "get GroundLevel\nget BuildLevelData\nget GoldPerClick\nget GetGoldPerSec2\nget Gold"),
            "1\n1\n3\n6\n1872\n");
  EXPECT_EQ(Script(game, "count InstateManager.characters1[0]\ncount InstateManager.characters1[1]\n"
                         "count InstateManager.building1[2]"),
            "1\n2\n1\n") << "the detail panel shows the last character bought";

  // Buildings go in number order: building 2 waits for building 1.
  Script(game, "set Gold 100000\ncall Buildbutton[2].PurchaseBuild");
  EXPECT_EQ(Ask(game, "field Buildbutton[2].isPurchased"), "false");
  Script(game, "call Buildbutton[1].PurchaseBuild\ncall Buildbutton[2].PurchaseBuild");
  EXPECT_EQ(Script(game, "field Buildbutton[2].isPurchased\nget BuildLevelData"), "true\n3\n");

  // Taps pay gold per tap, the tick pays gold per second.
  const std::int64_t perTap = Number(game, "get GoldPerClick");
  const std::int64_t before = Number(game, "get Gold");
  for (int i = 0; i < 10; ++i) Script(game, "tap 540 900");
  EXPECT_EQ(Number(game, "get Gold"), before + 10 * perTap);
  const std::int64_t perSecond = Number(game, "get GetGoldPerSec2");
  const std::int64_t beforeTicks = Number(game, "get Gold");
  Script(game, "wait 10");
  EXPECT_EQ(Number(game, "get Gold"), beforeTicks + 10 * perSecond);

  // The tap mission: 2,500 taps today, claimed for 200 taps' worth; the total opens the first event character.
  for (int i = 0; i < 2490; ++i) Script(game, "tap 540 900");
  EXPECT_EQ(Script(game, "get Click24hour\nget ClickCounter"), "2500\n2500\n");
  const std::int64_t beforeClaim = Number(game, "get Gold");
  Script(game, "call InstateManager.Click");
  EXPECT_EQ(Number(game, "get Gold"), beforeClaim + 200 * perTap);
  Script(game, "call Lockunit[Moo].Unlock\ncall Lockunit[Owl].Unlock\ncall Lockunit[Golden].UnlockRed");
  EXPECT_EQ(Script(game, "field Lockunit[Moo].isPurchased\nfield Lockunit[Owl].isPurchased\n"
                         "field Lockunit[Golden].isPurchased\nget Gem"),
            "true\nfalse\ntrue\n100\n");

  // Caves open in order; each stage shows only its own bought producers.
  Script(game, "set Gold 2000000\ncall InstateManager.GroundUnlock3\ncall InstateManager.GroundUnlock2");
  EXPECT_EQ(Ask(game, "get GroundLevel"), "2");
  Script(game, "call Buildbutton[3].PurchaseBuild\ncall Buildbutton[4].PurchaseBuild\n"
               "call Buildbutton[5].PurchaseBuild\nswipe 1000 900 100 900");
  EXPECT_EQ(Script(game, "get Stagemode\nshown InstateManager.stagepanel\ncount InstateManager.characters1[0]\n"
                         "count InstateManager.building2[2]\ncount InstateManager.building1[2]"),
            "1\nfalse\n0\n1\n0\n");
  // Cave 2's first character asks for cave 1's hidden one, which asks for the one before it at its top level.
  Script(game, "call Unitbutton[26].PurchaseCha");
  EXPECT_EQ(Ask(game, "field Unitbutton[26].isPurchased"), "false");
  Script(game, "set Gold 100000000");
  for (int k = 2; k <= 24; ++k) Script(game, "call Unitbutton[" + std::to_string(k) + "].PurchaseCha");
  for (int level = 1; level < 10; ++level) Script(game, "call Unitbutton[24].PurchaseCha");
  const std::int64_t beforeHidden = Number(game, "get Gold");
  Script(game, "call Unitbutton[25].PurchaseCha\ncall Unitbutton[26].PurchaseCha");
  EXPECT_EQ(Script(game, "field Unitbutton[24].level\nfield Unitbutton[25].isPurchased\nfield Unitbutton[26].isPurchased\n"
                         "count InstateManager.characters2[0]"),
            "10\ntrue\ntrue\n2\n");
  EXPECT_EQ(Number(game, "get Gold"), beforeHidden - Number(game, "field Unitbutton[26].startCost"))
      << "the hidden character is free";
  Script(game, "swipe 1000 900 100 900");
  EXPECT_EQ(Script(game, "get Stagemode\nshown InstateManager.stagepanel\nfield DataController.screencont"),
            "2\ntrue\ntrue\n") << "cave 3 is still locked";
  Script(game, "call InstateManager.LeftButton\ncall InstateManager.LeftButton");
  EXPECT_EQ(Script(game, "get Stagemode\ncount InstateManager.characters1[1]\ncount InstateManager.characters2[0]"),
            "0\n1\n1\n") << "the detail panel still holds the last figure bought";

  // The claimed mission comes back after midnight; a restart keeps everything.
  Script(game, "wait 3600");
  EXPECT_EQ(Script(game, "get TimeDays\nshown InstateManager.bt1\nget Click24hour"), "2\ntrue\n0\n");
  const std::string bought = Script(game, "get Gold\nget GoldPerClick\nget GetGoldPerSec2\nget BuildLevelData");
  Script(game, "restart 0");
  EXPECT_EQ(Script(game, "get Gold\nget GoldPerClick\nget GetGoldPerSec2\nget BuildLevelData"), bought);
  EXPECT_EQ(Script(game, "field Unitbutton[26].isPurchased\nfield Lockunit[Moo].isPurchased\nshown Lockunit[Moo].selfs"),
            "true\ntrue\nfalse\n");

  // What the rows show adds up to what the saved state pays.
  std::int64_t perSecondShown = 0;
  for (int k = 0; k < 188; ++k) {
    const std::string row = "Unitbutton[" + std::to_string(k) + "]";
    if (Ask(game, "field " + row + ".isPurchased") == "true") perSecondShown += Number(game, "field " + row + ".unitPersec");
  }
  std::int64_t perTapShown = 1;
  for (int b = 0; b < 45; ++b) {
    const std::string row = "Buildbutton[" + std::to_string(b) + "]";
    if (Ask(game, "field " + row + ".isPurchased") == "true") perTapShown += Number(game, "field " + row + ".buildPerClick");
  }
  EXPECT_EQ(Number(game, "get GetGoldPerSec2"), perSecondShown);
  EXPECT_EQ(Number(game, "get GoldPerClick"), perTapShown);
}

}  // namespace
}  // namespace cavetap
