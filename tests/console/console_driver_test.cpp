/*
 * Drives the text console of the game and compares its answers word for word. The first tests hold
 * a ConsoleDriver in the process and send it lines through Ask, for the answer to one command, or
 * Script, for the output of several; they can also look at the engine's clock and frame count. The
 * later ones start the real binary with a script on its input and judge it by output and exit
 * status. Fixed clocks and the UTC time zone keep the in-process answers the same on each machine.
 */
#include "console/console_driver.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

// Each test gets a new game on the same date, so amounts such as 15000 gold and frame counts can
// be written out as fixed numbers.
class ConsoleDriverTest : public ::testing::Test {
 protected:
  // Declared before the game, so the time zone is in force while the game is built and until it is
  // gone.
  testing::TimeZone utc{"UTC"};
  ConsoleDriver game{testing::GameAt("2026-03-01T12:00:00"), testing::Data()};
  // Reads the log once before each test. The reload test expects the first line of its own log to
  // come from its reload, not from the start of the game.
  void SetUp() override { Script(game, "log"); }
};

TEST_F(ConsoleDriverTest, BadCommandsSayWhyAndChangeNothing) {
  const std::string before = Script(game, "dump");
  // Covers the stages at which a command can fail: its name, its number of arguments, the form or
  // range of a value, the target it names and the state of the game. "wait 1e9" is a proper number
  // but far above 30 days, which are 2,592,000 seconds.
  const std::pair<const char*, const char*> cases[] = {
      {"jump", "error: unknown command: jump"},
      {"frames", "error: usage: frames N"},
      {"frames -1", "error: not a number of frames: -1"},
      {"frames many", "error: not a number of frames: many"},
      {"wait 1e9", "error: not a number of seconds (at most 30 days): 1e9"},
      {"tap 10", "error: usage: tap X Y"},
      {"tap ten 10", "error: not a screen position: ten"},
      {"call Nobody.Nothing", "error: no such target or field: Nobody.Nothing"},
      {"call InstateManager.x1", "error: InstateManager.x1 is not an operation"},
      {"call InstateManager.ClickDate 5", "error: InstateManager.ClickDate: this operation takes no argument"},
      {"putkey gold int 1.5", "error: not a 32-bit whole number: 1.5"},
      {"putkey gold blob 1", "error: the kind must be int, float or text"},
      {"setfield DataController.screencont maybe", "error: expected true or false, got maybe"},
      {"setfield InstateManager.x1 left", "error: expected a decimal number, got left"},
      {"field InstateManager.chainsd", "error: InstateManager.chainsd is not a plain field"},
      {"color InstateManager.chainsd", "error: InstateManager.chainsd has no image or label"},
      {"text InstateManager.x1", "error: InstateManager.x1 is not a text label"},
      {"count InstateManager.x1", "error: InstateManager.x1 is not a template"},
      {"clock 2026-02-30T00:00:00", "error: not a local date-time such as 2026-12-22T18:30:00: 2026-02-30T00:00:00"},
      {"start", "error: the game is already running (use quit first)"},
      {"setfield InstateManager.goldLimit 5", "error: goldLimit is fixed"},
      {"away -1", "error: cannot be away a negative time (clock sets an earlier date)"},
      {"restart -5", "error: cannot restart a negative time later"},
  };
  // Noted because the refused clock, away and restart commands would each have moved the time.
  const Ticks clock = game.engine().deviceClock().NowUtc();
  for (const auto& [command, answer] : cases) EXPECT_EQ(Ask(game, command), answer) << command;
  EXPECT_EQ(Script(game, "dump"), before);
  // The dump shows stored keys; this looks at a field of the scene, which the refused setfield
  // must have left at 0.
  EXPECT_EQ(Ask(game, "field InstateManager.x1"), "0");
  EXPECT_EQ(game.engine().deviceClock().NowUtc(), clock) << "the clock never moves backwards";
  // A refused start or restart must not have stopped the game on the way.
  EXPECT_TRUE(game.engine().running());
}

TEST_F(ConsoleDriverTest, AnErrorQuotesAtMostEightyCharactersOfTheInput) {
  // About a million digits, to show that the length of the answer does not follow the length of
  // the input.
  const std::string huge(1 << 20, '7');
  std::string accents;
  for (int i = 0; i < 100; ++i) accents += "\xC3\xA9";  // é, two bytes each
  const std::string eighty = std::string(80, '7') + "...";
  // Eighty characters of two bytes each are 160 bytes. A cut that counted bytes would keep only 40
  // letters here.
  const std::string accented = accents.substr(0, 160) + "...";
  const std::pair<std::string, std::string> cases[] = {
      {"frames " + huge, "error: not a number of frames: " + eighty},
      {"putkey gold int " + huge, "error: not a 32-bit whole number: " + eighty},
      {"call " + huge, "error: no such target or field: " + eighty},
      {huge, "error: unknown command: " + eighty},
      {"tap " + accents + " 1", "error: not a screen position: " + accented},
      {"setfield DataController.screencont " + accents, "error: expected true or false, got " + accented},
  };
  // Names the case by its first 40 bytes, so a failure does not print the whole input.
  for (const auto& [command, answer] : cases) EXPECT_EQ(Ask(game, command), answer) << command.substr(0, 40);
}

TEST_F(ConsoleDriverTest, AWrongNumberOfArgumentsShowsTheCommandsUsage) {
  const std::string before = Script(game, "dump");
  // A wrong count is answered with the command's usage line. A wrong word can be treated
  // differently: "ad fly" gets the usage of ad, while "cloud fail fly" is told the three requests
  // it can choose from.
  const std::pair<const char*, const char*> cases[] = {
      {"back now", "error: usage: back"},
      {"call", "error: usage: call TARGET.OPERATION [ARGUMENT]"},
      {"call a b c", "error: usage: call TARGET.OPERATION [ARGUMENT]"},
      {"set Gold", "error: usage: set PROPERTY VALUE"},
      {"putkey gold", "error: usage: putkey KEY int|float|text VALUE"},
      {"swipe 1 2 3", "error: usage: swipe X1 Y1 X2 Y2"},
      {"purchase Red8 maybe", "error: usage: purchase PACK ok|fail"},
      {"ad", "error: usage: ad load ok|fail, ad watch, ad close, ad state, ad banner"},
      {"ad load maybe", "error: usage: ad load ok|fail, ad watch, ad close, ad state, ad banner"},
      {"ad watch now", "error: usage: ad load ok|fail, ad watch, ad close, ad state, ad banner"},
      {"ad fly", "error: usage: ad load ok|fail, ad watch, ad close, ad state, ad banner"},
      {"cloud put",
       "error: usage: cloud signin ok|fail, cloud signedin, cloud fail open|read|commit STATUS, cloud get, cloud put TEXT"},
      {"cloud fail fly ERROR_TIMEOUT", "error: the request to fail is open, read or commit"},
  };
  for (const auto& [command, answer] : cases) EXPECT_EQ(Ask(game, command), answer) << command;
  EXPECT_EQ(Script(game, "dump"), before);
}

TEST_F(ConsoleDriverTest, ExitStatusIsOneIfAnyCommandFailed) {
  // The comment, the empty line and the line of spaces must neither print anything nor count as
  // failed commands.
  std::istringstream good("# a comment\n\nframes 2\n  \nget Gold\n");
  std::ostringstream out;
  EXPECT_EQ(game.Run(good, out), 0);
  EXPECT_EQ(out.str(), "15000\n");

  std::istringstream bad("get Gold\nnonsense\nget Gem\n");
  std::ostringstream out2;
  // The status covers the whole run: one bad line makes it 1, although the command after it
  // succeeds.
  EXPECT_EQ(game.Run(bad, out2), 1);
  EXPECT_EQ(out2.str(), "15000\nerror: unknown command: nonsense\n500\n") << "the driver goes on after an error";
}

TEST_F(ConsoleDriverTest, RawKeysPrintWithTheirKind) {
  // The script holds a backslash and an n as two characters, not a newline. They are stored as
  // typed, and printing doubles the backslash, which keeps them apart from a real newline.
  EXPECT_EQ(Script(game, "putkey a int -5\nputkey b float 0.02\nputkey c text two words\\n\nkey a\nkey b\nkey c\nkey d"),
            "int -5\nfloat 0.02\ntext two words\\\\n\nabsent\n");
  const std::string dump = Script(game, "dump");
  // The newlines around each entry tie the match to a whole line of the dump.
  EXPECT_NE(dump.find("\na int -5\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\nb float 0.02\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\nc text two words\\\\n\n"), std::string::npos) << dump;
  // Capital letters come before small ones in byte order, so "Time" stands ahead of the keys a, b
  // and c.
  EXPECT_EQ(dump.substr(0, 5), "Time ") << "sorted by key, capitals first";
  EXPECT_EQ(dump.substr(dump.size() - 4), "end\n");
  EXPECT_EQ(dump.substr(dump.size() - 4), "end\n");
}

TEST_F(ConsoleDriverTest, QuitAndStartRelaunchOnTheSameStore) {
  Script(game, "set GroundLevel 1\nreload\ntap 1 1\nquit");
  // After quit, commands that need a running game are refused, while key still answers because it
  // reads the store. The gold there is 15000 plus 1 for the tap.
  EXPECT_EQ(Ask(game, "frames 1"), "error: the game is not running (use start)");
  EXPECT_EQ(Ask(game, "get Gold"), "error: the game is not running (use start)");
  EXPECT_EQ(Ask(game, "key gold"), "text 15001");
  // The clock moves on while no game is running, and the next start measures the gap from the
  // stored time: 90 seconds.
  EXPECT_EQ(Script(game, "away 90\nstart\nget Gold\nget SaveTimeAfter"), "15001\n90\n");
  // restart does the same in one command, and the time counts from this quit, so it is 30 and not
  // 120.
  EXPECT_EQ(Script(game, "restart 30\nget SaveTimeAfter"), "30\n");
}

TEST_F(ConsoleDriverTest, ReloadBuildsTheSceneAgainFromTheStore) {
  // The field lives in the scene alone, so the 7 is lost in the reload, while the three seconds
  // played come back from the store.
  Script(game, "setfield InstateManager.x1 7\nwait 3");
  // The first 23 characters are the field's value and the first log line, each with its newline;
  // later log lines are not compared.
  EXPECT_EQ(Script(game, "reload\nfield InstateManager.x1\nlog").substr(0, 23), "0\ninfo: AFTER Data : 3\n")
      << "the saved state wakes first";
}

TEST_F(ConsoleDriverTest, WaitRunsWholeFramesCoveringTheTime) {
  Script(game, "wait 0.5");
  // Half a second is 30 frames, so a frame lasts one sixtieth of a second.
  EXPECT_EQ(game.engine().time().frameIndex(), 30u);
  Script(game, "wait 0.01");
  // 0.01 seconds is 0.6 of a frame and is rounded up, so a wait is never shorter than asked.
  EXPECT_EQ(game.engine().time().frameIndex(), 31u);
  Script(game, "frames 0\nwait 0");
  // Zero frames and zero seconds are valid and play nothing.
  EXPECT_EQ(game.engine().time().frameIndex(), 31u);
}

TEST(ConsoleDriver, ARunWithAMostFramesRefusesWhatWouldPlayPastIt) {
  testing::TimeZone utc{"UTC"};
  ConsoleOptions options = testing::GameAt("2026-03-01T12:00:00");
  options.mostFrames = 100;
  ConsoleDriver game(options, testing::Data());
  // One second uses 60 of the 100 frames, which leaves the 40 named in the errors below.
  EXPECT_EQ(Script(game, "wait 1"), "");
  const std::string before = Script(game, "dump");
  // 2592000 seconds is exactly the 30 days that wait accepts, so it is the frame limit that
  // refuses it. "frames 41" is one more than is left.
  const std::pair<const char*, const char*> cases[] = {
      {"wait 2592000", "error: this run plays at most 100 frames, and 40 are left"},
      {"frames 41", "error: this run plays at most 100 frames, and 40 are left"},
  };
  for (const auto& [command, answer] : cases) EXPECT_EQ(Ask(game, command), answer) << command;
  EXPECT_EQ(Script(game, "dump"), before) << "a refused command plays nothing";
  // After 38 more frames two are left. The swipe uses both, so the tap is the one command refused,
  // with 0 left.
  EXPECT_EQ(Script(game, "frames 38\nswipe 1 1 2 2\ntap 1 1"),
            "error: this run plays at most 100 frames, and 0 are left\n");
  EXPECT_EQ(game.engine().time().frameIndex(), 100u);
}

TEST(ConsoleOptions, ReadsEveryOptionAndRefusesNonsense) {
  std::string error;
  // --audio takes no value: the word after it is read as the next option.
  auto options = ConsoleOptions::Parse({"--seed", "7", "--audio", "--screen", "1080x2340", "--store", "/tmp/x.db"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->audio);
  EXPECT_FALSE(ConsoleOptions::Parse({"--seed", "7"}, error)->audio);
  EXPECT_EQ(options->seed, 7u);
  EXPECT_EQ(options->screen.height, 2340);
  EXPECT_EQ(options->store, std::filesystem::path("/tmp/x.db"));
  // A negative seed, a size without a height, a width of zero, a clock that is no date, an unknown
  // option and an option without its value.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--seed", "-1"}, {"--screen", "1080"}, {"--screen", "0x5"}, {"--clock", "yesterday"}, {"--fast", "1"},
           {"--store"}}) {
    EXPECT_FALSE(ConsoleOptions::Parse(bad, error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(EscapeLine, ShowsNewlinesAndBackslashesOnOneLine) {
  // The backslash is doubled so that an escaped newline and a typed backslash with an n stay
  // different.
  EXPECT_EQ(EscapeLine("a\nb\\c"), "a\\nb\\\\c");
}

// The game binary itself, as a script or a bot would use it.
testing::ProgramRun RunBinary(const std::string& arguments, const std::string& input) {
  // The process number keeps test programs that run side by side apart. Calls within one process
  // share the folder, and each overwrites input.txt.
  const auto folder = std::filesystem::temp_directory_path() / ("cavetap-console-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto script = folder / "input.txt";
  std::ofstream(script) << input;
  // The shell gets the script's path and the arguments unquoted, so they must not hold spaces.
  return testing::RunCommand(std::string(CAVETAP_BINARY) + " console " + arguments + " < " + script.string());
}

TEST(ConsoleBinary, PlaysOnAStoreFileAcrossRuns) {
  const auto folder = std::filesystem::temp_directory_path() / ("cavetap-binary-" + std::to_string(::getpid()));
  // Process numbers come round again, so a folder left by an earlier run is removed first;
  // otherwise its game would be continued.
  std::filesystem::remove_all(folder);
  // Neither folder exists at this point, so the program has to make both on the way to its store.
  const std::string store = (folder / "nested" / "store.db").string();
  const auto first = RunBinary("--store " + store, "call InstateManager.GroundUnlock1\ntap 1 1\ntap 1 1\nget Gold\n");
  EXPECT_EQ(first.status, 0);
  // 15000 gold at the start, less 10000 for the unlock, plus 1 for each of the two taps.
  EXPECT_EQ(first.output, "5002\n");
  const auto second = RunBinary("--store " + store, "get Gold\nget ClickCounter\nbad\n");
  // The unknown command at the end sets the status to 1, but the two answers before it still show
  // the progress of the first run.
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.output, "5002\n2\nerror: unknown command: bad\n");
  std::filesystem::remove_all(folder);
}

TEST(ConsoleBinary, HelpPrintsTheReadmesCommandTable) {
  const auto run = testing::RunCommand(std::string(CAVETAP_BINARY) + " console --help");
  EXPECT_EQ(run.status, 0);
  const std::string table = ConsoleDriver::HelpTable();
  EXPECT_EQ(run.output.rfind("usage: cavetap", 0), 0u) << run.output;
  EXPECT_NE(run.output.find(table), std::string::npos) << run.output;

  std::ifstream readme(std::filesystem::path(CAVETAP_SOURCE_DIR) / "README.md");
  const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
  // The README must contain the table word for word, so a change to a command's help has to be
  // made in both places. A README that cannot be opened reads as empty text and fails here too.
  EXPECT_NE(text.find(table), std::string::npos) << "README.md's command table is not the console's:\n" << table;
}

TEST(ConsoleBinary, AnEmptyStoreFileStartsAFreshGameAndSaysSo) {
  const auto folder = std::filesystem::temp_directory_path() / ("cavetap-empty-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string store = (folder / "store.db").string();
  // Opening and closing the stream leaves a file of zero bytes, which is not the same case as a
  // missing file.
  std::ofstream(store).close();
  const auto run = RunBinary("--store " + store, "get Gold\nlog\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output.substr(0, 6), "15000\n");
  EXPECT_NE(run.output.find("warning: The saved game " + store + " is an empty file; a new game begins.\n"),
            std::string::npos)
      << run.output;
  std::filesystem::remove_all(folder);
}

// How many lines of `text` contain `part`.
std::size_t LinesWith(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  std::istringstream lines(text);
  // The comparison adds 1 or 0, so a line that holds the part twice still counts once.
  for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos;
  return count;
}

TEST(ConsoleBinary, ProgressThatCannotBeSavedIsSaidOnceAndShownOnTheField) {
  const auto folder = std::filesystem::temp_directory_path() / ("cavetap-unsaved-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::string taps;
  for (int i = 0; i < 40; ++i) taps += "tap 540 960\n";
  // Asks whether the notice is shown before the taps and again after them, so its appearance can
  // be placed. The log comes last and holds the warnings of the whole run.
  const std::string play = "set FirstlangsChecks 2\ncall InstateManager.GroundUnlock1\nshown SaveNotice.notice\n" + taps +
                           "shown SaveNotice.notice\ntext SaveNotice.noticeTx\nlog\n";
  const std::string notice = "Progress can't be saved right now\n";

  // A disk that fills up as the game plays: its files may not grow past 64 KiB.
  std::ofstream(folder / "full.txt") << play;
  // A write past the limit raises XFSZ, which would end the program; ignored, it makes the write
  // fail with an error instead. An ignored signal stays ignored across exec, and exec also makes
  // the exit status the game's own. The limit is set in the child shell, so the test itself is not
  // bound by it.
  const auto full = testing::RunCommand("bash -c 'trap \"\" XFSZ; ulimit -f 64; exec " + std::string(CAVETAP_BINARY) +
                                        " console --store " + (folder / "full.db").string() + "' < " +
                                        (folder / "full.txt").string());
  EXPECT_EQ(full.status, 0) << full.output;
  EXPECT_EQ(full.output.substr(0, 6), "false\n") << "saving works at first";
  EXPECT_NE(full.output.find("\ntrue\n" + notice), std::string::npos) << full.output;
  // Forty taps follow each other, yet the warning may appear once and not for each failed save.
  EXPECT_EQ(LinesWith(full.output, "warning: Progress cannot be saved"), 1u) << full.output;

  // A saved game in a place where no file can be made: the game plays in memory.
  std::ofstream(folder / "file") << "not a folder";
  std::ofstream(folder / "nowhere.txt") << play;
  // The store's parent is a plain file, so saving cannot work even at the start. That is why the
  // first answer is already true here, where the full disk began with false.
  const auto nowhere = testing::RunCommand(std::string(CAVETAP_BINARY) + " console --store " +
                                           (folder / "file" / "store.db").string() + " < " +
                                           (folder / "nowhere.txt").string());
  EXPECT_EQ(nowhere.status, 0) << nowhere.output;
  EXPECT_EQ(nowhere.output.substr(0, 5), "true\n") << "shown from the start";
  EXPECT_NE(nowhere.output.find("\ntrue\n" + notice), std::string::npos) << nowhere.output;
  EXPECT_EQ(LinesWith(nowhere.output, "warning: Progress is kept in memory only"), 1u) << nowhere.output;
  std::filesystem::remove_all(folder);
}

// What a refusal quotes of the line shows its raw bytes escaped: a terminal
// reading the answer is never sent stray bytes or control sequences.
TEST(ConsoleBinary, ARefusalQuotesBytesThatAreNoTextEscaped) {
  // 0xFF occurs nowhere in UTF-8, 0x1B begins the terminal sequence that clears the screen, and
  // 0xC3 opens a two-byte character that the newline cuts off. Complete characters, such as the
  // accents quoted in the test above, are left as they are.
  const auto run = RunBinary("", "bogus\xFF\x1B[2J\nget \xC3\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("error: unknown command: bogus\\xff\\x1b[2J\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\\xc3"), std::string::npos) << run.output;
  // Searches for the raw bytes as well, since an answer could hold the escaped form and still
  // repeat the original.
  EXPECT_EQ(run.output.find('\x1B'), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find('\xFF'), std::string::npos) << run.output;
}

TEST(ConsoleBinary, RefusesBadOptions) {
  const auto run = RunBinary("--screen wide", "");
  // Bad options end with 2, while a failed command in a script gives 1, so a calling script can
  // tell them apart.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("--screen takes WIDTHxHEIGHT"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace cavetap
