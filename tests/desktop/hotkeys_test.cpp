// The window's hotkeys: each presses its control's operation, and in a real
// window under Xvfb the keys play the game (key presses sent to the window).
#include "desktop/hotkeys.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "desktop/virtual_display.h"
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

class HotkeysInAWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::VirtualDisplay::Available()) {
      GTEST_SKIP() << "Xvfb and xdotool are not installed (scripts/setup.sh installs them)";
    }
    std::string pattern = ::testing::TempDir() + "cavetap-hotkeys-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    server = std::make_unique<testing::VirtualDisplay>();
    ASSERT_FALSE(server->name().empty()) << "Xvfb did not start";
  }
  void TearDown() override {
    game.reset();
    server.reset();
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
  // xdotool on the test's display: its exit status.
  int Xdotool(const std::string& arguments) const { return server->Xdotool(arguments).status; }

  fs::path folder;
  std::unique_ptr<testing::VirtualDisplay> server;
  std::optional<testing::WindowedGame> game;
};

TEST_F(HotkeysInAWindow, KeysPlayTheGameAndAHeldKeyIsOnePress) {
  Console("set FirstlangsChecks 2\nset GroundLevel 2\nset PurchaseSkilltime 1\nreload\nframes 2\n");
  const std::string store = (folder / "store.db").string();
  game.emplace(*server, std::vector<std::string>{"--store", store, "--cloud", (folder / "cloud").string(), "--window", "540x960"},
               folder / "game.log", std::vector<std::string>{"SDL_RENDER_DRIVER=software"});
  const std::string window = server->WaitForWindow("cavetap");
  ASSERT_FALSE(window.empty()) << "no window";
  // The keys go to the window as one stream; the game takes them in their order
  // however many arrive between two of its frames.
  const auto key = [&](const std::string& name) { EXPECT_EQ(Xdotool("key --window " + window + " " + name), 0) << name; };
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
  Xdotool("sleep 0.9");           // long enough for the X server to repeat the key, were repeats taken
  EXPECT_EQ(Xdotool("keyup --window " + window + " space"), 0);
  key("1");                       // the time skill
  key("Right");                   // the next cave, the last key
  // The game commits every frame: once the last key's effect is saved, every key before it has been taken.
  ASSERT_TRUE(testing::WaitFor([&] { return testing::Committed(store, "stagemode") == "1"; }))
      << "the game never took the keys";
  EXPECT_EQ(game->Stop(SIGTERM), 0) << "the game quits as it does when its window closes: " << game->Log();

  EXPECT_EQ(Console("get ClickCounter\nget Stagemode\n"), "3\n1\n");
  EXPECT_NE(Console("get TimeControl\n"), "0\n") << "the time skill's cool-down runs";
}

}  // namespace
}  // namespace cavetap
