// ConsoleDriver: a text interface to the real game scene on simulated time,
// for end-to-end tests, bots and debugging. One command per line; queries
// print exactly one line (`log` and `dump` print a block closed by "end"),
// actions print nothing, and a bad command prints "error: ..." and changes
// nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera.h"
#include "engine/device_clock.h"
#include "engine/engine.h"

namespace cavetap {

struct ConsoleOptions {
  std::optional<std::filesystem::path> store;  // empty: an in-memory store
  std::uint32_t seed = 1;
  std::optional<Ticks> clock;  // the device's time at launch; empty: now
  ScreenSize screen{};
  std::optional<std::filesystem::path> cloud;  // a folder slot; empty: the scripted cloud of the console

  // Reads "--store PATH", "--seed N", "--clock YYYY-MM-DDTHH:MM:SS", "--screen WxH", "--cloud FOLDER".
  static std::optional<ConsoleOptions> Parse(const std::vector<std::string>& arguments, std::string& error);
};

struct GameData;
class ScriptedCloudSaves;
class SimulatedAdService;

class ConsoleDriver {
 public:
  // `data` must outlive the driver: every load of the scene reads it.
  ConsoleDriver(const ConsoleOptions& options, const GameData& data);

  // Runs one line; false if it was a bad command.
  bool Execute(std::string_view line, std::ostream& out);
  // Runs every line of `in`; the exit status: 1 if any command failed, else 0.
  int Run(std::istream& in, std::ostream& out);

  Engine& engine() { return engine_; }

 private:
  struct Failure {
    std::string message;
  };
  using Args = std::vector<std::string_view>;

  void Dispatch(std::string_view command, const Args& args, std::string_view rest, std::ostream& out);
  void RunFrames(std::uint64_t count);
  Scene& LiveScene();
  const Inspector::Member& Member(std::string_view path);
  template <typename T>
  T& MemberAs(std::string_view path, const char* what);

  // Waits until the services' threads have delivered every answer queued so far.
  void Settle();
  ScriptedCloudSaves& ScriptedCloud();

  SimulatedAdService* ads_ = nullptr;     // owned by the engine
  ScriptedCloudSaves* cloud_ = nullptr;   // owned by the engine; none with a folder slot
  Engine engine_;
};

// Text shown on one line: newline as "\n" and backslash as "\\".
std::string EscapeLine(std::string_view text);

}  // namespace cavetap
