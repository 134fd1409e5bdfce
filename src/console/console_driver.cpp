#include "console/console_driver.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "desktop/folder_cloud_saves.h"
#include "desktop/sqlite_store.h"
#include "engine/audio_source.h"
#include "engine/decimal.h"
#include "engine/game_object.h"
#include "scene/game_data.h"
#include "scene/game_scene.h"
#include "sim/scripted_cloud_saves.h"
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

struct CommandError {
  std::string message;
};

[[noreturn]] void Fail(std::string message) { throw CommandError{std::move(message)}; }

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

// What follows the first `words` words of the line, with its own spacing kept.
std::string_view RestAfter(std::string_view line, std::size_t words) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < words; ++i) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
  }
  if (at < line.size()) ++at;  // the one separator before the value
  return line.substr(std::min(at, line.size()));
}

void Expect(const std::vector<std::string_view>& args, std::size_t count, const char* usage) {
  if (args.size() != count) Fail(std::string("usage: ") + usage);
}

float Coordinate(std::string_view text) {
  const auto value = ParseFloat(text);
  if (!value) Fail("not a screen position: " + std::string(text));
  return *value;
}

double Seconds(std::string_view text) {
  const auto value = ParseDouble(text);
  if (!value || std::fabs(*value) > kMostSecondsPerCommand) {
    Fail("not a number of seconds (at most 30 days): " + std::string(text));
  }
  return *value;
}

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

void WritePlain(const Inspector::Plain& plain, std::string_view text) {
  std::visit(
      [&](auto* value) {
        using T = std::remove_pointer_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
          if (text != "true" && text != "false") Fail("expected true or false, got " + std::string(text));
          *value = text == "true";
        } else if constexpr (std::is_same_v<T, float>) {
          const auto parsed = ParseFloat(text);
          if (!parsed) Fail("expected a decimal number, got " + std::string(text));
          *value = *parsed;
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
          const auto parsed = ParseInt32(text);
          if (!parsed) Fail("expected a 32-bit whole number, got " + std::string(text));
          *value = *parsed;
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          const auto parsed = ParseInt64(text);
          if (!parsed) Fail("expected a 64-bit whole number, got " + std::string(text));
          *value = *parsed;
        } else {
          *value = std::string(text);
        }
      },
      plain);
}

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

std::unique_ptr<KeyValueStore> OpenStore(const std::optional<std::filesystem::path>& path, Log& log) {
  if (!path) return std::make_unique<MemoryStore>();
  return SqliteStore::Open(*path, log);
}

}  // namespace

std::string EscapeLine(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') escaped += "\\n";
    else if (c == '\\') escaped += "\\\\";
    else escaped += c;
  }
  return escaped;
}

std::optional<ConsoleOptions> ConsoleOptions::Parse(const std::vector<std::string>& arguments, std::string& error) {
  ConsoleOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    if (i + 1 >= arguments.size()) {
      error = flag.starts_with("--") ? flag + " needs a value" : "unknown argument " + flag;
      return std::nullopt;
    }
    const std::string& value = arguments[++i];
    if (flag == "--store") {
      options.store = value;
    } else if (flag == "--seed") {
      const auto seed = ParseInt64(value);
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
      const auto width = x == std::string::npos ? std::nullopt : ParseInt32(std::string_view(value).substr(0, x));
      const auto height = x == std::string::npos ? std::nullopt : ParseInt32(std::string_view(value).substr(x + 1));
      if (!width || !height || *width <= 0 || *height <= 0 || *width > 100000 || *height > 100000) {
        error = "--screen takes WIDTHxHEIGHT in pixels, such as 1080x1920";
        return std::nullopt;
      }
      options.screen = {*width, *height};
    } else {
      error = "unknown option " + flag;
      return std::nullopt;
    }
  }
  return options;
}

ConsoleDriver::ConsoleDriver(const ConsoleOptions& options, const GameData& data)
    : engine_(
          EngineServices{
              .store = [&](Log& log) { return OpenStore(options.store, log); },
              .ads =
                  [this](Log&) {
                    auto ads = std::make_unique<SimulatedAdService>();
                    ads_ = ads.get();
                    return ads;
                  },
              .cloud = [&](Log& log) -> std::unique_ptr<CloudSaves> {
                // A folder slot writes to the game's log; the scripted cloud is answered by commands.
                if (options.cloud) return std::make_unique<FolderCloudSaves>(*options.cloud, &log);
                auto cloud = std::make_unique<ScriptedCloudSaves>();
                cloud_ = cloud.get();
                return cloud;
              }},
          options.clock ? DeviceClock::Simulated(*options.clock)
                        : DeviceClock::Simulated(DeviceClock::FollowingSystem().NowUtc()),
          EngineOptions{.seed = options.seed, .screen = options.screen, .products = data.services.products}) {
  engine_.AddScene([&data](Scene& scene) { BuildGameScene(scene, data); });
  engine_.Launch();
  Settle();
}

void ConsoleDriver::Settle() {
  // The ad service and the scripted cloud answer on threads of their own; a
  // command is over once their answers are in, so what it printed never
  // depends on how fast those threads ran.
  ads_->Flush();
  if (cloud_ != nullptr) cloud_->Flush();
}

int ConsoleDriver::Run(std::istream& in, std::ostream& out) {
  bool anyFailed = false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!Execute(line, out)) anyFailed = true;
    out.flush();
  }
  return anyFailed ? 1 : 0;
}

bool ConsoleDriver::Execute(std::string_view line, std::ostream& out) {
  const auto words = SplitWords(line);
  if (words.empty() || words.front().starts_with('#')) return true;
  const Args args(words.begin() + 1, words.end());
  std::ostringstream answer;
  bool ok = true;
  try {
    Dispatch(words.front(), args, line, answer);
  } catch (const CommandError& error) {
    answer.str("");
    answer << "error: " << error.message << '\n';
    ok = false;
  }
  Settle();
  out << answer.str();
  return ok;
}

ScriptedCloudSaves& ConsoleDriver::ScriptedCloud() {
  if (cloud_ == nullptr) Fail("the cloud is a folder slot here; its saved game is a file in that folder");
  return *cloud_;
}

Scene& ConsoleDriver::LiveScene() {
  if (!engine_.running()) Fail("the game is not running (use start)");
  return engine_.scene();
}

const Inspector::Member& ConsoleDriver::Member(std::string_view path) {
  const Inspector::Member* member = LiveScene().inspector().Find(path);
  if (member == nullptr) Fail("no such target or field: " + std::string(path));
  return *member;
}

template <typename T>
T& ConsoleDriver::MemberAs(std::string_view path, const char* what) {
  const auto* member = std::get_if<T>(&Member(path));
  if (member == nullptr) Fail(std::string(path) + " is not " + what);
  return const_cast<T&>(*member);
}

void ConsoleDriver::RunFrames(std::uint64_t count) {
  for (std::uint64_t i = 0; i < count && engine_.running(); ++i) engine_.RunFrame();
}

void ConsoleDriver::Dispatch(std::string_view command, const Args& args, std::string_view line, std::ostream& out) {
  Input& input = engine_.input();

  if (command == "frames") {
    Expect(args, 1, "frames N");
    const auto count = ParseInt64(args[0]);
    const double most = kMostSecondsPerCommand / engine_.options().frameSeconds;
    if (!count || *count < 0 || static_cast<double>(*count) > most) Fail("not a number of frames: " + std::string(args[0]));
    LiveScene();
    RunFrames(static_cast<std::uint64_t>(*count));
  } else if (command == "wait") {
    Expect(args, 1, "wait SECONDS");
    const double seconds = Seconds(args[0]);
    if (seconds < 0) Fail("cannot wait a negative time");
    LiveScene();
    const double frames = std::ceil(seconds / engine_.options().frameSeconds - 1e-9);
    RunFrames(static_cast<std::uint64_t>(std::max(0.0, frames)));
  } else if (command == "tap") {
    Expect(args, 2, "tap X Y");
    const float x = Coordinate(args[0]), y = Coordinate(args[1]);
    LiveScene();
    input.Press(x, y);
    input.Release(x, y);
    RunFrames(1);
  } else if (command == "swipe") {
    Expect(args, 4, "swipe X1 Y1 X2 Y2");
    const float x1 = Coordinate(args[0]), y1 = Coordinate(args[1]);
    const float x2 = Coordinate(args[2]), y2 = Coordinate(args[3]);
    LiveScene();
    input.Press(x1, y1);
    RunFrames(1);
    input.Release(x2, y2);
    RunFrames(1);
  } else if (command == "back") {
    Expect(args, 0, "back");
    LiveScene();
    input.PressBack();
    RunFrames(1);
  } else if (command == "call") {
    if (args.size() != 1 && args.size() != 2) Fail("usage: call TARGET.OPERATION [ARGUMENT]");
    auto& operation = MemberAs<Inspector::Operation>(args[0], "an operation");
    const auto argument = args.size() == 2 ? std::optional<std::string_view>(args[1]) : std::nullopt;
    if (auto refused = operation(argument)) Fail(std::string(args[0]) + ": " + *refused);
  } else if (command == "get") {
    Expect(args, 1, "get PROPERTY");
    out << MemberAs<Inspector::Property>("DataController." + std::string(args[0]), "a saved property").read() << '\n';
  } else if (command == "set") {
    if (args.size() < 2) Fail("usage: set PROPERTY VALUE");
    auto& property = MemberAs<Inspector::Property>("DataController." + std::string(args[0]), "a saved property");
    if (auto refused = property.write(RestAfter(line, 2))) Fail(*refused);
  } else if (command == "key") {
    Expect(args, 1, "key KEY");
    const StoredValue* value = engine_.store().Find(args[0]);
    out << (value ? FormatStored(*value) : "absent") << '\n';
  } else if (command == "putkey") {
    if (args.size() < 2) Fail("usage: putkey KEY int|float|text VALUE");
    const std::string_view kind = args[1];
    const std::string_view value = RestAfter(line, 3);
    if (kind == "int") {
      const auto number = ParseInt32(value);
      if (!number) Fail("not a 32-bit whole number: " + std::string(value));
      engine_.store().SetInt(args[0], *number);
    } else if (kind == "float") {
      const auto number = ParseFloat(value);
      if (!number) Fail("not a decimal number: " + std::string(value));
      engine_.store().SetFloat(args[0], *number);
    } else if (kind == "text") {
      engine_.store().SetText(args[0], value);
    } else {
      Fail("the kind must be int, float or text");
    }
    engine_.store().Commit();
  } else if (command == "field") {
    Expect(args, 1, "field TARGET.FIELD");
    const auto& member = Member(args[0]);
    if (const auto* plain = std::get_if<Inspector::Plain>(&member)) out << FormatPlain(*plain) << '\n';
    else if (const auto* property = std::get_if<Inspector::Property>(&member)) out << property->read() << '\n';
    else Fail(std::string(args[0]) + " is not a plain field");
  } else if (command == "setfield") {
    if (args.size() < 2) Fail("usage: setfield TARGET.FIELD VALUE");
    const auto& member = Member(args[0]);
    const std::string_view value = RestAfter(line, 2);
    if (const auto* plain = std::get_if<Inspector::Plain>(&member)) WritePlain(*plain, value);
    else if (const auto* property = std::get_if<Inspector::Property>(&member)) {
      if (auto refused = property->write(value)) Fail(*refused);
    } else {
      Fail(std::string(args[0]) + " is not a plain field");
    }
  } else if (command == "text") {
    Expect(args, 1, "text TARGET.LABEL");
    // A label, or an object that carries one.
    const auto& member = Member(args[0]);
    const Label* label = nullptr;
    if (const auto* held = std::get_if<Label*>(&member)) {
      label = *held;
    } else if (const auto* object = std::get_if<GameObject*>(&member); object && *object) {
      label = (*object)->Get<Label>();
      if (label == nullptr) Fail(std::string(args[0]) + " carries no text label");
    } else if (!std::holds_alternative<GameObject*>(member)) {
      Fail(std::string(args[0]) + " is not a text label");
    }
    if (label == nullptr) Fail(std::string(args[0]) + " is not set in the scene");
    out << EscapeLine(label->text) << '\n';
  } else if (command == "shown") {
    Expect(args, 1, "shown TARGET.OBJECT");
    const GameObject* object = std::visit(
        [](const auto& member) -> const GameObject* {
          using T = std::decay_t<decltype(member)>;
          if constexpr (std::is_same_v<T, GameObject*>) return member;
          else if constexpr (std::is_same_v<T, Label*> || std::is_same_v<T, Image*> ||
                             std::is_same_v<T, AudioSource*>) return member ? &member->object() : nullptr;
          else Fail("not an object or widget");
        },
        Member(args[0]));
    out << (object != nullptr && object->activeInHierarchy() && !object->destroying() ? "true" : "false") << '\n';
  } else if (command == "color") {
    Expect(args, 1, "color TARGET.WIDGET");
    const auto& member = Member(args[0]);
    // An image, a label, or an object that carries one.
    const Image* image = nullptr;
    const Label* label = nullptr;
    if (const auto* held = std::get_if<Image*>(&member)) image = *held;
    if (const auto* held = std::get_if<Label*>(&member)) label = *held;
    if (const auto* held = std::get_if<GameObject*>(&member); held && *held) {
      image = (*held)->Get<Image>();
      label = image ? nullptr : (*held)->Get<Label>();
    }
    if (image != nullptr) out << FormatColor(image->color) << '\n';
    else if (label != nullptr) out << FormatColor(label->color) << '\n';
    else Fail(std::string(args[0]) + " has no image or label");
  } else if (command == "group") {
    Expect(args, 1, "group TARGET.GROUP");
    const auto& member = Member(args[0]);
    const auto* object = std::get_if<GameObject*>(&member);
    const CanvasGroup* group = object && *object ? (*object)->Get<CanvasGroup>() : nullptr;
    if (group == nullptr) Fail(std::string(args[0]) + " is not a canvas group");
    out << FormatFloat(group->alpha) << ' ' << (group->interactable ? "true" : "false") << ' '
        << (group->blocksRaycasts ? "true" : "false") << '\n';
  } else if (command == "enabled") {
    Expect(args, 1, "enabled TARGET.BUTTON");
    const auto& member = Member(args[0]);
    const auto* object = std::get_if<GameObject*>(&member);
    const Button* button = object && *object ? (*object)->Get<Button>() : nullptr;
    if (button == nullptr) Fail(std::string(args[0]) + " is not a button");
    out << (button->interactable ? "true" : "false") << '\n';
  } else if (command == "anim") {
    Expect(args, 2, "anim TARGET.OBJECT PARAMETER");
    const auto* object = std::get_if<GameObject*>(&Member(args[0]));
    const Animator* animator = object && *object ? (*object)->Get<Animator>() : nullptr;
    if (animator == nullptr) Fail(std::string(args[0]) + " has no animator");
    out << (animator->GetBool(args[1]) ? "true" : "false") << '\n';
  } else if (command == "slider") {
    Expect(args, 1, "slider TARGET.SLIDER");
    const auto* object = std::get_if<GameObject*>(&Member(args[0]));
    const Slider* slider = object && *object ? (*object)->Get<Slider>() : nullptr;
    if (slider == nullptr) Fail(std::string(args[0]) + " is not a slider");
    out << FormatFloat(slider->value()) << '\n';
  } else if (command == "playing") {
    Expect(args, 1, "playing TARGET.SOUND");
    const auto* source = std::get_if<AudioSource*>(&Member(args[0]));
    if (source == nullptr || *source == nullptr) Fail(std::string(args[0]) + " is not an audio source");
    out << ((*source)->isPlaying() ? "true" : "false") << '\n';
  } else if (command == "mixer") {
    Expect(args, 1, "mixer PARAMETER");
    const auto value = engine_.mixer().GetFloat(args[0]);
    if (!value) Fail("the mixer has no parameter " + std::string(args[0]));
    out << FormatFloat(*value) << '\n';
  } else if (command == "volume") {
    Expect(args, 0, "volume");
    out << FormatFloat(engine_.audio().volume()) << '\n';
  } else if (command == "viewport") {
    Expect(args, 0, "viewport");
    GameObject* cameraObject = LiveScene().Find("Main Camera");
    const Camera* camera = cameraObject ? cameraObject->Get<Camera>() : nullptr;
    if (camera == nullptr) Fail("the scene has no game camera");
    const ViewportRect& v = camera->viewport;
    out << FormatFloat(v.x) << ' ' << FormatFloat(v.y) << ' ' << FormatFloat(v.width) << ' ' << FormatFloat(v.height)
        << '\n';
  } else if (command == "scale") {
    Expect(args, 1, "scale TARGET.OBJECT");
    const auto* object = std::get_if<GameObject*>(&Member(args[0]));
    if (object == nullptr || *object == nullptr) Fail(std::string(args[0]) + " is not an object");
    const Vec3 scale = (*object)->localScale;
    out << FormatFloat(scale.x) << ' ' << FormatFloat(scale.y) << ' ' << FormatFloat(scale.z) << '\n';
  } else if (command == "sounds") {
    Expect(args, 0, "sounds");
    const auto plays = engine_.audio().TakePlays();
    std::string joined;
    for (const auto& play : plays) joined += (joined.empty() ? "" : " ") + play;
    out << (joined.empty() ? "-" : joined) << '\n';
  } else if (command == "log") {
    Expect(args, 0, "log");
    for (const auto& entry : engine_.log().TakeLines()) out << EscapeLine(FormatLogLine(entry)) << '\n';
    out << "end\n";
  } else if (command == "count") {
    Expect(args, 1, "count TEMPLATE");
    std::string name(args[0]);
    if (name.find('.') != std::string::npos) {
      const Template* source = MemberAs<const Template*>(args[0], "a template");
      if (source == nullptr) Fail(name + " is not set in the scene");
      name = source->name;
    }
    out << LiveScene().CountFromTemplate(name) << '\n';
  } else if (command == "clock") {
    Expect(args, 1, "clock YYYY-MM-DDTHH:MM:SS");
    const auto instant = ParseLocalIso(args[0]);
    if (!instant) Fail("not a local date-time such as 2026-12-22T18:30:00: " + std::string(args[0]));
    engine_.deviceClock().Set(*instant);
  } else if (command == "quit") {
    Expect(args, 0, "quit");
    LiveScene();
    engine_.Quit();
  } else if (command == "start") {
    Expect(args, 0, "start");
    if (engine_.running()) Fail("the game is already running (use quit first)");
    engine_.Launch();
  } else if (command == "away") {
    Expect(args, 1, "away SECONDS");
    engine_.deviceClock().Advance(Seconds(args[0]));
  } else if (command == "restart") {
    Expect(args, 1, "restart SECONDS");
    const double seconds = Seconds(args[0]);
    LiveScene();
    engine_.Quit();
    engine_.deviceClock().Advance(seconds);
    engine_.Launch();
  } else if (command == "reload") {
    Expect(args, 0, "reload");
    LiveScene();
    engine_.LoadScene(0);
    RunFrames(1);
  } else if (command == "ad") {
    if (args.empty()) Fail("usage: ad load ok|fail, ad watch, ad close, ad state, ad banner");
    const std::string_view what = args[0];
    using Video = SimulatedAdService::VideoState;
    using Banner = SimulatedAdService::BannerState;
    if (what == "load" && args.size() == 2 && (args[1] == "ok" || args[1] == "fail")) {
      if (!ads_->AnswerLoad(args[1] == "ok")) Fail("no video request is waiting for an answer");
    } else if (what == "watch" && args.size() == 1) {
      if (!ads_->PlayToEnd()) Fail("no video is showing");
    } else if (what == "close" && args.size() == 1) {
      if (!ads_->CloseEarly()) Fail("no video is showing");
    } else if (what == "state" && args.size() == 1) {
      const Video state = ads_->videoState();
      out << (state == Video::None ? "none" : state == Video::Requested ? "requested"
              : state == Video::Loaded ? "loaded" : "showing") << '\n';
    } else if (what == "banner" && args.size() == 1) {
      const Banner state = ads_->bannerState();
      out << (state == Banner::None ? "none" : state == Banner::Shown ? "shown" : "hidden") << '\n';
    } else {
      Fail("usage: ad load ok|fail, ad watch, ad close, ad state, ad banner");
    }
  } else if (command == "cloud") {
    const std::string usage =
        "usage: cloud signin ok|fail, cloud signedin, cloud fail open|read|commit STATUS, cloud get, cloud put TEXT";
    if (args.empty()) Fail(usage);
    ScriptedCloudSaves& cloud = ScriptedCloud();
    const std::string_view what = args[0];
    if (what == "signin" && args.size() == 2 && (args[1] == "ok" || args[1] == "fail")) {
      if (!cloud.AnswerSignIn(args[1] == "ok")) Fail("no sign-in is waiting for an answer");
    } else if (what == "signedin" && args.size() == 1) {
      out << (cloud.IsSignedIn() ? "true" : "false") << '\n';
    } else if (what == "fail" && args.size() == 3) {
      const auto operation = ScriptedCloudSaves::ParseOperation(args[1]);
      if (!operation) Fail("the request to fail is open, read or commit");
      if (!cloud.FailNext(*operation, std::string(args[2]))) Fail("not an error status: " + std::string(args[2]));
    } else if (what == "get" && args.size() == 1) {
      const auto text = cloud.Get();
      out << (text ? EscapeLine(*text) : "absent") << '\n';
    } else if (what == "put" && args.size() >= 2) {
      cloud.Put(std::string(RestAfter(line, 2)));
    } else {
      Fail(usage);
    }
  } else if (command == "purchase") {
    Expect(args, 2, "purchase PACK ok|fail");
    LiveScene();
    const std::string* product = engine_.purchases().ProductId(args[0]);
    if (product == nullptr) Fail("no such gem pack: " + std::string(args[0]) + " (Red03, Red8, Red38 or Red71)");
    if (args[1] != "ok" && args[1] != "fail") Fail("usage: purchase PACK ok|fail");
    const std::size_t reached = args[1] == "ok" ? engine_.purchases().Complete(*product) : engine_.purchases().Fail(*product);
    if (reached == 0) Fail("no purchase button sells " + std::string(args[0]));
  } else if (command == "dump") {
    Expect(args, 0, "dump");
    for (const auto& [key, value] : engine_.store().Sorted()) out << key << ' ' << FormatStored(value) << '\n';
    out << "end\n";
  } else {
    Fail("unknown command: " + std::string(command));
  }
}

}  // namespace cavetap
