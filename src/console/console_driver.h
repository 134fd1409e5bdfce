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
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera.h"
#include "engine/device_clock.h"
#include "engine/engine.h"

namespace cavetap {

class KeptViews;
class StoreLock;

struct ConsoleOptions {
  std::optional<std::filesystem::path> store;  // empty: an in-memory store
  std::uint32_t seed = 1;
  std::optional<Ticks> clock;  // the device's time at launch; empty: now
  ScreenSize screen{};
  std::optional<std::filesystem::path> cloud;  // a folder slot; empty: the scripted cloud of the console
  bool audio = false;  // play the sounds on the desktop's sound device (else silence)
  // The most frames the whole run may play; a command that would play past it
  // is refused. Empty: only each command's own limit (30 days of play).
  std::optional<std::uint64_t> mostFrames;
  // Whether each build of the scene makes sure it left nothing unset; a
  // program that makes thousands of games from one data checks the first only.
  bool checkWiring = true;
  // The lock of `store`, when the caller took it first; else the driver takes it.
  std::shared_ptr<StoreLock> storeLock;
  // Nothing will show the game: no screenshot, button or press (see EngineOptions::unseen).
  bool unseen = false;
  // Where the game's view goes when the game ends, and where its view comes
  // from if one of its screen size is there: the games of a program that makes
  // many from one data draw from the pictures and texts the first ones made.
  // Empty: the view is the game's own.
  std::shared_ptr<KeptViews> keptViews;
  // Where the mark is kept that the layout passed its checks against the
  // game's data on this program (see LayoutMark): the view checks the layout
  // only when no such mark is there. Empty: it checks each new scene.
  std::filesystem::path layoutMarks;

  // Reads "--store PATH", "--seed N", "--clock YYYY-MM-DDTHH:MM:SS", "--screen WxH", "--cloud FOLDER", "--audio".
  static std::optional<ConsoleOptions> Parse(const std::vector<std::string>& arguments, std::string& error);
};

struct GameData;
class ConsoleView;
class FolderCloudSaves;
class ScriptedCloudSaves;
class SdlAudio;
class SimulatedAdService;

class ConsoleDriver {
 public:
  // `data` must outlive the driver: every load of the scene reads it.
  ConsoleDriver(const ConsoleOptions& options, const GameData& data);
  ~ConsoleDriver();

  // Reads the layout and lays out the scene with it; the first problem, or nothing.
  std::optional<std::string> CheckLayout();

  // Runs one line; false if it was a bad command.
  bool Execute(std::string_view line, std::ostream& out);
  // Runs every line of `in`; the exit status: 1 if any command failed, else 0.
  int Run(std::istream& in, std::ostream& out);

  Engine& engine() { return engine_; }

  // The command table as the README shows it: a Markdown table, one row a command.
  static std::string HelpTable();

 private:
  using Args = std::vector<std::string_view>;
  // One command as its handler sees it: the words after its name, the whole
  // line (for values that keep their spacing), where its answer goes, and its
  // usage line for refusals ("usage: tap X Y").
  struct Call {
    const Args& args;
    std::string_view line;
    std::ostream& out;
    const std::string& usage;
  };
  using Handler = void (ConsoleDriver::*)(const Call&);
  // A row of the command table. A group ("ad", "cloud") holds commands named
  // by their second word; its own handler, if any, runs before any of them.
  struct Command {
    std::string_view name;
    std::string_view arguments;  // as the usage line shows them: "X Y", "TARGET.OPERATION [ARGUMENT]"
    std::size_t fewest = 0;      // how many arguments it takes
    std::size_t most = 0;
    std::string_view effect;     // what it does or prints, for the help
    Handler run = nullptr;
    std::span<const Command> group{};
  };
  static const std::vector<Command>& Commands();
  static std::string Spelled(std::string_view group, const Command& command);
  static std::string Usage(const Command& command);
  static std::string Usage(std::string_view group, std::span<const Command> commands);
  void Dispatch(std::string_view name, const Args& args, std::string_view line, std::ostream& out);

  void RunFrames(std::uint64_t count);
  // Refuses a command that would play `frames` frames with the game not running
  // or past the run's most frames.
  void Playable(std::uint64_t frames);
  Scene& LiveScene();
  const Inspector::Member& Member(std::string_view path);
  template <typename T>
  T& MemberAs(std::string_view path, const char* what);
  // Waits until the services' threads have delivered every answer queued so far.
  void Settle();
  ScriptedCloudSaves& ScriptedCloud();

  // Play: frames and input.
  void Frames(const Call& call);
  void Wait(const Call& call);
  void Tap(const Call& call);
  void Swipe(const Call& call);
  void Back(const Call& call);
  // Components and the store.
  void CallOperation(const Call& call);
  void GetProperty(const Call& call);
  void SetProperty(const Call& call);
  void GetKey(const Call& call);
  void PutKey(const Call& call);
  void GetField(const Call& call);
  void SetField(const Call& call);
  void Dump(const Call& call);
  // Widgets, sound and the screen.
  void Text(const Call& call);
  void Shown(const Call& call);
  void Colour(const Call& call);
  void Group(const Call& call);
  void Enabled(const Call& call);
  void Anim(const Call& call);
  void SliderValue(const Call& call);
  void Playing(const Call& call);
  void Mixer(const Call& call);
  void Volume(const Call& call);
  void Viewport(const Call& call);
  void Scale(const Call& call);
  void Sounds(const Call& call);
  void Listen(const Call& call);
  void LogLines(const Call& call);
  void Count(const Call& call);
  // The device and the application.
  void Clock(const Call& call);
  void Quit(const Call& call);
  void Start(const Call& call);
  void Away(const Call& call);
  void Restart(const Call& call);
  void Reload(const Call& call);
  // The outside services.
  void AdLoad(const Call& call);
  void AdWatch(const Call& call);
  void AdClose(const Call& call);
  void AdState(const Call& call);
  void AdBanner(const Call& call);
  void Purchase(const Call& call);
  void CloudReady(const Call& call);
  void CloudSignIn(const Call& call);
  void CloudSignedIn(const Call& call);
  void CloudFail(const Call& call);
  void CloudGet(const Call& call);
  void CloudPut(const Call& call);
  // The picture.
  ConsoleView& View();
  void Screenshot(const Call& call);
  void Buttons(const Call& call);
  void Press(const Call& call);
  void Drag(const Call& call);
  void WheelAt(const Call& call);

  SimulatedAdService* ads_ = nullptr;     // owned by the engine
  ScriptedCloudSaves* cloud_ = nullptr;   // owned by the engine; none with a folder slot
  FolderCloudSaves* folder_ = nullptr;    // owned by the engine; the folder slot, if any
  SdlAudio* audio_ = nullptr;             // owned by the engine; none without --audio or a device
  std::optional<std::uint64_t> mostFrames_;
  std::uint64_t framesPlayed_ = 0;
  Engine engine_;
  std::shared_ptr<KeptViews> keptViews_;
  std::filesystem::path layoutMarks_;
  std::uint64_t dataDigest_ = 0;
  std::unique_ptr<ConsoleView> view_;  // made (or taken from keptViews_) by the first command that needs the picture
};

// Text shown on one line: newline as "\n" and backslash as "\\".
std::string EscapeLine(std::string_view text);

}  // namespace cavetap
