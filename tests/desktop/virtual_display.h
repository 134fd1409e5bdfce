// What the tests of the real window share: an X server of the test's own
// (Xvfb) with xdotool on it, the game's program in a window there, and a look
// at what the running game has committed. Xvfb picks a free display number
// itself and reports it, so tests running side by side never meet on one
// display. Every wait polls for what it needs within a generous bound, never
// a fixed time, so a loaded machine is slower but not wrong.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "test_support.h"

namespace cavetap::testing {

// Generous bounds for a loaded machine (the sanitizer build quits many times slower).
inline constexpr auto kWindowPatience = std::chrono::seconds(180);
inline constexpr auto kWindowPoll = std::chrono::milliseconds(50);

// Polls `condition` until it holds; false when it still does not after kWindowPatience.
template <typename Condition>
bool WaitFor(Condition condition) {
  const auto until = std::chrono::steady_clock::now() + kWindowPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(kWindowPoll);
  }
  return true;
}

// A value the running game has committed to its store file, read beside it
// (the store keeps a write-ahead log, so a reader never waits for the game);
// nothing when the key is not there or the store cannot be read.
inline std::optional<std::string> Committed(const std::filesystem::path& store, const char* key) {
  sqlite3* db = nullptr;
  std::optional<std::string> value;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &query, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(query, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(query) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(query, 0);
        value = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      }
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return value;
}

class VirtualDisplay {
 public:
  // Whether Xvfb and xdotool are installed (scripts/setup.sh installs them).
  static bool Available() { return std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") == 0; }

  // Two servers starting at the same instant can both try one display number,
  // and the one that loses the race ends saying the server is already running:
  // it is started again, a few times, before the display counts as missing.
  VirtualDisplay() {
    constexpr int kStarts = 8;
    for (int start = 0; start < kStarts && name_.empty(); ++start) Start();
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }

  // ":N", or empty when the server did not start.
  const std::string& name() const { return name_; }

  // A program run on this display; xdotool is bounded so that it never waits forever.
  ProgramRun Run(const std::string& command) const { return RunCommand("DISPLAY=" + name_ + " " + command); }
  ProgramRun Xdotool(const std::string& arguments) const { return Run("timeout 180 xdotool " + arguments); }

  // The first shown window whose title is `title`, once there is one; empty when none comes.
  std::string WaitForWindow(const std::string& title) const {
    std::string window;
    WaitFor([&] {
      const auto found = Xdotool("search --onlyvisible --name '^" + title + "$'");
      window = found.output.substr(0, found.output.find('\n'));
      return found.status == 0 && !window.empty();
    });
    return window;
  }
  // A left click at `at`, from the window's top left.
  void Click(const std::string& window, std::pair<int, int> at) const {
    Xdotool("mousemove --window " + window + " " + std::to_string(at.first) + " " + std::to_string(at.second) +
            " click 1");
  }

 private:
  // One start of Xvfb; name_ is set once it takes clients, and a server that
  // ended instead is reaped.
  void Start() {
    int report[2];
    if (pipe(report) != 0) return;
    server_ = fork();
    if (server_ == 0) {
      close(report[0]);
      const std::string fd = std::to_string(report[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "720x1280x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(report[1]);
    // Xvfb writes the display's number and a newline once it takes clients.
    std::string number;
    char c = 0;
    while (server_ > 0 && read(report[0], &c, 1) == 1 && c != '\n') number += c;
    close(report[0]);
    if (!number.empty()) {
      name_ = ":" + number;
    } else if (server_ > 0) {
      waitpid(server_, nullptr, 0);
      server_ = -1;
    }
  }

  pid_t server_ = -1;
  std::string name_;
};

// The game's own program in a window on a virtual display, its output kept in
// a log file. It is killed if the test ends while it still runs.
class WindowedGame {
 public:
  // Runs CAVETAP_BINARY with `arguments` on `display`, with SDL's dummy audio
  // and the `environment` ("NAME=VALUE") added.
  WindowedGame(const VirtualDisplay& display, const std::vector<std::string>& arguments, std::filesystem::path log,
               std::vector<std::string> environment = {})
      : log_(std::move(log)) {
    environment.insert(environment.begin(), {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy", WithoutLeakCheck()});
    pid_ = ::fork();
    if (pid_ == 0) {
      const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(out, 2);
      const int none = ::open("/dev/null", O_RDONLY);
      ::dup2(none, 0);
      for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
      std::vector<char*> argv{const_cast<char*>(CAVETAP_BINARY)};
      for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;
  ~WindowedGame() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

  pid_t pid() const { return pid_; }
  // Sends `signal` (none: only waits) and waits for the game to end: its exit
  // status, or -1 when it was killed or had to be killed after kWindowPatience.
  int Stop(int signal = SIGTERM) {
    if (pid_ <= 0) return -1;
    if (signal != 0) ::kill(pid_, signal);
    int status = 0;
    if (!WaitFor([&] { return ::waitpid(pid_, &status, WNOHANG) != 0; })) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      status = -1;
    }
    pid_ = -1;
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // What it has written so far.
  std::string Log() const {
    std::ifstream in(log_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  // Under the sanitizers, the X server's GL driver, loaded and unloaded by SDL,
  // leaves allocations that no suppression can name; the window's memory
  // errors are still caught, and the game's own leaks by every console test.
  static std::string WithoutLeakCheck() {
    const char* options = std::getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS=" + std::string(options != nullptr ? options : "") + ":detect_leaks=0";
  }

  std::filesystem::path log_;
  pid_t pid_ = -1;
};

}  // namespace cavetap::testing
