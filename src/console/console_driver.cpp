/*
 * Drives a whole game from lines of text: a line is split into words, its first word is looked up
 * in a static command table, and the handler found there acts on the engine and writes an answer.
 * The constructor builds the engine with simulated services and keeps borrowed pointers to them,
 * so commands can play the part of the ad service, the cloud or the sound device. Handlers reach
 * the scene through inspector paths such as TARGET.FIELD, or the drawn picture through a view
 * opened on first use. Commands that play frames must ask Playable for the frames before they
 * touch input and then spend them through RunFrames. Errors are thrown with Fail and turned into a
 * single "error:" answer by Execute, which also waits for the services before printing.
 */
#include "console/console_driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <thread>

#include "audio/synth_math.h"
#include "console/console_view.h"
#include "desktop/folder_cloud_saves.h"
#include "desktop/sdl_audio.h"
#include "desktop/sqlite_store.h"
#include "engine/audio_source.h"
#include "engine/decimal.h"
#include "engine/failure.h"
#include "engine/game_object.h"
#include "engine/utf8.h"
#include "engine/words.h"
#include "scene/game_data.h"
#include "scene/game_scene.h"
#include "sim/scripted_cloud_saves.h"
#include "sim/service_stand_ins.h"
#include "sim/simulated_ad_service.h"
#include "toolkit/animator.h"
#include "toolkit/button.h"
#include "toolkit/canvas_group.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/slider.h"

namespace cavetap {
namespace {

// The longest stretch one command may run, so that a typo cannot hang a script.
constexpr double kMostSecondsPerCommand = 30.0 * 24 * 3600;
// A drag moves the pointer over this many frames (a sixth of a second); one turn of the wheel is at most this many notches.
constexpr int kDragFrames = 10;
constexpr int kMostWheelNotches = 100;

// What follows the first `words` words of the line, with its own spacing kept.
std::string_view RestAfter(std::string_view line, std::size_t words) {
  // Skips words the way they were typed, not as SplitWords returned them, so that a value keeps
  // its inner and leading spaces. For "set P  7" with two words skipped, `at` stops at index 5,
  // steps over one space to 6, and the value is " 7" with the second space kept.
  std::size_t at = 0;
  for (std::size_t i = 0; i < words; ++i) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
  }
  if (at < line.size()) ++at;  // the one separator before the value
  // A line that ends with its last word gives an empty value: starting exactly at the end is
  // allowed and yields an empty view.
  return line.substr(std::min(at, line.size()));
}

// Fail leaves by throwing, which is why the value can be read right after the test; the other
// parsing helpers and the handlers rely on the same thing.
float Coordinate(std::string_view text) {
  const auto value = ParseFloat(text);
  if (!value) Fail("not a screen position: " + Excerpt(text));
  return *value;
}

// The limit is on the magnitude, so a negative number passes here. Commands that cannot go
// backwards in time refuse it themselves, with a message of their own. 2592000 is accepted and
// 2592001 is not.
double Seconds(std::string_view text) {
  const auto value = ParseDouble(text);
  if (!value || std::fabs(*value) > kMostSecondsPerCommand) {
    Fail("not a number of seconds (at most 30 days): " + Excerpt(text));
  }
  return *value;
}

// The variant holds pointers to the component's own fields, so this reads the value as it is at
// the moment of the call. Text is escaped because an answer must stay on one line.
std::string FormatPlain(const Inspector::Plain& plain) {
  return std::visit(
      [](auto* value) -> std::string {
        using T = std::remove_pointer_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) return *value ? "true" : "false";
        else if constexpr (std::is_same_v<T, float>) return FormatFloat(*value);
        else if constexpr (std::is_same_v<T, std::string>) return EscapeLine(*value);
        else return std::to_string(*value);
      },
      plain);
}

// Text is checked in full before the assignment, so a refused value leaves the field as it was.
// The field's own type decides which spelling is accepted.
void WritePlain(const Inspector::Plain& plain, std::string_view text) {
  std::visit(
      [&](auto* value) {
        using T = std::remove_pointer_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
          // Just the two exact words are taken; without this test anything but "true" would
          // quietly become false.
          if (text != "true" && text != "false") Fail("expected true or false, got " + Excerpt(text));
          *value = text == "true";
        } else if constexpr (std::is_same_v<T, float>) {
          const auto parsed = ParseFloat(text);
          if (!parsed) Fail("expected a decimal number, got " + Excerpt(text));
          *value = *parsed;
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
          const auto parsed = ParseInt32(text);
          if (!parsed) Fail("expected a 32-bit whole number, got " + Excerpt(text));
          *value = *parsed;
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          // Parsed at the field's own width, so a number too large for 32 bits still fits here,
          // while the branch above refuses it.
          const auto parsed = ParseInt64(text);
          if (!parsed) Fail("expected a 64-bit whole number, got " + Excerpt(text));
          *value = *parsed;
        } else {
          *value = std::string(text);
        }
      },
      plain);
}

// Gives the kind, a space and the value, such as "int 5", which keeps a stored text "5" distinct
// from the number 5.
std::string FormatStored(const StoredValue& value) {
  std::string text(KindName(value));
  text += ' ';
  if (const auto* number = std::get_if<std::int32_t>(&value)) text += std::to_string(*number);
  else if (const auto* real = std::get_if<float>(&value)) text += FormatFloat(*real);
  else text += EscapeLine(std::get<std::string>(value));
  return text;
}

std::string FormatColor(Color color) {
  return std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b) + "," +
         std::to_string(color.a);
}

// Null stands for three cases at once: the member is not an object, the object is not set, or it
// carries no such component. Callers give one message for them all, and must test the result
// before using it.
template <typename Widget>
const Widget* WidgetOn(const Inspector::Member& member) {
  const auto* object = std::get_if<GameObject*>(&member);
  return object && *object ? (*object)->Get<Widget>() : nullptr;
}

// "ok" or "fail", else the command's usage.
bool Succeeds(std::string_view answer, const std::string& usage) {
  if (answer != "ok" && answer != "fail") Fail(usage);
  return answer == "ok";
}

// With no store named the game lives in memory and ends with the driver; a lock given without a
// store is not looked at. A lock already held is moved into the store, so it is spent once this
// has run.
std::unique_ptr<KeyValueStore> OpenStore(const ConsoleOptions& options, Log& log) {
  if (!options.store) return std::make_unique<MemoryStore>();
  if (options.storeLock) return SqliteStore::Open(std::move(*options.storeLock), log);
  return SqliteStore::Open(*options.store, log);
}

}  // namespace

// Backslashes are doubled as well as newlines replaced, so the two cannot be confused: a real
// newline prints as one backslash and n, while a typed backslash followed by n prints with two
// backslashes.
std::string EscapeLine(std::string_view text) {
  std::string escaped;
  // The result is at least as long as the input, so this is a lower bound; escapes may still make
  // it grow.
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') escaped += "\\n";
    else if (c == '\\') escaped += "\\\\";
    else escaped += c;
  }
  return escaped;
}

// Walks the arguments once, taking the following argument as the value where a flag needs one,
// even if that value itself begins with dashes. A repeated flag overwrites the earlier one.
// `error` is set just when nothing is returned.
std::optional<ConsoleOptions> ConsoleOptions::Parse(const std::vector<std::string>& arguments, std::string& error) {
  ConsoleOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    if (flag == "--audio") {
      options.audio = true;
      continue;
    }
    // Names are checked against this list before a value is fetched, so a misspelt flag at the end
    // of the line is reported as unknown and not as lacking a value. A new option with a value
    // needs an entry here and a branch below.
    static constexpr std::string_view kTakesValue[] = {"--store", "--seed", "--clock", "--cloud", "--screen"};
    if (std::find(std::begin(kTakesValue), std::end(kTakesValue), flag) == std::end(kTakesValue)) {
      error = flag.starts_with("--") ? "unknown option " + flag : "unknown argument " + flag;
      return std::nullopt;
    }
    if (i + 1 >= arguments.size()) {
      error = flag + " needs a value";
      return std::nullopt;
    }
    const std::string& value = arguments[++i];
    if (flag == "--store") {
      options.store = value;
    } else if (flag == "--seed") {
      const auto seed = ParseInt64(value);
      // Read as 64 bits because the upper half of the unsigned 32-bit range does not fit a signed
      // 32-bit number. After this test the cast below loses nothing: 4294967295 passes and
      // 4294967296 is refused.
      if (!seed || *seed < 0 || *seed > UINT32_MAX) {
        error = "--seed takes a whole number from 0 to 4294967295";
        return std::nullopt;
      }
      options.seed = static_cast<std::uint32_t>(*seed);
    } else if (flag == "--clock") {
      options.clock = ParseLocalIso(value);
      if (!options.clock) {
        error = "--clock takes a local date-time such as 2026-12-22T18:30:00";
        return std::nullopt;
      }
    } else if (flag == "--cloud") {
      options.cloud = value;
    } else if (flag == "--screen") {
      const auto x = value.find('x');
      // For "1080x1920" the x is at index 4, so the width is read from "1080" and the height from
      // what follows. With no x both stay empty and the one test below refuses the value.
      const auto width = x == std::string::npos ? std::nullopt : ParseInt32(std::string_view(value).substr(0, x));
      const auto height = x == std::string::npos ? std::nullopt : ParseInt32(std::string_view(value).substr(x + 1));
      if (!width || !height || *width <= 0 || *height <= 0 || *width > 100000 || *height > 100000) {
        error = "--screen takes WIDTHxHEIGHT in pixels, such as 1080x1920";
        return std::nullopt;
      }
      options.screen = {*width, *height};
    } else {
      // Reached if a name is added to kTakesValue without a branch of its own; the option is then
      // refused instead of being swallowed with its value.
      error = "unknown option " + flag;
      return std::nullopt;
    }
  }
  return options;
}

// The service factories refer to `options` and to this driver, and store what they make in members
// for later commands. The device clock is a simulated one in both cases: without a given time it
// starts at the system's present time, so that clock, away and restart can still move it without
// touching the real one.
ConsoleDriver::ConsoleDriver(const ConsoleOptions& options, const GameData& data)
    : engine_(
          EngineServices{
              .store = [&](Log& log) { return OpenStore(options, log); },
              .ads =
                  [this](Log&) {
                    // The engine receives the ownership and the driver keeps a plain pointer, so
                    // `ads_` may be used just as long as the engine holds the service. The cloud,
                    // folder and sound pointers follow the same rule.
                    auto ads = std::make_unique<SimulatedAdService>();
                    ads_ = ads.get();
                    return ads;
                  },
              .cloud = [&](Log& log) -> std::unique_ptr<CloudSaves> {
                // A folder slot writes to the game's log; the scripted cloud is answered by commands.
                if (options.cloud) {
                  // A run has either a folder slot or a scripted cloud. The choice made here
                  // decides which of `folder_` and `cloud_` is set, and the rest of the driver
                  // tells the two apart by testing for null.
                  auto folder = std::make_unique<FolderCloudSaves>(*options.cloud, &log);
                  folder_ = folder.get();
                  return folder;
                }
                auto cloud = std::make_unique<ScriptedCloudSaves>();
                cloud_ = cloud.get();
                return cloud;
              },
              .audio = [&](Log& log) -> std::unique_ptr<AudioPlayback> {
                // No playback at all without --audio; `audio_` is then left alone, and Listen
                // tests it before use.
                if (!options.audio) return nullptr;
                auto audio = SdlAudio::Open(GameData::DefaultFolder() / "sound", log);
                audio_ = audio.get();
                return audio;
              }},
          options.clock ? DeviceClock::Simulated(*options.clock)
                        : DeviceClock::Simulated(DeviceClock::FollowingSystem().NowUtc()),
          EngineOptions{.seed = options.seed,
                        .screen = options.screen,
                        .products = data.services.products,
                        .unseen = options.unseen}) {
  mostFrames_ = options.mostFrames;
  keptViews_ = options.keptViews;
  layoutMarks_ = options.layoutMarks;
  dataDigest_ = data.digest;
  // The builder is kept by the engine and is needed again when the game starts anew or reloads, so
  // `data`, held by reference, must outlive the driver. The wiring flag is copied because the
  // options need not last that long.
  engine_.AddScene([&data, checkWiring = options.checkWiring](Scene& scene) {
    BuildGameScene(scene, data, checkWiring);
    AddServiceStandIns(scene);
  });
  // The scene must be added before the launch that builds it. Settling afterwards brings in the
  // answers to requests made while launching, so the first command finds a state that does not
  // depend on thread timing.
  engine_.Launch();
  Settle();
}

void ConsoleDriver::Settle() {
  // The ad service and the scripted cloud answer on threads of their own; a
  // command is over once their answers are in, so what it printed never
  // depends on how fast those threads ran.
  ads_->Flush();
  // The cloud factory sets one of these two pointers, hence the tests. The ad service needs none,
  // because its factory makes one whatever the options say.
  if (cloud_ != nullptr) cloud_->Flush();
  if (folder_ != nullptr) folder_->Flush();
}

// A failed command does not stop the run: the remaining lines are still carried out, and the
// failure shows in the exit status once the input ends.
int ConsoleDriver::Run(std::istream& in, std::ostream& out) {
  bool anyFailed = false;
  std::string line;
  while (std::getline(in, line)) {
    // Input with Windows line ends leaves a carriage return here. It would otherwise become part
    // of a value that a command takes from the rest of the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!Execute(line, out)) anyFailed = true;
    // Flushed after each line so that a program talking to the console through a pipe can read one
    // answer before it sends the next command.
    out.flush();
  }
  return anyFailed ? 1 : 0;
}

// Blank lines and lines whose first word begins with # succeed without output. For the rest, false
// means that the command threw and its answer was the error line.
bool ConsoleDriver::Execute(std::string_view line, std::ostream& out) {
  const auto words = SplitWords(line);
  if (words.empty() || words.front().starts_with('#')) return true;
  const Args args(words.begin() + 1, words.end());
  // The answer is collected first and printed at the end, so a command that fails halfway prints
  // its error alone and none of the lines it had already written.
  std::ostringstream answer;
  bool ok = true;
  try {
    Dispatch(words.front(), args, line, answer);
  } catch (const Failure& error) {
    // Drops the partial answer, not the effects: whatever the command changed in the game before
    // it failed stays changed.
    answer.str("");
    answer << "error: " << error.message << '\n';
    ok = false;
  }
  // Done after a failure too, since a command may have started a request before it threw. It comes
  // before the printing, so whoever reads the answer can count on the services being quiet.
  Settle();
  out << answer.str();
  return ok;
}

// Handlers that need the scripted cloud go through here instead of using `cloud_`, which is null
// when the saved game is in a folder.
ScriptedCloudSaves& ConsoleDriver::ScriptedCloud() {
  if (cloud_ == nullptr) Fail("the cloud is a folder slot here; its saved game is a file in that folder");
  return *cloud_;
}

// Also called with its result ignored, purely as a check that the game is running before a command
// does anything else.
Scene& ConsoleDriver::LiveScene() {
  if (!engine_.running()) Fail("the game is not running (use start)");
  return engine_.scene();
}

// The check for a running game comes first, so after quit the message is that the game is stopped,
// not that the path is unknown.
const Inspector::Member& ConsoleDriver::Member(std::string_view path) {
  const Inspector::Member* member = LiveScene().inspector().Find(path);
  if (member == nullptr) Fail("no such target or field: " + Excerpt(path));
  return *member;
}

// T must be exactly the type the inspector holds, since get_if makes no conversions. `what`
// completes the message "... is not ...", so it needs its article, as in "a template".
template <typename T>
T& ConsoleDriver::MemberAs(std::string_view path, const char* what) {
  const auto* member = std::get_if<T>(&Member(path));
  if (member == nullptr) Fail(Excerpt(path) + " is not " + what);
  // Lookup hands out members as const, but callers write through properties and invoke operations,
  // so the const is taken off in this one place.
  return const_cast<T&>(*member);
}

// Call this before any input is queued or the picture is touched. A command that is refused for
// lack of frames then leaves nothing behind to surprise the next one.
void ConsoleDriver::Playable(std::uint64_t frames) {
  LiveScene();
  if (!mostFrames_) return;
  // The subtraction is unsigned and must not go below zero. It holds because handlers ask here for
  // as many frames as they then run. With a limit of 100 and 95 played, 5 are left, so a tap runs
  // but a drag, which needs 11, is refused whole.
  const std::uint64_t left = *mostFrames_ - framesPlayed_;
  if (frames > left) {
    Fail("this run plays at most " + std::to_string(*mostFrames_) + " frames, and " + std::to_string(left) +
         " are left");
  }
}

// Stops early when a frame makes the game quit, so fewer than `count` frames may be played. The
// frame is counted before it runs, and the budget thus includes one that throws.
void ConsoleDriver::RunFrames(std::uint64_t count) {
  for (std::uint64_t i = 0; i < count && engine_.running(); ++i) {
    ++framesPlayed_;
    engine_.RunFrame();
    // A request a frame made to the folder is answered before the next frame, as
    // the scripted cloud answers at once: the run never depends on the worker's speed.
    if (folder_ != nullptr) folder_->Flush();
  }
}

// The single source for dispatch, usage messages and the help table. A row gives name, arguments
// as typed, fewest and most argument words, effect, handler and, for a group, its members. A new
// command needs a row here and a handler that can trust the word count.
const std::vector<ConsoleDriver::Command>& ConsoleDriver::Commands() {
  constexpr std::size_t kRest = SIZE_MAX;  // the last argument is the rest of the line
  // Static because the row for the group below holds a view of this array, which has to stay valid
  // after the function returns.
  static const Command ad[] = {
      {"load", "ok|fail", 1, 1, "the advertising service answers the pending video request", &ConsoleDriver::AdLoad},
      {"watch", "", 0, 0, "the shown video plays to the end (rewarded, then closed)", &ConsoleDriver::AdWatch},
      {"close", "", 0, 0, "the shown video is closed early", &ConsoleDriver::AdClose},
      {"state", "", 0, 0, "the rewarded video: `none`, `requested`, `loaded` or `showing`", &ConsoleDriver::AdState},
      {"banner", "", 0, 0, "the banner: `shown`, `hidden` or `none`", &ConsoleDriver::AdBanner},
  };
  // Commands under "cloud" are matched on the second word, and their word counts leave out both
  // "cloud" and the name of the member.
  static const Command cloud[] = {
      {"signin", "ok|fail", 1, 1, "answer the pending sign-in", &ConsoleDriver::CloudSignIn},
      {"signedin", "", 0, 0, "whether the player is signed in: `true` or `false`", &ConsoleDriver::CloudSignedIn},
      {"fail", "open|read|commit STATUS", 2, 2,
       "the next such request answers with the error STATUS (e.g. `ERROR_TIMEOUT`)", &ConsoleDriver::CloudFail},
      {"get", "", 0, 0, "the saved game's text, or `absent`", &ConsoleDriver::CloudGet},
      {"put", "TEXT", 1, kRest, "store TEXT as the saved game", &ConsoleDriver::CloudPut},
  };
  // Built on the first call and shared afterwards. The order of the rows is the order in which
  // HelpTable prints them. A group's own row has no effect text, and its handler, where there is
  // one, is a check made before the member runs.
  static const std::vector<Command> commands = {
      {"frames", "N", 1, 1, "run N frames (1/60 s each)", &ConsoleDriver::Frames},
      {"wait", "SECONDS", 1, 1, "run frames until SECONDS of play have passed", &ConsoleDriver::Wait},
      {"tap", "X Y", 2, 2, "one frame in which the pointer goes down and up at X,Y", &ConsoleDriver::Tap},
      {"swipe", "X1 Y1 X2 Y2", 4, 4, "a frame with the press at X1,Y1, then one with the release at X2,Y2",
       &ConsoleDriver::Swipe},
      {"drag", "X1 Y1 X2 Y2", 4, 4,
       "a player's drag in the picture: pressed at X1,Y1, moved to X2,Y2 over a few frames and released there "
       "(a drag on a list scrolls it and presses nothing)",
       &ConsoleDriver::Drag},
      {"wheel", "X Y NOTCHES", 3, 3, "one frame after the mouse wheel turned NOTCHES (up positive) over X,Y",
       &ConsoleDriver::WheelAt},
      {"back", "", 0, 0, "one frame in which the back key (Escape on the desktop) goes down", &ConsoleDriver::Back},
      {"press", "PATH", 1, 1,
       "a tap at the centre of the button (or slider) at PATH (from `buttons`), as a player's press; an error if it is hidden, "
       "covered, disabled or off screen",
       &ConsoleDriver::Press},
      {"buttons", "", 0, 0,
       "every button drawn, enabled and not covered, `PATH OPERATION X Y` (its centre, as for `tap`), then `end`",
       &ConsoleDriver::Buttons},
      {"screenshot", "FILE.png", 1, 1, "the current frame drawn by the software renderer at the `--screen` size",
       &ConsoleDriver::Screenshot},
      {"call", "TARGET.OPERATION [ARGUMENT]", 1, 2, "invoke a public operation as its control would",
       &ConsoleDriver::CallOperation},
      {"get", "PROPERTY", 1, 1, "a saved property of `DataController`", &ConsoleDriver::GetProperty},
      {"set", "PROPERTY VALUE", 2, kRest, "set a saved property of `DataController`", &ConsoleDriver::SetProperty},
      {"key", "KEY", 1, 1, "a raw stored value (`int 5`, `float 59.5`, `text ...`), or `absent`",
       &ConsoleDriver::GetKey},
      {"putkey", "KEY int|float|text VALUE", 2, kRest, "store a raw value", &ConsoleDriver::PutKey},
      {"field", "TARGET.FIELD", 1, 1, "a plain field of a component", &ConsoleDriver::GetField},
      {"setfield", "TARGET.FIELD VALUE", 2, kRest, "set a plain field of a component", &ConsoleDriver::SetField},
      {"text", "TARGET.LABEL", 1, 1, "a label's text (or the text of the label an object carries)",
       &ConsoleDriver::Text},
      {"shown", "TARGET.OBJECT", 1, 1, "whether an object is shown", &ConsoleDriver::Shown},
      {"color", "TARGET.WIDGET", 1, 1, "a widget's colour `R,G,B,A`", &ConsoleDriver::Colour},
      {"group", "TARGET.GROUP", 1, 1, "a canvas group as `ALPHA INTERACTABLE BLOCKS`", &ConsoleDriver::Group},
      {"enabled", "TARGET.BUTTON", 1, 1, "whether a button takes presses", &ConsoleDriver::Enabled},
      {"anim", "TARGET.OBJECT PARAMETER", 2, 2, "an animator's boolean", &ConsoleDriver::Anim},
      {"slider", "TARGET.SLIDER", 1, 1, "a slider's value", &ConsoleDriver::SliderValue},
      {"playing", "TARGET.SOUND", 1, 1, "whether an audio source is playing", &ConsoleDriver::Playing},
      {"mixer", "PARAMETER", 1, 1, "a mixer parameter (`musicvolume`, `fxvolume`), in decibels",
       &ConsoleDriver::Mixer},
      {"volume", "", 0, 0, "the global listener volume", &ConsoleDriver::Volume},
      {"viewport", "", 0, 0, "the game camera's `X Y W H`, fractions of the screen", &ConsoleDriver::Viewport},
      {"scale", "TARGET.OBJECT", 1, 1, "an object's local scale `X Y Z`", &ConsoleDriver::Scale},
      {"sounds", "", 0, 0, "the sounds played since the last `sounds`, or `-`", &ConsoleDriver::Sounds},
      {"listen", "SECONDS", 1, 1,
       "with `--audio`: wait (in real time) until the sound device has played SECONDS more; the sample frames "
       "it has played in all",
       &ConsoleDriver::Listen},
      {"log", "", 0, 0, "the log lines since the last `log` (`info: ...`, `warning: ...`), then `end`",
       &ConsoleDriver::LogLines},
      {"count", "TEMPLATE", 1, 1, "live objects placed from a template (or from the one a field `T.F` holds)",
       &ConsoleDriver::Count},
      {"clock", "YYYY-MM-DDTHH:MM:SS", 1, 1, "set the device's local date-time", &ConsoleDriver::Clock},
      {"quit", "", 0, 0, "quit the game", &ConsoleDriver::Quit},
      {"start", "", 0, 0, "launch the game again on the same store", &ConsoleDriver::Start},
      {"restart", "SECONDS", 1, 1, "quit, move the device clock SECONDS forward and start", &ConsoleDriver::Restart},
      {"away", "SECONDS", 1, 1, "move the device clock SECONDS forward", &ConsoleDriver::Away},
      {"reload", "", 0, 0, "reload the game scene at the end of the next frame, and run that frame",
       &ConsoleDriver::Reload},
      {"dump", "", 0, 0, "every stored key, sorted, `KEY TYPE VALUE`, then `end`", &ConsoleDriver::Dump},
      {"ad", "", 1, kRest, "", nullptr, ad},
      {"purchase", "PACK ok|fail", 2, 2,
       "the store reports a completed / failed purchase of `Red03`, `Red8`, `Red38` or `Red71`",
       &ConsoleDriver::Purchase},
      {"cloud", "", 1, kRest, "", &ConsoleDriver::CloudReady, cloud},
  };
  return commands;
}

// A command as it is typed: "tap X Y", "ad load ok|fail".
std::string ConsoleDriver::Spelled(std::string_view group, const Command& command) {
  std::string spelled = group.empty() ? std::string(command.name) : std::string(group) + " " + std::string(command.name);
  if (!command.arguments.empty()) spelled += " " + std::string(command.arguments);
  return spelled;
}

std::string ConsoleDriver::Usage(const Command& command) { return "usage: " + Spelled("", command); }

std::string ConsoleDriver::Usage(std::string_view group, std::span<const Command> commands) {
  std::string usage = "usage:";
  // Comparing addresses finds the first entry, which gets a space where later ones get a comma,
  // giving "usage: ad load ok|fail, ad watch, ad close" and so on.
  for (const Command& command : commands) usage += (&command == commands.data() ? " " : ", ") + Spelled(group, command);
  return usage;
}

// Writes a Markdown table from the same rows that Dispatch uses, so the help cannot list a command
// that does not exist. For a group just the members get rows, not the bare group name.
std::string ConsoleDriver::HelpTable() {
  std::string table = "| command | effect / output |\n|---|---|\n";
  const auto row = [&table](std::string_view group, const Command& command) {
    std::string spelled;
    // A bare bar would end the Markdown cell, so the one in "ok|fail" is written with a backslash
    // before it.
    for (const char c : Spelled(group, command)) spelled += c == '|' ? "\\|" : std::string(1, c);
    table += "| `" + spelled + "` | " + std::string(command.effect) + " |\n";
  };
  for (const Command& command : Commands()) {
    if (command.group.empty()) row("", command);
    for (const Command& member : command.group) row(command.name, member);
  }
  return table;
}

// Handlers index their arguments without checking, so the word count has to be verified here
// first. For a group the first argument is the member's name and the counts apply to the words
// after it.
void ConsoleDriver::Dispatch(std::string_view name, const Args& args, std::string_view line, std::ostream& out) {
  const auto& commands = Commands();
  // (std::find_if, not std::ranges::find: the web's C++ library, which builds the suite for node, lacks it.)
  const auto command = std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.name == name; });
  if (command == commands.end()) Fail("unknown command: " + Excerpt(name));
  if (command->group.empty()) {
    const std::string usage = Usage(*command);
    if (args.size() < command->fewest || args.size() > command->most) Fail(usage);
    (this->*command->run)(Call{args, line, out, usage});
    return;
  }
  const std::string usage = Usage(command->name, command->group);
  if (args.empty()) Fail(usage);
  // The group's handler runs before the member is looked up. With a folder slot, "cloud" with any
  // following word is therefore answered by the message about the folder, not by a usage line.
  if (command->run != nullptr) (this->*command->run)(Call{args, line, out, usage});
  const auto member = std::find_if(command->group.begin(), command->group.end(),
                                   [&](const Command& c) { return c.name == args[0]; });
  // The member sees its own arguments from index 0, but `line` is still the whole line. A handler
  // that takes the rest of the line must therefore skip two words, as CloudPut does.
  const Args rest(args.begin() + 1, args.end());
  // The test for the end must stand first, as the others read through the iterator.
  if (member == command->group.end() || rest.size() < member->fewest || rest.size() > member->most) Fail(usage);
  (this->*member->run)(Call{rest, line, out, usage});
}

// --- Play: frames and input ---

void ConsoleDriver::Frames(const Call& call) {
  const auto count = ParseInt64(call.args[0]);
  // The limit is set in seconds and turned into frames: at 1/60 s a frame, 30 days are about
  // 155,520,000 frames. The comparison is made in doubles because the limit need not be a whole
  // number.
  const double most = kMostSecondsPerCommand / engine_.options().frameSeconds;
  if (!count || *count < 0 || static_cast<double>(*count) > most) {
    Fail("not a number of frames: " + Excerpt(call.args[0]));
  }
  Playable(static_cast<std::uint64_t>(*count));
  RunFrames(static_cast<std::uint64_t>(*count));
}

void ConsoleDriver::Wait(const Call& call) {
  const double seconds = Seconds(call.args[0]);
  if (seconds < 0) Fail("cannot wait a negative time");
  // Rounds up so that at least the asked time is played: 0.51 s at 1/60 s is 30.6 frames, so 31
  // run. The tiny subtraction keeps a quotient such as 30.000000000000004 from costing an extra
  // frame, and max turns the slightly negative result for 0 seconds into no frames.
  const auto frames = static_cast<std::uint64_t>(std::max(0.0, std::ceil(seconds / engine_.options().frameSeconds - 1e-9)));
  Playable(frames);
  RunFrames(frames);
}

// Press and release are both given before the frame, so the game meets the whole tap in a single
// frame. Coordinates are parsed first, so a bad one leaves the input alone.
void ConsoleDriver::Tap(const Call& call) {
  const float x = Coordinate(call.args[0]), y = Coordinate(call.args[1]);
  Playable(1);
  engine_.input().Press(x, y);
  engine_.input().Release(x, y);
  RunFrames(1);
}

// Goes straight to the engine's input with no movement in between and without the picture's hit
// test; Drag is the command that passes through the picture.
void ConsoleDriver::Swipe(const Call& call) {
  const float x1 = Coordinate(call.args[0]), y1 = Coordinate(call.args[1]);
  const float x2 = Coordinate(call.args[2]), y2 = Coordinate(call.args[3]);
  Playable(2);
  engine_.input().Press(x1, y1);
  RunFrames(1);
  engine_.input().Release(x2, y2);
  RunFrames(1);
}

void ConsoleDriver::Back(const Call&) {
  Playable(1);
  engine_.input().PressBack();
  RunFrames(1);
}

// --- The picture ---

ConsoleDriver::~ConsoleDriver() {
  // Runs before the members are destroyed, so the engine the view was drawing still exists while
  // the view is handed over for a later driver to take.
  if (view_ && keptViews_) keptViews_->Keep(std::move(view_));
}

// Opens and updates the view just for its errors, and turns the exception into a returned message
// for callers outside a command. Nothing returned means that the layout could be laid out.
std::optional<std::string> ConsoleDriver::CheckLayout() {
  try {
    View();
  } catch (const Failure& error) {
    return error.message;
  }
  return std::nullopt;
}

// Opens the view on first need, so a run that never asks for the picture does not pay for one.
// Later calls reuse the view but still bring it up to date with the scene.
ConsoleView& ConsoleDriver::View() {
  if (!view_) {
    // Taking a kept view may yield nothing, in which case a new one is opened below.
    if (keptViews_) view_ = keptViews_->Take(engine_);
    if (!view_) {
      std::string error;
      view_ = ConsoleView::Open(engine_, LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
      if (!view_) Fail(error);
    }
    // Done once per driver, when it gets its view, whether that view was taken over or newly
    // opened.
    if (!layoutMarks_.empty()) view_->view().KeepLayoutMark(layoutMarks_, dataDigest_);
  }
  // Updated on every call, so hit tests and screenshots work on the scene as it is now. Callers
  // should ask for the view again after running frames instead of relying on an earlier update.
  if (auto problem = view_->Update()) Fail(*problem);
  return *view_;
}

void ConsoleDriver::Screenshot(const Call& call) {
  LiveScene();
  if (auto problem = View().Save(std::string(call.args[0]))) Fail(*problem);
}

// The view measures y from the top while the commands measure it from the bottom, so y is turned
// over on the way out. In a picture 1920 high, a button 300 from the top is printed at 1620, ready
// to be given to tap. The closing "end" marks the end of a list that may be empty.
void ConsoleDriver::Buttons(const Call& call) {
  LiveScene();
  ConsoleView& view = View();
  const float height = static_cast<float>(view.height());
  for (const auto& button : view.view().Buttons()) {
    call.out << button.path << ' ' << button.operation << ' ' << FormatFloat(std::round(button.x)) << ' '
             << FormatFloat(std::round(height - button.y)) << '\n';
  }
  call.out << "end\n";
}

// A drag goes through the picture as the window's pointer does: the view's hit test
// decides whether it scrolls a list, moves a slider, presses a button or reaches the field.
void ConsoleDriver::Drag(const Call& call) {
  const float x1 = Coordinate(call.args[0]), y1 = Coordinate(call.args[1]);
  const float x2 = Coordinate(call.args[2]), y2 = Coordinate(call.args[3]);
  // One frame for the press and one for each step of the movement; the release shares the last
  // step's frame.
  Playable(kDragFrames + 1);
  const float height = static_cast<float>(View().height());
  View().view().PointerDown(x1, height - y1, engine_.time().Now());
  RunFrames(1);
  for (int step = 1; step <= kDragFrames; ++step) {
    // Runs from 0.1 to exactly 1, so the last step lands on the target. A drag from x 100 to 200
    // is at 130 after the third step.
    const float t = static_cast<float>(step) / kDragFrames;
    // Asked for again at each step because the frame just played may have moved things, and the
    // view must be updated before it handles the pointer.
    SceneView& view = View().view();
    view.PointerMove(x1 + (x2 - x1) * t, height - (y1 + (y2 - y1) * t), engine_.time().Now());
    // The release follows the last move and precedes the last frame, so that frame sees the
    // pointer both arrive and let go.
    if (step == kDragFrames) view.PointerUp(x2, height - y2, engine_.time().Now());
    RunFrames(1);
  }
}

void ConsoleDriver::WheelAt(const Call& call) {
  const float x = Coordinate(call.args[0]), y = Coordinate(call.args[1]);
  const auto notches = ParseFloat(call.args[2]);
  // Bounds both directions, since notches may be negative for turning down.
  if (!notches || std::fabs(*notches) > kMostWheelNotches) {
    Fail("not a number of wheel notches (at most " + std::to_string(kMostWheelNotches) + "): " +
         Excerpt(call.args[2]));
  }
  Playable(1);
  ConsoleView& view = View();
  // The pointer's y is turned over here as in Drag, because the view counts from the top.
  view.view().Wheel(x, static_cast<float>(view.height()) - y, *notches);
  RunFrames(1);
}

// The frame is claimed before the press, so a press is not left waiting when no frames remain. A
// button that refuses gives its reason, and then no frame is played.
void ConsoleDriver::Press(const Call& call) {
  Playable(1);
  if (auto refused = View().view().Press(call.args[0])) Fail(*refused);
  RunFrames(1);
}

// --- Components and the store ---

void ConsoleDriver::CallOperation(const Call& call) {
  const auto& args = call.args;
  auto& operation = MemberAs<Inspector::Operation>(args[0], "an operation");
  // A missing argument is passed as nothing, which lets the operation tell it apart from one that
  // was given. The argument is a single word, as the table allows two words at most.
  const auto argument = args.size() == 2 ? std::optional<std::string_view>(args[1]) : std::nullopt;
  if (auto refused = operation(argument)) Fail(Excerpt(args[0]) + ": " + *refused);
}

void ConsoleDriver::GetProperty(const Call& call) {
  // The fixed prefix lets a script name the property alone while the lookup still goes through the
  // inspector, so this needs a running game, unlike GetKey.
  call.out << MemberAs<Inspector::Property>("DataController." + std::string(call.args[0]), "a saved property").read()
           << '\n';
}

void ConsoleDriver::SetProperty(const Call& call) {
  auto& property = MemberAs<Inspector::Property>("DataController." + std::string(call.args[0]), "a saved property");
  // The value comes from the raw line and not from the second argument, so text with several words
  // or repeated spaces arrives whole.
  if (auto refused = property.write(RestAfter(call.line, 2))) Fail(*refused);
}

// Reads the store directly and not through the scene, so it also works between quit and start.
void ConsoleDriver::GetKey(const Call& call) {
  const StoredValue* value = engine_.store().Find(call.args[0]);
  call.out << (value ? FormatStored(*value) : "absent") << '\n';
}

void ConsoleDriver::PutKey(const Call& call) {
  const std::string_view key = call.args[0], kind = call.args[1];
  // Three words precede the value: the command, the key and the kind. The table asks for just two
  // arguments, so "putkey K text" with nothing after it stores an empty text.
  const std::string_view value = RestAfter(call.line, 3);
  if (kind == "int") {
    const auto number = ParseInt32(value);
    if (!number) Fail("not a 32-bit whole number: " + Excerpt(value));
    engine_.store().SetInt(key, *number);
  } else if (kind == "float") {
    const auto number = ParseFloat(value);
    if (!number) Fail("not a decimal number: " + Excerpt(value));
    engine_.store().SetFloat(key, *number);
  } else if (kind == "text") {
    engine_.store().SetText(key, value);
  } else {
    Fail("the kind must be int, float or text");
  }
  // Reached just when a value was written, as the refusals above have already thrown.
  engine_.store().Commit();
}

void ConsoleDriver::GetField(const Call& call) {
  const auto& member = Member(call.args[0]);
  // Plain fields and saved properties are both readable here: the first through a pointer to the
  // field, the second through its read function.
  if (const auto* plain = std::get_if<Inspector::Plain>(&member)) call.out << FormatPlain(*plain) << '\n';
  else if (const auto* property = std::get_if<Inspector::Property>(&member)) call.out << property->read() << '\n';
  else Fail(Excerpt(call.args[0]) + " is not a plain field");
}

void ConsoleDriver::SetField(const Call& call) {
  const auto& member = Member(call.args[0]);
  // Taken from the raw line for the same reason as in SetProperty: the spacing belongs to the
  // value.
  const std::string_view value = RestAfter(call.line, 2);
  if (const auto* plain = std::get_if<Inspector::Plain>(&member)) {
    WritePlain(*plain, value);
  } else if (const auto* property = std::get_if<Inspector::Property>(&member)) {
    if (auto refused = property->write(value)) Fail(*refused);
  } else {
    Fail(Excerpt(call.args[0]) + " is not a plain field");
  }
}

void ConsoleDriver::Dump(const Call& call) {
  // Works on a stopped game as well, so a script can look at what quitting left in the store.
  for (const auto& [key, value] : engine_.store().Sorted()) call.out << key << ' ' << FormatStored(value) << '\n';
  call.out << "end\n";
}

// --- Widgets, sound and the screen ---

void ConsoleDriver::Text(const Call& call) {
  const std::string path(call.args[0]);
  // A label, or an object that carries one.
  const auto& member = Member(path);
  const Label* label = nullptr;
  // A label that is not set and an object that is not set both leave `label` null without an error
  // here, and meet at the last test, which says so. An object that is there but carries no label
  // gets its own message.
  if (const auto* held = std::get_if<Label*>(&member)) {
    label = *held;
  } else if (const auto* object = std::get_if<GameObject*>(&member); object && *object) {
    label = (*object)->Get<Label>();
    if (label == nullptr) Fail(Excerpt(path) + " carries no text label");
  } else if (!std::holds_alternative<GameObject*>(member)) {
    Fail(Excerpt(path) + " is not a text label");
  }
  if (label == nullptr) Fail(Excerpt(path) + " is not set in the scene");
  call.out << EscapeLine(label->text) << '\n';
}

void ConsoleDriver::Shown(const Call& call) {
  // Finds the object behind the member, whichever kind it is. A member that is not set gives null
  // and is answered with "false", while a member of an unsuitable kind is an error.
  const GameObject* object = std::visit(
      [](const auto& member) -> const GameObject* {
        using T = std::decay_t<decltype(member)>;
        if constexpr (std::is_same_v<T, GameObject*>) return member;
        else if constexpr (std::is_same_v<T, Label*> || std::is_same_v<T, Image*> ||
                           std::is_same_v<T, AudioSource*>) return member ? &member->object() : nullptr;
        else Fail("not an object or widget");
      },
      Member(call.args[0]));
  // The object's parents count too, and one already being destroyed is reported as not shown even
  // though it still exists.
  call.out << (object != nullptr && object->activeInHierarchy() && !object->destroying() ? "true" : "false") << '\n';
}

void ConsoleDriver::Colour(const Call& call) {
  const auto& member = Member(call.args[0]);
  // An image, a label, or an object that carries one.
  const Image* image = nullptr;
  const Label* label = nullptr;
  if (const auto* held = std::get_if<Image*>(&member)) image = *held;
  if (const auto* held = std::get_if<Label*>(&member)) label = *held;
  // An object may carry both; its image then wins and the label is not looked at.
  if (const auto* held = std::get_if<GameObject*>(&member); held && *held) {
    image = (*held)->Get<Image>();
    label = image ? nullptr : (*held)->Get<Label>();
  }
  if (image != nullptr) call.out << FormatColor(image->color) << '\n';
  else if (label != nullptr) call.out << FormatColor(label->color) << '\n';
  else Fail(Excerpt(call.args[0]) + " has no image or label");
}

void ConsoleDriver::Group(const Call& call) {
  const CanvasGroup* group = WidgetOn<CanvasGroup>(Member(call.args[0]));
  if (group == nullptr) Fail(Excerpt(call.args[0]) + " is not a canvas group");
  call.out << FormatFloat(group->alpha) << ' ' << (group->interactable ? "true" : "false") << ' '
           << (group->blocksRaycasts ? "true" : "false") << '\n';
}

void ConsoleDriver::Enabled(const Call& call) {
  const Button* button = WidgetOn<Button>(Member(call.args[0]));
  if (button == nullptr) Fail(Excerpt(call.args[0]) + " is not a button");
  // This is the button's own flag. Whether a player could reach it, with nothing covering it, is
  // what "buttons" answers.
  call.out << (button->interactable ? "true" : "false") << '\n';
}

void ConsoleDriver::Anim(const Call& call) {
  const Animator* animator = WidgetOn<Animator>(Member(call.args[0]));
  if (animator == nullptr) Fail(Excerpt(call.args[0]) + " has no animator");
  call.out << (animator->GetBool(call.args[1]) ? "true" : "false") << '\n';
}

void ConsoleDriver::SliderValue(const Call& call) {
  const Slider* slider = WidgetOn<Slider>(Member(call.args[0]));
  if (slider == nullptr) Fail(Excerpt(call.args[0]) + " is not a slider");
  call.out << FormatFloat(slider->value()) << '\n';
}

void ConsoleDriver::Playing(const Call& call) {
  // The member must be the audio source itself; an object that carries one is refused, unlike the
  // widget commands that go through WidgetOn.
  const auto* source = std::get_if<AudioSource*>(&Member(call.args[0]));
  if (source == nullptr || *source == nullptr) Fail(Excerpt(call.args[0]) + " is not an audio source");
  call.out << ((*source)->isPlaying() ? "true" : "false") << '\n';
}

void ConsoleDriver::Mixer(const Call& call) {
  const auto value = engine_.mixer().GetFloat(call.args[0]);
  if (!value) Fail("the mixer has no parameter " + Excerpt(call.args[0]));
  call.out << FormatFloat(*value) << '\n';
}

void ConsoleDriver::Volume(const Call& call) { call.out << FormatFloat(engine_.audio().volume()) << '\n'; }

void ConsoleDriver::Viewport(const Call& call) {
  // The camera is found by the name of its object, so renaming that object in the scene makes this
  // command fail.
  GameObject* cameraObject = LiveScene().Find("Main Camera");
  const Camera* camera = cameraObject ? cameraObject->Get<Camera>() : nullptr;
  if (camera == nullptr) Fail("the scene has no game camera");
  const ViewportRect& v = camera->viewport;
  call.out << FormatFloat(v.x) << ' ' << FormatFloat(v.y) << ' ' << FormatFloat(v.width) << ' '
           << FormatFloat(v.height) << '\n';
}

void ConsoleDriver::Scale(const Call& call) {
  const auto* object = std::get_if<GameObject*>(&Member(call.args[0]));
  if (object == nullptr || *object == nullptr) Fail(Excerpt(call.args[0]) + " is not an object");
  const Vec3 scale = (*object)->localScale;
  call.out << FormatFloat(scale.x) << ' ' << FormatFloat(scale.y) << ' ' << FormatFloat(scale.z) << '\n';
}

void ConsoleDriver::Listen(const Call& call) {
  constexpr double kLongest = 60;  // seconds
  const double seconds = Seconds(call.args[0]);
  // Written as a negated range so that a value that is not a number, which fails every comparison,
  // is refused as well.
  if (!(seconds >= 0 && seconds <= kLongest)) Fail("listen takes 0 to 60 seconds");
  if (audio_ == nullptr) Fail("there is no sound device to listen to (the console plays sound with --audio, where a device opens)");
  // The device plays at its own pace, whatever the frames do: count what it has played.
  audio_->WaitUntilReady();
  // Rounded up to whole sample frames, so the device plays at least the time asked for.
  const auto frames = static_cast<std::uint64_t>(std::ceil(seconds * audio::kSampleRate));
  // The goal is relative to what has been played up to now. With 0 seconds it is already met, and
  // the command just prints the count.
  const std::uint64_t target = audio_->framesPlayed() + frames;
  // Real time, not game time, with room for a slow device: listening for 2 seconds gives up after
  // 30. A device that stops taking sound thus ends in an error and not in an endless wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(10 * seconds + 10);
  while (audio_->framesPlayed() < target) {
    if (std::chrono::steady_clock::now() > deadline) Fail("the sound device has stopped playing");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  call.out << audio_->framesPlayed() << '\n';
}

void ConsoleDriver::Sounds(const Call& call) {
  std::string joined;
  // The list is taken and not just read, so the next "sounds" starts empty. The dash stands for an
  // empty list, so that the answer is not a blank line.
  for (const auto& play : engine_.audio().TakePlays()) joined += (joined.empty() ? "" : " ") + play;
  call.out << (joined.empty() ? "-" : joined) << '\n';
}

void ConsoleDriver::LogLines(const Call& call) {
  for (const auto& entry : engine_.log().TakeLines()) call.out << EscapeLine(FormatLogLine(entry)) << '\n';
  call.out << "end\n";
}

void ConsoleDriver::Count(const Call& call) {
  std::string name(call.args[0]);
  // A dot marks a path to a field that holds a template, whose name is then used for the count;
  // without one the word is itself the template's name.
  if (name.find('.') != std::string::npos) {
    const Template* source = MemberAs<const Template*>(call.args[0], "a template");
    if (source == nullptr) Fail(Excerpt(name) + " is not set in the scene");
    name = source->name;
  }
  call.out << LiveScene().CountFromTemplate(name) << '\n';
}

// --- The device and the application ---

void ConsoleDriver::Clock(const Call& call) {
  // Does not ask for a running game, so the date can be changed between quit and start.
  const auto instant = ParseLocalIso(call.args[0]);
  if (!instant) Fail("not a local date-time such as 2026-12-22T18:30:00: " + Excerpt(call.args[0]));
  engine_.deviceClock().Set(*instant);
}

void ConsoleDriver::Quit(const Call&) {
  LiveScene();
  engine_.Quit();
}

void ConsoleDriver::Start(const Call&) {
  if (engine_.running()) Fail("the game is already running (use quit first)");
  // The engine is the same one, so its store, clock and services carry over from the run before.
  engine_.Launch();
}

void ConsoleDriver::Away(const Call& call) {
  const double seconds = Seconds(call.args[0]);
  if (seconds < 0) Fail("cannot be away a negative time (clock sets an earlier date)");
  // Moves the clock without playing a frame, so the game meets the whole jump when the next frame
  // runs.
  engine_.deviceClock().Advance(seconds);
}

void ConsoleDriver::Restart(const Call& call) {
  const double seconds = Seconds(call.args[0]);
  if (seconds < 0) Fail("cannot restart a negative time later");
  // Both checks come before the quit, so a refused restart leaves the running game as it was.
  LiveScene();
  engine_.Quit();
  // The clock moves while the game is stopped, so the time passes between the two runs and the new
  // launch sees it as an absence.
  engine_.deviceClock().Advance(seconds);
  engine_.Launch();
}

void ConsoleDriver::Reload(const Call&) {
  Playable(1);
  // Scene 0 is the one the constructor added. The load takes effect at the end of the frame, hence
  // the single frame run right after it.
  engine_.LoadScene(0);
  RunFrames(1);
}

// --- The outside services ---

void ConsoleDriver::AdLoad(const Call& call) {
  // The word is checked before the request is answered, so a misspelt "ok" leaves the request
  // waiting for another try.
  if (!ads_->AnswerLoad(Succeeds(call.args[0], call.usage))) Fail("no video request is waiting for an answer");
}

void ConsoleDriver::AdWatch(const Call&) {
  if (!ads_->PlayToEnd()) Fail("no video is showing");
}

void ConsoleDriver::AdClose(const Call&) {
  if (!ads_->CloseEarly()) Fail("no video is showing");
}

void ConsoleDriver::AdState(const Call& call) {
  using Video = SimulatedAdService::VideoState;
  const Video state = ads_->videoState();
  // The last case stands for whatever is not named above, so a new state added to the service
  // would print as "showing" until it gets a case here.
  call.out << (state == Video::None        ? "none"
               : state == Video::Requested ? "requested"
               : state == Video::Loaded    ? "loaded"
                                           : "showing")
           << '\n';
}

void ConsoleDriver::AdBanner(const Call& call) {
  using Banner = SimulatedAdService::BannerState;
  const Banner state = ads_->bannerState();
  call.out << (state == Banner::None ? "none" : state == Banner::Shown ? "shown" : "hidden") << '\n';
}

void ConsoleDriver::Purchase(const Call& call) {
  const auto& args = call.args;
  LiveScene();
  const std::string* product = engine_.purchases().ProductId(args[0]);
  if (product == nullptr) Fail("no such gem pack: " + Excerpt(args[0]) + " (Red03, Red8, Red38 or Red71)");
  // Checked before the purchase is reported, as a usage error must not reach the game. The pack is
  // looked up first, so an unknown pack is the error shown when both words are wrong.
  const bool ok = Succeeds(args[1], call.usage);
  const std::size_t reached = ok ? engine_.purchases().Complete(*product) : engine_.purchases().Fail(*product);
  // Zero means that nothing in the scene took the report; without this a script would believe that
  // the purchase had gone through.
  if (reached == 0) Fail("no purchase button sells " + Excerpt(args[0]));
}

// The check that Dispatch runs ahead of the cloud commands; it throws when the cloud is a folder,
// and its result is not needed.
void ConsoleDriver::CloudReady(const Call&) { ScriptedCloud(); }

void ConsoleDriver::CloudSignIn(const Call& call) {
  if (!ScriptedCloud().AnswerSignIn(Succeeds(call.args[0], call.usage))) Fail("no sign-in is waiting for an answer");
}

void ConsoleDriver::CloudSignedIn(const Call& call) {
  call.out << (ScriptedCloud().IsSignedIn() ? "true" : "false") << '\n';
}

void ConsoleDriver::CloudFail(const Call& call) {
  const auto operation = ScriptedCloudSaves::ParseOperation(call.args[0]);
  if (!operation) Fail("the request to fail is open, read or commit");
  // The status is refused when the scripted cloud does not know it, so a typing error shows at
  // once and not as a request that fails to fail.
  if (!ScriptedCloud().FailNext(*operation, std::string(call.args[1]))) {
    Fail("not an error status: " + Excerpt(call.args[1]));
  }
}

void ConsoleDriver::CloudGet(const Call& call) {
  const auto text = ScriptedCloud().Get();
  // An empty saved game prints as an empty line, which keeps it apart from none at all.
  call.out << (text ? EscapeLine(*text) : "absent") << '\n';
}

// Skips "cloud" and "put", as `line` still holds both, and stores the rest with its spacing.
void ConsoleDriver::CloudPut(const Call& call) { ScriptedCloud().Put(std::string(RestAfter(call.line, 2))); }

}  // namespace cavetap
