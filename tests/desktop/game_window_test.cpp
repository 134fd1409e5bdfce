// The game in a real window under Xvfb, driven by real mouse events through
// xdotool: choose English on the first start, page through the intro, close
// the window; the saved game then holds the language and the first-start
// flags. The test starts its own Xvfb on a free display and skips (saying
// why) only where Xvfb or xdotool is not installed.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/virtual_display.h"
#include "test_support.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Generous bounds for a loaded machine; the test waits for what it needs, never a fixed time.
constexpr auto kPatience = std::chrono::seconds(180);
constexpr auto kPoll = std::chrono::milliseconds(50);

bool Installed(const char* program) {
  return testing::RunCommand(std::string("command -v ") + program + " >/dev/null").status == 0;
}

pid_t Spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment, const fs::path& log) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    const int none = ::open("/dev/null", O_RDONLY);
    ::dup2(none, 0);
    for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

int Finish(pid_t pid) {
  int status = 0;
  const auto until = Clock::now() + kPatience;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(kPoll);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

template <typename Condition>
bool WaitFor(Condition condition) {
  const auto until = Clock::now() + kPatience;
  while (!condition()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

// An integer the running game has saved, read without disturbing it.
std::optional<long long> Saved(const fs::path& store, const char* key) {
  sqlite3* db = nullptr;
  std::optional<long long> value;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?", -1, &row, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(row, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(row) == SQLITE_ROW) value = sqlite3_column_int64(row, 0);
      sqlite3_finalize(row);
    }
  }
  sqlite3_close(db);
  return value;
}

// Under the sanitizers, the X server's GL driver, loaded and unloaded by SDL,
// leaves allocations that no suppression can name; the window's memory errors
// are still caught, and the game's own leaks by every console test.
std::string WithoutLeakCheck() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return "ASAN_OPTIONS=" + std::string(options != nullptr ? options : "") + ":detect_leaks=0";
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
    if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup.sh installs both)";
    folder_ = fs::temp_directory_path() / ("cavetap_window_test_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    server_ = std::make_unique<testing::VirtualDisplay>();
    display_ = server_->name();
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
  }
  void TearDown() override {
    if (game_ > 0) {
      ::kill(game_, SIGKILL);
      ::waitpid(game_, nullptr, 0);
    }
    server_.reset();
    if (!folder_.empty()) fs::remove_all(folder_);
  }
  testing::ProgramRun Xdotool(const std::string& arguments) {
    return testing::RunCommand("DISPLAY=" + display_ + " timeout 180 xdotool " + arguments);  // never waits forever
  }
  void Click(const std::string& window, std::pair<int, int> at) {
    Xdotool("mousemove --window " + window + " " + std::to_string(at.first) + " " + std::to_string(at.second) +
            " click 1");
  }

  fs::path folder_;
  std::string display_;
  std::unique_ptr<testing::VirtualDisplay> server_;
  pid_t game_ = -1;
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
  game_ = Spawn({CAVETAP_BINARY, "--store", store.string(), "--cloud", (folder_ / "cloud").string(), "--window",
                 "540x960"},
                {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software", WithoutLeakCheck()},
                folder_ / "game.log");
  std::string window;
  ASSERT_TRUE(WaitFor([&] {
    const auto found = Xdotool("search --name '^cavetap$'");
    window = found.output.substr(0, found.output.find('\n'));
    return found.status == 0 && !window.empty();
  })) << "no window called cavetap";
  // It carries the game's icon for the title bar and the task switcher, and the class the menu entry names.
  if (Installed("xprop")) {
    EXPECT_TRUE(WaitFor([&] {
      const auto icon = testing::RunCommand("DISPLAY=" + display_ + " xprop -id " + window + " -len 8 _NET_WM_ICON");
      return icon.output.find("Icon (256 x 256)") != std::string::npos;
    })) << "the window has no icon";
    const auto named = testing::RunCommand("DISPLAY=" + display_ + " xprop -id " + window + " WM_CLASS");
    EXPECT_EQ(named.output, "WM_CLASS(STRING) = \"cavetap\", \"cavetap\"\n");
  }

  // English: the game saves the choice and reloads. A click may come before
  // the window takes clicks, so it is repeated until the choice is saved; one
  // too many may already page the intro, so any state past the choice will do.
  ASSERT_TRUE(WaitFor([&] {
    Click(window, *english);
    const auto state = Saved(store, "firstlangscheck");
    return state == 3 || state == 2;
  }));
  // The intro comes, and is paged through to its end.
  ASSERT_TRUE(WaitFor([&] {
    Click(window, *next);
    return Saved(store, "firstlangscheck") == 2;
  }));

  // Closing: without a window manager under Xvfb, the quit a close button sends is SIGTERM's.
  ::kill(game_, SIGTERM);
  EXPECT_EQ(Finish(game_), 0) << [&] {
    std::ifstream in(folder_ / "game.log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  game_ = -1;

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
    std::vector<std::string> command{CAVETAP_BINARY, "--store", store.string(), "--cloud", (folder_ / "cloud").string(),
                                     "--window", "540x960"};
    command.insert(command.end(), extra.begin(), extra.end());
    const fs::path log = folder_ / ("renderer" + std::to_string(extra.size()) + extra.back() + ".log");
    game_ = Spawn(command, {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", WithoutLeakCheck()}, log);
    std::string line;
    EXPECT_TRUE(WaitFor([&] { return !(line = RendererLine(log)).empty(); })) << "the log never says the renderer";
    ::kill(game_, SIGTERM);
    const int status = Finish(game_);
    game_ = -1;
    std::ifstream in(log);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

// The display goes away under a running game (with a SIGTERM on its heels,
// as when a session ends): the game ends by itself, its progress in the store,
// and lets the next game have the store.
TEST_F(GameWindow, EndsByItselfWithItsProgressWhenTheDisplayGoesAway) {
  const auto english = ButtonAt("frames 2\\n", "LocalManage.LanguageEn");
  ASSERT_TRUE(english);
  for (const bool terminated : {false, true}) {
    SCOPED_TRACE(terminated ? "display gone, then SIGTERM" : "display gone");
    if (!server_) server_ = std::make_unique<testing::VirtualDisplay>();
    display_ = server_->name();
    ASSERT_FALSE(display_.empty()) << "Xvfb did not start";
    const fs::path store = folder_ / (terminated ? "terminated.db" : "gone.db");
    const fs::path log = folder_ / (terminated ? "terminated.log" : "gone.log");
    game_ = Spawn({CAVETAP_BINARY, "--store", store.string(), "--cloud", (folder_ / "cloud").string(), "--window",
                   "540x960"},
                  {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software", WithoutLeakCheck()}, log);
    std::string window;
    ASSERT_TRUE(WaitFor([&] {
      const auto found = Xdotool("search --name '^cavetap$'");
      window = found.output.substr(0, found.output.find('\n'));
      return found.status == 0 && !window.empty();
    }));
    ASSERT_TRUE(WaitFor([&] {
      Click(window, *english);
      const auto state = Saved(store, "firstlangscheck");
      return state == 3 || state == 2;
    }));

    server_.reset();  // the X server stops under the game
    if (terminated) ::kill(game_, SIGTERM);
    const int status = Finish(game_);
    game_ = -1;
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
