// The balance simulator plays the real game: its tables repeat, follow the
// tuning, and do not depend on how many frames it skips nor on what it does
// not show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "balance/simulate_command.h"
#include "balance/simulation.h"
#include "console/console_driver.h"
#include "test_support.h"

namespace cavetap {
namespace {

// Sets only the strategy and the length; the seed, the tapping rate and the frames per step keep
// their defaults unless a test changes them.
SimulationOptions Playing(Strategy strategy, double hours) {
  SimulationOptions options;
  options.strategy = strategy;
  options.hours = hours;
  return options;
}

TEST(Simulation, TheSameSeedGivesTheSameTableTwice) {
  const auto options = Playing(Strategy::Greedy, 1);
  const auto first = Simulate(options, testing::Data());
  const auto second = Simulate(options, testing::Data());
  // The report and the CSV are compared separately, since one sums up the run and the other holds
  // its minutes.
  EXPECT_EQ(FormatReport(first), FormatReport(second));
  std::ostringstream a, b;
  WriteCsv(first, a);
  WriteCsv(second, b);
  EXPECT_EQ(a.str(), b.str());
  EXPECT_EQ(first.minutes.size(), 60u);
  EXPECT_EQ(first.refusedPurchases, 0);
}

TEST(Simulation, TheGreedyTapperOpensTheFirstCaveInTheFirstMinute) {
  // Two minutes, written 2.0 / 60 because whole numbers would divide to zero hours. The last row
  // is therefore the state at the end of the second minute.
  const auto report = Simulate(Playing(Strategy::Greedy, 2.0 / 60), testing::Data());
  ASSERT_TRUE(report.caveSeconds[0]);
  EXPECT_LT(*report.caveSeconds[0], 60);
  EXPECT_GT(report.minutes.back().goldPerClick, 1) << "it has bought buildings";
  EXPECT_GT(report.minutes.back().goldPerSecond, 0) << "and characters";
}

TEST(Simulation, ADearerCaveOpensLater) {
  // A copy, so that the dearer price stays out of the shared data that the other run and the other
  // tests use.
  GameData dearer = testing::Data();
  // Index 1 is cave 2, both here and in caveSeconds.
  dearer.tuning.caveCost[1] *= 10;
  const auto options = Playing(Strategy::Greedy, 1);
  const auto usual = Simulate(options, testing::Data());
  const auto later = Simulate(options, dearer);
  ASSERT_TRUE(usual.caveSeconds[1]);
  // An empty time means that the cave never opened within the hour, which counts as later too.
  EXPECT_TRUE(!later.caveSeconds[1] || *later.caveSeconds[1] > *usual.caveSeconds[1]);
}

TEST(Simulation, SkippingQuietFramesChangesNothing) {
  // Every frame at 60 a second against only the frames with a tap or a tick in them.
  for (Strategy strategy : {Strategy::Greedy, Strategy::Idle, Strategy::Patient, Strategy::Active}) {
    auto options = Playing(strategy, 0.5);
    const auto skipping = Simulate(options, testing::Data());
    // One frame per step turns skipping off and gives the reference run. A step that jumped over a
    // frame with an effect would make the tables differ.
    options.mostFramesPerStep = 1;
    const auto everyFrame = Simulate(options, testing::Data());
    std::ostringstream a, b;
    WriteCsv(skipping, a);
    WriteCsv(everyFrame, b);
    EXPECT_EQ(a.str(), b.str()) << StrategyName(strategy);
    EXPECT_EQ(FormatReport(skipping), FormatReport(everyFrame)) << StrategyName(strategy);
  }
}

TEST(Simulation, AGameNobodySeesPlaysAsOneThatIsSeen) {
  // The simulator's game does not animate the field nor follow the price tags;
  // every stored value comes out the same as in a game that does, through a
  // new player's start, taps, purchases, a skill and hours of play.
  const char* script =
      "wait 1.5\ncall LocalManage.LanguageEn\nwait 1\ncall IntroScript.Nexts\nwait 1\ncall IntroScript.Nexts\n"
      "wait 1\ncall IntroScript.Nexts\nwait 1\ncall Interface.MenualButton\nwait 1\n"
      "tap 540 900\nwait 0.3\ntap 540 900\nwait 0.7\nset Gold 90000000\ncall InstateManager.GroundUnlock1\nwait 3\n"
      "call Buildbutton[0].PurchaseBuild\ncall Unitbutton[0].PurchaseCha\ncall Unitbutton[1].PurchaseCha\n"
      "wait 17.3\ntap 300 1000\nwait 3600\ntap 540 900\nwait 2\ndump\n";
  std::string dumps[2];
  for (const bool unseen : {false, true}) {
    auto options = testing::GameAt("2027-01-04T09:00:00");
    options.unseen = unseen;
    // Each pass gets a new game at the same clock time, so that nothing but the unseen option
    // differs between the two.
    ConsoleDriver game(options, testing::Data());
    // The flag serves as the index: dumps[0] is the game that is seen, dumps[1] the unseen one.
    dumps[unseen] = testing::Script(game, script);
  }
  // Two dumps could also be equal because the script failed in both. Finding gold and no error
  // shows that there is real state to compare.
  EXPECT_NE(dumps[0].find("gold"), std::string::npos) << dumps[0];
  EXPECT_EQ(dumps[0].find("error"), std::string::npos) << dumps[0];
  EXPECT_EQ(dumps[1], dumps[0]);
}

TEST(Simulation, TheActivePlayerWatchesFifteenVideosADayAndSkippingFramesStillChangesNothing) {
  // Fifteen a day is one every 24 * 60 / 15 = 96 minutes. 1.7 hours is 102 minutes, just long
  // enough for the second video and well short of a third at 192.
  auto options = Playing(Strategy::Active, 1.7);
  options.videos = true;
  const auto skipping = Simulate(options, testing::Data());
  EXPECT_EQ(skipping.videos, 2) << "one at the start, the next 96 minutes later";
  options.mostFramesPerStep = 1;
  const auto everyFrame = Simulate(options, testing::Data());
  std::ostringstream a, b;
  WriteCsv(skipping, a);
  WriteCsv(everyFrame, b);
  EXPECT_EQ(a.str(), b.str());

  options.videos = false;
  // Back to skipping after the frame-by-frame run, so that this run and the one it is compared
  // with differ only in the videos.
  options.mostFramesPerStep = 60;
  const auto without = Simulate(options, testing::Data());
  EXPECT_EQ(without.videos, 0);
  // Both runs must have reached cave 3: the times are dereferenced below, and an unopened cave has
  // none.
  ASSERT_TRUE(skipping.caveSeconds[2] && without.caveSeconds[2]);
  EXPECT_LT(*skipping.caveSeconds[2], *without.caveSeconds[2]) << "the videos pay: cave 3 opens sooner";
}

TEST(SimulateCommand, PrintsTheTableAndRefusesBadArguments) {
  std::ostringstream out, err;
  EXPECT_EQ(RunSimulateCommand({"--hours", "0.05", "--strategy", "idle"}, testing::Data(), out, err), 0);
  // The time is exact and comes from the tuning, so a change to the early income or to the first
  // cave's price can change this line.
  EXPECT_TRUE(out.str().starts_with("cave 1 0:00:06\n")) << out.str();
  // The search ends at "in ", leaving whatever follows on that line unchecked.
  EXPECT_NE(out.str().find("\nsimulated 0.05 hours in "), std::string::npos) << out.str();

  std::ostringstream help, helpErr;
  EXPECT_EQ(RunSimulateCommand({"--help"}, testing::Data(), help, helpErr), 0);
  EXPECT_TRUE(help.str().starts_with("usage: cavetap simulate")) << help.str();
  EXPECT_TRUE(helpErr.str().empty());

  // Each list has one fault: a missing length, a length of zero, an unknown strategy, a negative
  // rate, a seed that is no number, an unknown option, and an option without its value.
  const std::vector<std::vector<std::string>> bad = {
      {"--strategy", "greedy"},
      {"--hours", "0", "--strategy", "greedy"},
      {"--hours", "10", "--strategy", "lazy"},
      {"--hours", "10", "--strategy", "greedy", "--taps-per-second", "-1"},
      {"--hours", "10", "--strategy", "greedy", "--seed", "x"},
      {"--hours", "10", "--strategy", "greedy", "--loud"},
      {"--hours"},
  };
  for (const auto& arguments : bad) {
    std::ostringstream quiet, complaint;
    // Bad arguments exit with 2, apart from the 1 given for a file that cannot be written. Here
    // the usage goes to the error stream, while --help prints it to the output and exits with 0.
    EXPECT_EQ(RunSimulateCommand(arguments, testing::Data(), quiet, complaint), 2) << arguments.back();
    EXPECT_TRUE(quiet.str().empty());
    EXPECT_NE(complaint.str().find("usage: cavetap simulate"), std::string::npos);
  }
}

TEST(SimulateCommand, WritesTheMinutesAsCsvAndThePlotAsSvg) {
  const auto folder = std::filesystem::temp_directory_path() / ("cavetap_simulate_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string csv = (folder / "run.csv").string(), svg = (folder / "run.svg").string();
  std::ostringstream out, err;
  ASSERT_EQ(RunSimulateCommand({"--hours", "0.5", "--strategy", "greedy", "--csv", csv, "--svg", svg}, testing::Data(),
                               out, err),
            0);
  // Read in binary, so that the bytes are compared as they were written. A file that is missing
  // reads as an empty string and fails the checks on its opening text.
  auto read = [](const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  const std::string table = read(csv);
  EXPECT_TRUE(table.starts_with("minute,gold,gold_per_second,gold_per_tap,caves,purchases,rows_at_top\n1,"));
  // Half an hour is 30 rows. Counting line ends gives 31 only if the last row is closed by one
  // too.
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 31) << "a header and 30 minutes";
  const std::string plot = read(svg);
  EXPECT_TRUE(plot.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
  // This label depends on the greedy tapper opening cave 2 within the half hour, so much slower
  // tuning would fail here as well.
  EXPECT_NE(plot.find(">cave 2</text>"), std::string::npos);
  EXPECT_NE(plot.find("<polyline"), std::string::npos);

  // The same run draws the same bytes; a file that cannot be written stops the run before it starts.
  std::ostringstream again, quiet;
  // Writes over the same file; the first drawing is already held in plot.
  RunSimulateCommand({"--hours", "0.5", "--strategy", "greedy", "--svg", svg}, testing::Data(), again, quiet);
  EXPECT_EQ(read(svg), plot);
  std::ostringstream none, complaint;
  // The folder "no" was never made, and the command must report that instead of creating it.
  EXPECT_EQ(RunSimulateCommand({"--hours", "0.5", "--strategy", "greedy", "--csv", (folder / "no" / "x.csv").string()},
                               testing::Data(), none, complaint),
            1);
  EXPECT_NE(complaint.str().find("cannot write"), std::string::npos);
  EXPECT_TRUE(none.str().empty());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace cavetap
