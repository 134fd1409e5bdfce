// The game in a real window under Xvfb, driven by real mouse events through
// xdotool: choose English on the first start, page through the intro, close
// the window; the saved game then holds the language and the first-start
// flags. The test starts its own Xvfb on a free display and skips (saying
// why) only where Xvfb or xdotool is not installed.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/virtual_display.h"
#include "test_support.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;
using testing::WaitFor;

bool Installed(const char* program) {
  return testing::RunCommand(std::string("command -v ") + program + " >/dev/null").status == 0;
}

// The first-start state the running game has committed, or -1.
int FirstStartState(const fs::path& store) {
  const auto value = testing::Committed(store, "firstlangscheck");
  return value && !value->empty() ? std::stoi(*value) : -1;
}

// Where the console, at the window's size, draws the button bound to `operation`
// after `script`: x and y from the window's top left.
std::optional<std::pair<int, int>> ButtonAt(const std::string& script, const std::string& operation) {
  const auto run = testing::RunCommand("printf '" + script + "buttons\\n' | " + std::string(CAVETAP_BINARY) +
                                       " console --screen 540x960");
  std::istringstream lines(run.output);
  std::string path, bound;
  float x = 0, y = 0;
  while (lines >> path >> bound >> x >> y) {
    if (bound == operation) return std::pair{static_cast<int>(x), 960 - static_cast<int>(y)};
  }
  return std::nullopt;
}

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup.sh installs both)";
    folder_ = fs::temp_directory_path() / ("cavetap_window_test_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    server_ = std::make_unique<testing::VirtualDisplay>();
    ASSERT_FALSE(server_->name().empty()) << "Xvfb did not start";
  }
  void TearDown() override {
    game_.reset();
    server_.reset();
    if (!folder_.empty()) fs::remove_all(folder_);
  }
  // The game in a 540x960 window on the test's display, with the store `store`.
  void StartGame(const fs::path& store, const fs::path& log, std::vector<std::string> extra = {},
                 std::vector<std::string> environment = {"SDL_RENDER_DRIVER=software"}) {
    std::vector<std::string> arguments{"--store", store.string(), "--cloud", (folder_ / "cloud").string(), "--window",
                                       "540x960"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    game_.emplace(*server_, arguments, log, std::move(environment));
  }

  fs::path folder_;
  std::unique_ptr<testing::VirtualDisplay> server_;
  std::optional<testing::WindowedGame> game_;
};

TEST_F(GameWindow, AFirstStartPlayedWithTheMouseIsKeptWhenTheWindowCloses) {
  const auto english = ButtonAt("frames 2\\n", "LocalManage.LanguageEn");
  ASSERT_TRUE(english) << "the language choice shows no English button";
  // The intro's Next; its last page's Start lies over the same place, so tapping there pages through.
  const auto next = ButtonAt("call LocalManage.LanguageEn\\nwait 2\\n", "IntroScript.Nexts");
  ASSERT_TRUE(next) << "the intro shows no Next button";
  const auto start = ButtonAt("call LocalManage.LanguageEn\\nwait 2\\ncall IntroScript.Nexts\\ncall IntroScript.Nexts\\n",
                              "IntroScript.Nexts");
  ASSERT_TRUE(start) << "the intro shows no Start button";

  const fs::path store = folder_ / "store.db";
  StartGame(store, folder_ / "game.log");
  const std::string window = server_->WaitForWindow("cavetap");
  ASSERT_FALSE(window.empty()) << "no window called cavetap";
  // It carries the game's icon for the title bar and the task switcher, and the class the menu entry names.
  if (Installed("xprop")) {
    EXPECT_TRUE(WaitFor([&] {
      const auto icon = server_->Run("xprop -id " + window + " -len 8 _NET_WM_ICON");
      return icon.output.find("Icon (256 x 256)") != std::string::npos;
    })) << "the window has no icon";
    const auto named = server_->Run("xprop -id " + window + " WM_CLASS");
    EXPECT_EQ(named.output, "WM_CLASS(STRING) = \"cavetap\", \"cavetap\"\n");
  }

  // English: the game saves the choice and reloads. A click may come before
  // the window takes clicks, so it is repeated until the choice is saved; one
  // too many may already page the intro, so any state past the choice will do.
  ASSERT_TRUE(WaitFor([&] {
    server_->Click(window, *english);
    const int state = FirstStartState(store);
    return state == 3 || state == 2;
  }));
  // The intro comes, and is paged through to its end.
  ASSERT_TRUE(WaitFor([&] {
    server_->Click(window, *next);
    return FirstStartState(store) == 2;
  }));

  // Closing: without a window manager under Xvfb, the quit a close button sends is SIGTERM's.
  EXPECT_EQ(game_->Stop(SIGTERM), 0) << game_->Log();

  const auto saved = testing::RunCommand("printf 'get Unusystems\\nget FirstlangsChecks\\n' | " +
                                         std::string(CAVETAP_BINARY) + " console --store " + store.string());
  EXPECT_EQ(saved.output, "0\n2\n");
  EXPECT_TRUE(fs::exists(folder_ / "window.txt")) << "the window's size and place are kept beside the store";
}

// The line the window's log says its renderer with, once it has one.
std::string RendererLine(const fs::path& log) {
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("the window draws with") != std::string::npos) return line;
  }
  return {};
}

TEST_F(GameWindow, ChoosesTheSoftwareRendererWhereOpenGlRasterisesOnTheProcessor) {
  const fs::path store = folder_ / "store.db";
  // The renderer each run says it draws with, and how many times it says so.
  const auto run = [&](const std::vector<std::string>& extra) {
    const fs::path log = folder_ / ("renderer" + std::to_string(extra.size()) + extra.back() + ".log");
    StartGame(store, log, extra, {});
    std::string line;
    EXPECT_TRUE(WaitFor([&] { return !(line = RendererLine(log)).empty(); })) << "the log never says the renderer";
    const int status = game_->Stop(SIGTERM);
    const std::string all = game_->Log();
    EXPECT_EQ(status, 0) << all;
    std::size_t said = 0;
    for (std::size_t at = all.find("the window draws with"); at != std::string::npos;
         at = all.find("the window draws with", at + 1)) {
      ++said;
    }
    EXPECT_EQ(said, 1u) << all;
    return line;
  };
  // What OpenGL is here: under Xvfb, Mesa's software rasteriser when Mesa is installed.
  const std::string accelerated = run({"--renderer", "accelerated"});
  EXPECT_NE(accelerated.find("as --renderer asks"), std::string::npos) << accelerated;
  const bool softwareGl =
      accelerated.find("llvmpipe") != std::string::npos || accelerated.find("softpipe") != std::string::npos;
  const std::string automatic = run({"--window", "540x960"});
  if (softwareGl) {
    EXPECT_NE(automatic.find("software renderer: OpenGL here is"), std::string::npos) << automatic;
  } else {
    EXPECT_EQ(automatic.find("as --renderer asks"), std::string::npos) << automatic;
  }
  const std::string software = run({"--renderer", "software"});
  EXPECT_NE(software.find("software renderer, as --renderer asks"), std::string::npos) << software;
}

// --frame-times writes a line for each frame drawn, the milliseconds it took,
// from the first picture on (the figures' launch and frame times read it).
TEST_F(GameWindow, WritesTheTimeOfEachDrawnFrameWhenAsked) {
  const fs::path times = folder_ / "frame-times.txt";
  StartGame(folder_ / "store.db", folder_ / "game.log", {"--renderer", "software", "--frame-times", times.string()});
  const auto lines = [&] {
    std::ifstream in(times);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);) found.push_back(line);
    return found;
  };
  EXPECT_TRUE(WaitFor([&] { return lines().size() >= 1; })) << "the first picture is not written";
  // A click on English draws the intro: more frames.
  const auto english = ButtonAt("frames 2\\n", "LocalManage.LanguageEn");
  ASSERT_TRUE(english);
  const std::string window = server_->WaitForWindow("cavetap");
  ASSERT_FALSE(window.empty()) << "no window called cavetap";
  EXPECT_TRUE(WaitFor([&] {
    server_->Click(window, *english);
    return lines().size() >= 3;
  })) << lines().size() << " frames written";
  EXPECT_EQ(game_->Stop(SIGTERM), 0) << game_->Log();
  for (const auto& line : lines()) {
    std::size_t used = 0;
    double milliseconds = -1;
    try {
      milliseconds = std::stod(line, &used);
    } catch (const std::exception&) {
    }
    EXPECT_EQ(used, line.size()) << "not a number: " << line;
    EXPECT_GT(milliseconds, 0) << line;
    EXPECT_LT(milliseconds, 60000) << line;
  }
}

// The display goes away under a running game (with a SIGTERM on its heels,
// as when a session ends): the game ends by itself, its progress in the store,
// and lets the next game have the store.
TEST_F(GameWindow, EndsByItselfWithItsProgressWhenTheDisplayGoesAway) {
  const auto english = ButtonAt("frames 2\\n", "LocalManage.LanguageEn");
  ASSERT_TRUE(english);
  for (const bool terminated : {false, true}) {
    SCOPED_TRACE(terminated ? "display gone, then SIGTERM" : "display gone");
    if (!server_) server_ = std::make_unique<testing::VirtualDisplay>();
    ASSERT_FALSE(server_->name().empty()) << "Xvfb did not start";
    const fs::path store = folder_ / (terminated ? "terminated.db" : "gone.db");
    const fs::path log = folder_ / (terminated ? "terminated.log" : "gone.log");
    StartGame(store, log);
    const std::string window = server_->WaitForWindow("cavetap");
    ASSERT_FALSE(window.empty()) << "no window called cavetap";
    ASSERT_TRUE(WaitFor([&] {
      server_->Click(window, *english);
      const int state = FirstStartState(store);
      return state == 3 || state == 2;
    }));

    server_.reset();  // the X server stops under the game
    const int status = game_->Stop(terminated ? SIGTERM : 0);
    const std::string said = game_->Log();
    EXPECT_NE(status, -1) << "it had to be killed: " << said;
    EXPECT_TRUE(status == 0 || said.find("the display went away; the game is saved") != std::string::npos) << said;
    const auto next = testing::RunCommand("printf 'get FirstlangsChecks\\n' | " + std::string(CAVETAP_BINARY) +
                                          " console --store " + store.string());
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_TRUE(next.output == "2\n" || next.output == "3\n") << next.output;
  }
}

TEST(GameWindowWithoutDisplay, SaysToUseTheConsole) {
  const auto run = testing::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                       std::string(CAVETAP_BINARY) + " --store /nonexistent/store.db");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("cavetap console"), std::string::npos) << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

}  // namespace
}  // namespace cavetap
