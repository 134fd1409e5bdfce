// Helpers shared by the tests: an engine on an in-memory store and a
// simulated clock, with a scene made up by the test.
#pragma once

#include <functional>
#include <memory>

#include "engine/device_clock.h"
#include "engine/engine.h"
#include "sim/simulated_services.h"

namespace cavetap::testing {

// 2026-03-01 12:00:00 UTC.
inline constexpr Ticks kSomeMoment = kUnixEpochTicks + Ticks{1'772'366'400} * kTicksPerSecond;

inline std::unique_ptr<Engine> MakeEngine(std::function<void(Scene&)> build, EngineOptions options = {},
                                          Ticks clock = kSomeMoment) {
  auto engine = std::make_unique<Engine>(SimulatedServices(), DeviceClock::Simulated(clock), options);
  engine->AddScene(std::move(build));
  return engine;
}

}  // namespace cavetap::testing

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "console/console_driver.h"
#include "scene/game_data.h"

namespace cavetap::testing {

// The game's own data, read once for all the tests of a run.
inline const GameData& Data() {
  static const GameData data = [] {
    std::string error;
    auto loaded = GameData::Load(GameData::DefaultFolder(), error);
    if (!loaded) {
      ADD_FAILURE() << "the game's data cannot be read: " << error;
      std::abort();
    }
    return std::move(*loaded);
  }();
  return data;
}

// A console game on an in-memory store, with the device clock at a fixed local time.
inline ConsoleOptions GameAt(std::string_view localTime) {
  ConsoleOptions options;
  options.clock = ParseLocalIso(localTime);
  return options;
}

// Runs each line of `script`; returns everything printed, with a failed
// command showing as its "error: ..." line.
inline std::string Script(ConsoleDriver& game, std::string_view script) {
  std::ostringstream out;
  std::size_t at = 0;
  while (at <= script.size()) {
    const std::size_t end = std::min(script.find('\n', at), script.size());
    game.Execute(script.substr(at, end - at), out);
    at = end + 1;
  }
  return out.str();
}

// The one line a query prints, without its newline.
inline std::string Ask(ConsoleDriver& game, std::string_view query) {
  std::string answer = Script(game, query);
  if (!answer.empty() && answer.back() == '\n') answer.pop_back();
  return answer;
}

// A query's answer as a number.
inline std::int64_t Number(ConsoleDriver& game, std::string_view query) { return std::stoll(Ask(game, query)); }

// What most console fixtures start from: a game past its first start (the
// language chosen, the intro seen) with its first cave open.
inline constexpr std::string_view kFirstCaveOpen = "set FirstlangsChecks 2\nset GroundLevel 1\nreload\n";

// A fixture with one console game at a local time (noon on 2026-03-01 unless
// the fixture names another), which runs `setup`, a console script, before
// each test: typically kFirstCaveOpen and "sounds" and "log", so that a test
// hears and reads only what it does itself.
class ConsoleGameTest : public ::testing::Test {
 protected:
  explicit ConsoleGameTest(std::string setup, std::string_view localTime = "2026-03-01T12:00:00")
      : game{GameAt(localTime), Data()}, setup_(std::move(setup)) {}
  void SetUp() override { Script(game, setup_); }

  ConsoleDriver game;

 private:
  std::string setup_;
};

// A shell command's exit status and everything it printed.
struct ProgramRun {
  int status;
  std::string output;
};

inline ProgramRun RunCommand(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  std::string output;
  char buffer[4096];
  while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Reads one number a child process reported through a pipe; false at the pipe's end.
inline bool ReadProgress(int pipe, std::int32_t& n) {
  char* at = reinterpret_cast<char*>(&n);
  std::size_t got = 0;
  while (got < sizeof n) {
    const ssize_t read = ::read(pipe, at + got, sizeof n - got);
    if (read <= 0) return false;
    got += static_cast<std::size_t>(read);
  }
  return true;
}

// A child process that works until it is killed, reporting each step it
// completes as one number through a pipe, for the tests that kill a game at
// varied moments.
struct ReportingChild {
  pid_t pid = -1;
  int progress = -1;  // the pipe's read end
};

// Forks a child that runs `work(pipe's write end)`, which must never return.
template <typename Work>
ReportingChild StartReporting(Work work) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    work(ends[1]);
    ::_exit(127);
  }
  ::close(ends[1]);
  if (pid == -1) {
    ::close(ends[0]);
    return {};
  }
  return {pid, ends[0]};
}

// Kills the child, then reads what it reported just before, keeping the last
// number in `last`. Fails if the child had stopped by itself.
inline ::testing::AssertionResult KillAndDrain(ReportingChild& child, std::int32_t& last) {
  ::kill(child.pid, SIGKILL);
  int status = 0;
  const bool reaped = ::waitpid(child.pid, &status, 0) == child.pid;
  std::int32_t n = 0;
  while (ReadProgress(child.progress, n)) last = n;
  ::close(child.progress);
  child = {};
  if (!reaped) return ::testing::AssertionFailure() << "the child could not be waited for";
  if (!WIFSIGNALED(status)) {
    return ::testing::AssertionFailure() << "the game stopped by itself with status " << WEXITSTATUS(status);
  }
  return ::testing::AssertionSuccess();
}

// Sets TZ for the life of the object, then puts it back.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (saved_.empty()) unsetenv("TZ");
    else setenv("TZ", saved_.c_str(), 1);
    tzset();
  }

 private:
  std::string saved_;
};

}  // namespace cavetap::testing
