// What a payment shows on top of the rules: the number rising from a tap, the
// coins of a big payout and the gold counter rolling up, all from a pool that
// stays bounded however fast the player taps and is idle once they are gone.
#include "field/feedback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Number;
using testing::Script;

// The starting script ends by reading the sounds and the log, which empties them, so a test's
// first reading holds only what it caused itself.
class FeedbackTest : public testing::ConsoleGameTest {
 protected:
  // The first cave is open, so that nothing covers the field.
  FeedbackTest() : ConsoleGameTest(std::string(testing::kFirstCaveOpen) + "wait 1\nsounds\nlog") {}
};

TEST_F(FeedbackTest, ATapShowsWhatItPaidInThePlayersNumbersAndACriticalOneIsWarmerWithItsOwnSound) {
  struct Case {
    int style;
    int critical;
    const char* shown;
    const char* sounds;
  };
  // A critical tap doubles the pay: 2 * 1,234,567 = 2,469,134. The short style cuts digits off
  // instead of rounding, so 2.469 million reads 2.46M and not 2.47M.
  const Case cases[] = {
      {0, 0, "+1,234,567", "InstateManager.chainsd\n"},
      {1, 0, "+1.23M", "InstateManager.chainsd\n"},
      {0, 100, "+2,469,134", "InstateManager.chainsd InstateManager.criticalsd\n"},
      {1, 100, "+2.46M", "InstateManager.chainsd InstateManager.criticalsd\n"},
  };
  // Filled in by the plain cases and compared by the critical ones, so the plain cases must stay
  // first in the table.
  std::string plainColour;
  for (const Case& c : cases) {
    const std::string setup = "set NumberStyle " + std::to_string(c.style) + "\nreload\nset GoldPerClick 1234567\n" +
                              "set Criticalclick " + std::to_string(c.critical) + "\nwait 1\nsounds";
    // The reload and the second of waiting separate the cases, so that the count of 1 below is
    // this tap's number alone.
    Script(game, setup);
    EXPECT_EQ(Script(game, "tap 540 960\nsounds"), c.sounds) << c.shown;
    EXPECT_EQ(Ask(game, "field Feedback.numbersShown"), "1") << c.shown;
    EXPECT_EQ(Ask(game, "text Feedback.numberTexts[0]"), c.shown);
    const std::string colour = Ask(game, "color Feedback.numberTexts[0]");
    if (c.critical == 0) {
      plainColour = colour;
    } else {
      EXPECT_NE(colour, plainColour) << "a critical tap's number looks like any other";
    }
  }
}

TEST_F(FeedbackTest, ManyTapsKeepAFewDozenNumbersAtMostAndNothingRunsOnceTheyAreGone) {
  std::string taps;
  // The taps run from x = 100 to 100 + 7 * 119 = 933, with no waits between them, so numbers pile
  // up faster than they fade.
  for (int i = 0; i < 120; ++i) taps += "tap " + std::to_string(100 + 7 * i) + " 900\n";
  Script(game, taps);
  EXPECT_EQ(Number(game, "field Feedback.numbersShown"), Feedback::kNumbers) << "the pool is not bounded";
  EXPECT_EQ(Number(game, "get ClickCounter"), 120) << "a full pool refused a tap";
  EXPECT_EQ(Ask(game, "text Feedback.numberTexts[0]"), "+1") << "the newest tap took no place in the pool";
  Script(game, "wait 1.2");
  EXPECT_EQ(Script(game, "field Feedback.numbersShown\nfield Feedback.running\ncount TapEffect"), "0\n0\n0\n");
  // Each slot is asked in turn, since a count of 0 alone would not reveal a number left visible.
  for (int i = 0; i < Feedback::kNumbers; ++i) {
    EXPECT_EQ(Ask(game, "shown Feedback.numbers[" + std::to_string(i) + "]"), "false") << i;
  }
}

TEST_F(FeedbackTest, ATapThatPaysNothingShowsItsSparkButNoNumber) {
  // At this balance, the gold ceiling, a tap adds nothing, so there is no amount to show.
  EXPECT_EQ(Script(game, "set Gold 9000000000000000000\ntap 540 960\ncount TapEffect\nfield Feedback.numbersShown"),
            "1\n0\n");
}

TEST_F(FeedbackTest, TheCounterRollsUpToWhatThePanelWasGivenAndTheIncomeAloneJumps) {
  // One income tick falls within the wait, bringing gold to 1005 without any tap.
  Script(game, "set Gold 1000\nset GetGoldPerSec2 5\nwait 1");
  const std::string before = Ask(game, "text InstateManager.totalTx");
  EXPECT_EQ(Ask(game, "field Feedback.rolling"), "false") << "a tick of income alone rolled the counter";
  Script(game, "set GoldPerClick 1000");
  for (int i = 0; i < 5; ++i) Script(game, "tap 540 960");
  // Run to the tick: the panel is written with the whole new balance at once, as before.
  const double tick = 1.0 - 5.0 / 60.0;
  // Each of the five taps took one frame of 1/60 s, so 55 frames remain until the next income
  // tick.
  Script(game, "wait " + std::to_string(tick));
  const std::string gold = Ask(game, "get Gold");
  const std::string panel = Ask(game, "text InstateManager.totalTx");
  EXPECT_NE(panel, before);
  // 1000 at the start, 5 from the first tick, 5 * 1000 from the taps and 5 from this tick make
  // 6010.
  EXPECT_NE(panel.find("6,010"), std::string::npos) << panel << " (gold " << gold << ")";
  EXPECT_EQ(Ask(game, "field Feedback.rolling"), "true");
  EXPECT_LT(Number(game, "field Feedback.shownGold"), std::stoll(gold)) << "the counter jumped";
  // Long enough for the roll to finish but short of the next income tick, so the balance read
  // above is still the right one to compare with.
  Script(game, "wait 0.5");
  EXPECT_EQ(Script(game, "field Feedback.rolling\nfield Feedback.shownGold"), "false\n" + gold + "\n");
}

TEST_F(FeedbackTest, BigPayoutsSendCoinsToTheCounterAndARefusalSendsNone) {
  struct Case {
    const char* script;
    int coins;
  };
  // The cases share one game and run in order, so a state such as the raised Click24hour carries
  // over to those after it.
  const Case cases[] = {
      {"set GroundLevel 0\nreload\nset Gold 100\ncall InstateManager.GroundUnlock1", 0},  // cannot pay
      {"set GroundLevel 0\nreload\nset Gold 100000\ncall InstateManager.GroundUnlock1", Feedback::kCoins},
      {"call InstateManager.Click", 0},  // not done yet
      {"set Click24hour 2500\ncall InstateManager.Click", Feedback::kCoins},
      {"set Gem 500\ncall Interface.Clickx200", Feedback::kCoins},
      {"set Gem 5\ncall Interface.Clickx200", 0},
  };
  for (const Case& c : cases) {
    Script(game, "wait 2");
    Script(game, c.script);
    // Read straight after the call, with no wait between, because the coins are gone again 1.5 s
    // later.
    EXPECT_EQ(Number(game, "field Feedback.coinsShown"), c.coins) << c.script;
    Script(game, "wait 1.5");
    EXPECT_EQ(Number(game, "field Feedback.coinsShown"), 0) << c.script;
  }
}

TEST(FeedbackPictures, TheSameTapsAtTheSameMomentDrawTheSamePicture) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("cavetap-feedback-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // Every call builds a new game from the same start time and input. With a critical chance of 50,
  // the critical taps must also fall alike for the pictures to match.
  auto shoot = [&](const std::string& name) {
    ConsoleOptions options = testing::GameAt("2026-03-01T12:00:00");
    options.screen = {540, 960};
    ConsoleDriver game(options, testing::Data());
    const fs::path file = folder / name;
    const std::string out = Script(game,
                                   "set FirstlangsChecks 2\nset GroundLevel 1\nset Criticalclick 50\nreload\nwait 1\n"
                                   "set GoldPerClick 777\ntap 200 500\nframes 3\ntap 300 450\nframes 2\ntap 260 600\n"
                                   "frames 7\nscreenshot " + file.string());
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string first = shoot("first.png"), second = shoot("second.png");
  fs::remove_all(folder);
  // Two files that could not be read would both be empty and compare equal, so this has to come
  // first.
  ASSERT_FALSE(first.empty());
  // Compared as a plain condition so that a failure does not print the bytes of both pictures.
  EXPECT_TRUE(first == second) << "the rising numbers are drawn differently from one run to the next";
}

}  // namespace
}  // namespace cavetap
