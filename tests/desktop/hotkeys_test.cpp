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
#include <sqlite3.h>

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

// A value the running game has committed to its store file, read beside it
// (the store keeps a write-ahead log, so a reader never waits for the game).
std::string Committed(const fs::path& store, const char* key) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &query, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(query) == SQLITE_ROW) {
        if (const auto* text = sqlite3_column_text(query, 0)) value = reinterpret_cast<const char*>(text);
      }
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return value;
}

// Runs `command` through the shell; its exit status.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    display = server->name();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
  }
  void TearDown() override {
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
  // xdotool on the test's display.
  int Xdotool(const std::string& arguments) const {
    return Shell("DISPLAY=" + display + " timeout 180 xdotool " + arguments + " >/dev/null 2>&1");  // never waits forever
  }

  fs::path folder;
  std::unique_ptr<testing::VirtualDisplay> server;
  std::string display;
};

TEST_F(HotkeysInAWindow, KeysPlayTheGameAndAHeldKeyIsOnePress) {
  Console("set FirstlangsChecks 2\nset GroundLevel 2\nset PurchaseSkilltime 1\nreload\nframes 2\n");
  const pid_t game = fork();
  ASSERT_NE(game, -1);
  if (game == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // Under the sanitizers, the X server's GL driver, loaded and unloaded by SDL,
    // leaves allocations that no suppression can name; the window's memory
    // errors are still caught, and the game's own leaks by every console test.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0").c_str(), 1);
    const std::string store = (folder / "store.db").string();
    execl(CAVETAP_BINARY, CAVETAP_BINARY, "--store", store.c_str(), "--cloud", (folder / "cloud").c_str(), "--window",
          "540x960", nullptr);
    _exit(127);
  }
  ASSERT_EQ(Xdotool("search --sync --onlyvisible --name cavetap"), 0) << "no window";
  const auto found = testing::RunCommand("DISPLAY=" + display + " xdotool search --onlyvisible --name cavetap");
  const std::string window = found.output.substr(0, found.output.find('\n'));
  ASSERT_FALSE(window.empty());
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
  const fs::path store = folder / "store.db";
  for (int i = 0; i < 3600 && Committed(store, "stagemode") != "1"; ++i) {  // up to 3 minutes on a loaded machine
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(Committed(store, "stagemode"), "1") << "the game never took the keys";
  kill(game, SIGTERM);  // the game quits as it does when its window closes
  int status = 0;
  for (int i = 0; i < 2400 && waitpid(game, &status, WNOHANG) == 0; ++i) {  // up to two minutes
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
