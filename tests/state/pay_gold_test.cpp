// The gold ceiling as taps, the tap skill and the income tick meet it: each
// pays from one below the ceiling (and so may carry the balance past it), and
// none pays at the ceiling itself.
#include "state/pay_gold.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

TEST(PayGold, TapsTheTapSkillAndTheIncomeTickShareOneCeiling) {
  struct Case {
    const char* payer;
    const char* play;  // pays 5 (a tap, a second of income) or 50 (the tap skill's first hit) once
    const char* fromBelow;
  };
  const Case cases[] = {
      {"a tap", "tap 10 10", "9000000000000000004"},
      {"the income tick", "set GetGoldPerSec2 5\nwait 1", "9000000000000000004"},
      {"the tap skill", "call SkillManager.SkillClickBt\nwait 7", "9000000000000000049"},
  };
  const auto goldAfter = [](const Case& c, const std::string& gold) {
    ConsoleDriver game{testing::GameAt("2026-03-01T12:00:00"), testing::Data()};
    // The first cave is open, so that nothing covers the field.
    Script(game, "set GroundLevel 1\nreload\nset GetGoldPerSec2 0\nset GoldPerClick 5\nset Criticalclick 0\nset Gold " + gold + "\n" + c.play);
    return Ask(game, "get Gold");
  };
  for (const Case& c : cases) {
    EXPECT_EQ(goldAfter(c, "9000000000000000000"), "9000000000000000000") << c.payer << " at the ceiling";
    EXPECT_EQ(goldAfter(c, "8999999999999999999"), c.fromBelow) << c.payer << " one below the ceiling";
  }
}

}  // namespace
}  // namespace cavetap
