// The window's hotkeys: each presses its control's operation, and in a real
// window under Xvfb the keys play the game (key presses sent to the window).
#include "desktop/hotkeys.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "test_support.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;
using testing::Ask;
using testing::Script;

TEST(Hotkeys, EachKeyPressesItsControlsOperation) {
  ConsoleDriver game{testing::GameAt("2026-03-01T12:00:00"), testing::Data()};
  Script(game, "set GroundLevel 2\nset FirstlangsChecks 2\nreload\nsounds");
  for (const Hotkey& hotkey : kHotkeys) {
    const Inspector::Member* member = game.engine().scene().inspector().Find(hotkey.operation);
    ASSERT_NE(member, nullptr) << hotkey.operation;
    EXPECT_TRUE(std::holds_alternative<Inspector::Operation>(*member)) << hotkey.operation;
  }
  EXPECT_TRUE(PressHotkey(game.engine(), SDLK_b));
  EXPECT_EQ(Ask(game, "anim Interface.createpn open"), "true");
  EXPECT_TRUE(PressHotkey(game.engine(), SDLK_b));
  EXPECT_EQ(Ask(game, "anim Interface.createpn open"), "false");
  EXPECT_TRUE(PressHotkey(game.engine(), SDLK_RIGHT));
  Script(game, "frames 1");
  EXPECT_EQ(Ask(game, "get Stagemode"), "1");
  EXPECT_TRUE(PressHotkey(game.engine(), SDLK_t));
  EXPECT_EQ(Ask(game, "anim Interface.countpn open"), "true");
  EXPECT_FALSE(PressHotkey(game.engine(), SDLK_q)) << "a key without a control";
  // The manual shows them.
  Script(game, "call Interface.MenualButton");
  EXPECT_EQ(Ask(game, "text Interface.hotkeysTx"),
            "Keys\\nB Build · S Shop · D Daily Missions · T Stats\\n← → caves · 1 2 3 skills · Space tap · Esc back");
}

// Runs `command` through the shell; its exit status.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class HotkeysInAWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Shell("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0) {
      GTEST_SKIP() << "Xvfb and xdotool are not installed (scripts/setup.sh installs them)";
    }
    std::string pattern = ::testing::TempDir() + "cavetap-hotkeys-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    // A display no one uses.
    for (int n = 90; n < 140 && display.empty(); ++n) {
      if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
        display = ":" + std::to_string(n);
      }
    }
    ASSERT_FALSE(display.empty());
    server = fork();
    ASSERT_NE(server, -1);
    if (server == 0) {
      execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "720x1280x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    const fs::path socket = "/tmp/.X11-unix/X" + display.substr(1);
    for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(socket)) << "Xvfb did not start on " << display;
  }
  void TearDown() override {
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
    if (!folder.empty()) fs::remove_all(folder);
  }

  std::string Console(const std::string& script) const {
    const fs::path in = folder / "script";
    std::ofstream(in) << script;
    const auto run = testing::RunCommand(std::string(CAVETAP_BINARY) + " console --store " + (folder / "store.db").string() +
                                         " < " + in.string());
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
  }
  // xdotool on the test's display.
  int Xdotool(const std::string& arguments) const {
    return Shell("DISPLAY=" + display + " xdotool " + arguments + " >/dev/null 2>&1");
  }

  fs::path folder;
  std::string display;
  pid_t server = -1;
};

TEST_F(HotkeysInAWindow, KeysPlayTheGameAndAHeldKeyIsOnePress) {
  Console("set FirstlangsChecks 2\nset GroundLevel 2\nset PurchaseSkilltime 1\nreload\nframes 2\n");
  const pid_t game = fork();
  ASSERT_NE(game, -1);
  if (game == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string store = (folder / "store.db").string();
    execl(CAVETAP_BINARY, CAVETAP_BINARY, "--store", store.c_str(), "--cloud", (folder / "cloud").c_str(), "--window",
          "540x960", nullptr);
    _exit(127);
  }
  ASSERT_EQ(Xdotool("search --sync --onlyvisible --name cavetap"), 0) << "no window";
  const auto found = testing::RunCommand("DISPLAY=" + display + " xdotool search --onlyvisible --name cavetap");
  const std::string window = found.output.substr(0, found.output.find('\n'));
  ASSERT_FALSE(window.empty());
  // Each key on its own, with time for the game to run a frame in between.
  const auto key = [&](const std::string& name) {
    EXPECT_EQ(Xdotool("key --window " + window + " " + name), 0) << name;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  };
  Xdotool("windowfocus --sync " + window);
  key("space");
  key("space");                   // two taps
  key("b");
  key("space");                   // the build panel covers the field: no tap
  key("b");
  key("s");
  key("space");                   // nor under the shop
  key("s");
  key("d");
  key("space");                   // nor under the daily missions
  key("d");
  key("Escape");
  key("space");                   // nor under the exit question
  key("Escape");
  EXPECT_EQ(Xdotool("keydown --window " + window + " space"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(900));  // long enough to repeat, were repeats taken
  EXPECT_EQ(Xdotool("keyup --window " + window + " space"), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  key("1");                       // the time skill
  key("Right");                   // the next cave
  kill(game, SIGTERM);  // the game quits as it does when its window closes
  int status = 0;
  for (int i = 0; i < 100 && waitpid(game, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (waitpid(game, &status, WNOHANG) == 0) {
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
    FAIL() << "the window did not close";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_EQ(Console("get ClickCounter\nget Stagemode\n"), "3\n1\n");
  EXPECT_NE(Console("get TimeControl\n"), "0\n") << "the time skill's cool-down runs";
}

}  // namespace
}  // namespace cavetap
