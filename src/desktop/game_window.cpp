#include "desktop/game_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>

#include "desktop/frame_pump.h"
#include "desktop/hotkeys.h"
#include "desktop/page_hooks.h"
#include "desktop/sdl_audio.h"
#include "desktop/window_stop.h"
#include "engine/constants.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "view/fonts.h"
#include "view/layout_book.h"
#include "view/scene_view.h"
#include "view/sprite_bank.h"
#include "view/view_constants.h"

namespace cavetap {
namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
// While nothing moves, the loop still wakes this often for the game's own ticks.
constexpr int kIdleWakeMilliseconds = 100;
// Without vsync, a moving picture is drawn at most this often.
constexpr double kShortestFrameSeconds = 1.0 / 60.0;
// A picture that only breathes (a pulsing arrow) is drawn this often: smooth
// enough for a slow pulse, and a game left open on it does not keep a core busy.
constexpr int kBreathingFrameMilliseconds = 66;

struct Geometry {
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
};

std::optional<Geometry> ReadGeometry(const std::filesystem::path& file) {
  std::ifstream in(file);
  Geometry geometry;
  if (!(in >> geometry.x >> geometry.y >> geometry.width >> geometry.height)) return std::nullopt;
  if (geometry.width < 90 || geometry.height < 160 || geometry.width > 20000 || geometry.height > 20000) {
    return std::nullopt;
  }
  return geometry;
}

void WriteGeometry(const std::filesystem::path& file, SDL_Window* window) {
  if (file.empty() || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) return;
  Geometry geometry;
  SDL_GetWindowPosition(window, &geometry.x, &geometry.y);
  SDL_GetWindowSize(window, &geometry.width, &geometry.height);
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file);
  out << geometry.x << ' ' << geometry.y << ' ' << geometry.width << ' ' << geometry.height << '\n';
}

double Seconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

class Loop {
 public:
  Loop(Engine& engine, SDL_Window* window, SDL_Renderer* renderer, SceneView& view)
      : engine_(engine), window_(window), renderer_(renderer), view_(view) {}

  // Writes each drawn frame's time to `file` (see WindowOptions::frameTimes).
  void TimeFrames(const std::filesystem::path& file) { frameTimes_.open(file, std::ios::trunc); }
  // Plays `seconds` of the game in each frame (see WindowOptions::frameStep).
  void StepFrames(double seconds) { step_ = seconds; }

  // Fits the picture to the window, before the first frame.
  void Start();
  // One turn of the loop: events, a frame, the picture; false once the game is over.
  bool Turn(FrameTurn turn);

 private:
  void FitScreen();
  void Handle(const SDL_Event& event);
  // A press and release at the centre of the window, as a mouse click there.
  void TapCentre();
  // Runs one frame of the time that passed. Before a new gesture or key, a
  // frame first takes the input still waiting for the game, so that events
  // that came in together act in their order, as they would one frame apart.
  void RunFrame();
  void CatchUp();
  // Whether the window is drawn by SDL's software renderer, into the window's own surface.
  bool Software() const;
  // Shows what the view drew: on the software renderer only the rectangles it drew are sent to the screen.
  void Present();
  // Window points to output pixels (they differ on a HiDPI screen).
  std::pair<float, float> ToOutput(int x, int y) const;
  // A finger's place (fractions of the window) in output pixels.
  std::pair<float, float> FingerAt(float x, float y) const;

  Engine& engine_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SceneView& view_;
  bool quit_ = false;
  bool dirty_ = true;  // something happened that may change the picture
  bool moving_ = true;
  bool breathing_ = false;
  std::optional<SDL_FingerID> finger_;  // the finger that is the pointer, while it is down
  double last_ = 0;    // when the last frame ran
  double step_ = 0;    // the game time of a frame; 0: the time that passed
  std::ofstream frameTimes_;
};

void Loop::FitScreen() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  if (width <= 0 || height <= 0) return;
  // The game's screen is the window counted in reference pixels: the 9:16 picture is 1080 of them wide.
  const float pictureWidth = std::min(static_cast<float>(width), static_cast<float>(height) * 9.0f / 16.0f);
  const float unit = pictureWidth / kReferenceWidth;
  engine_.SetScreen({static_cast<int>(std::lround(static_cast<float>(width) / unit)),
                     static_cast<int>(std::lround(static_cast<float>(height) / unit))});
  if (!engine_.running()) return;
  // The camera is fitted afresh to the new shape.
  for (const auto& root : engine_.scene().roots()) {
    if (auto* camera = root->Get<Camera>()) camera->viewport = {};
  }
  if (const auto* member = engine_.scene().inspector().Find("CameraResolution.CameraRate")) {
    if (const auto* fit = std::get_if<Inspector::Operation>(member)) (*fit)(std::nullopt);
  }
  dirty_ = true;
}

void Loop::TapCentre() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const float x = static_cast<float>(width) / 2, y = static_cast<float>(height) / 2;
  view_.PointerDown(x, y, Seconds());
  view_.PointerUp(x, y, Seconds());
}

std::pair<float, float> Loop::ToOutput(int x, int y) const {
  int pointsWide = 0, pointsHigh = 0, pixelsWide = 0, pixelsHigh = 0;
  SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
  SDL_GetRendererOutputSize(renderer_, &pixelsWide, &pixelsHigh);
  const float across = pointsWide > 0 ? static_cast<float>(pixelsWide) / static_cast<float>(pointsWide) : 1;
  const float down = pointsHigh > 0 ? static_cast<float>(pixelsHigh) / static_cast<float>(pointsHigh) : 1;
  return {static_cast<float>(x) * across, static_cast<float>(y) * down};
}

std::pair<float, float> Loop::FingerAt(float x, float y) const {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  return {x * static_cast<float>(width), y * static_cast<float>(height)};
}

bool Loop::Software() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr && std::string_view(info.name) == "software";
}

void Loop::Present() {
  if (Software()) {
    const auto& rects = view_.renderer().drawnRects();
    SDL_RenderFlush(renderer_);
    if (!rects.empty() && SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0) {
      return;
    }
  }
  SDL_RenderPresent(renderer_);
}

void Loop::RunFrame() {
  const double now = Seconds();
  // A stalled frame (a dragged window, a sleeping laptop) runs as a short one,
  // never as a burst of hundreds of fixed steps.
  engine_.RunFrame(step_ > 0 ? step_ : std::min(now - last_, kMostFrameSeconds));
  last_ = now;
}

void Loop::CatchUp() {
  const Input& input = engine_.input();
  if (engine_.running() && (input.pointerPressed() || input.pointerReleased() || input.backPressed() ||
                             input.dragOverControls())) {
    RunFrame();
  }
}

void Loop::Handle(const SDL_Event& event) {
  dirty_ = true;
  // A finger is the pointer; the mouse events SDL makes up from it are not a second one.
  if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) && event.button.which == SDL_TOUCH_MOUSEID) return;
  if (event.type == SDL_MOUSEMOTION && event.motion.which == SDL_TOUCH_MOUSEID) return;
  if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN ||
      (event.type == SDL_KEYDOWN && event.key.repeat == 0)) {
    CatchUp();
    // The press meets the controls as they are now, even when several events came in one frame.
    if (!view_.Sync()) view_.Prepare(0);
  }
  switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: FitScreen(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: engine_.store().Commit(); break;
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        case SDL_WINDOWEVENT_EXPOSED: view_.renderer().Invalidate(); break;  // drawn whole again
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: engine_.store().Commit(); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: view_.renderer().Invalidate(); break;  // the kept picture is gone
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        const auto [x, y] = ToOutput(event.button.x, event.button.y);
        view_.PointerDown(x, y, Seconds());
      }
      break;
    case SDL_MOUSEMOTION:
      if (view_.holding()) {
        const auto [x, y] = ToOutput(event.motion.x, event.motion.y);
        view_.PointerMove(x, y, Seconds());
      } else {
        dirty_ = false;  // a hovering mouse changes nothing
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) {
        const auto [x, y] = ToOutput(event.button.x, event.button.y);
        view_.PointerUp(x, y, Seconds());
      }
      break;
    case SDL_FINGERDOWN:
      if (!finger_) {
        finger_ = event.tfinger.fingerId;
        const auto [x, y] = FingerAt(event.tfinger.x, event.tfinger.y);
        view_.PointerDown(x, y, Seconds());
      }
      break;
    case SDL_FINGERMOTION:
      if (finger_ == event.tfinger.fingerId) {
        const auto [x, y] = FingerAt(event.tfinger.x, event.tfinger.y);
        view_.PointerMove(x, y, Seconds());
      }
      break;
    case SDL_FINGERUP:
      if (finger_ == event.tfinger.fingerId) {
        finger_.reset();
        const auto [x, y] = FingerAt(event.tfinger.x, event.tfinger.y);
        view_.PointerUp(x, y, Seconds());
      }
      break;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      const auto [x, y] = ToOutput(mx, my);
      view_.Wheel(x, y, event.wheel.preciseY);
      break;
    }
    case SDL_KEYDOWN:
      if (event.key.repeat != 0) break;  // a key held down is one press
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
        engine_.input().PressBack();
      } else if (event.key.keysym.sym == SDLK_SPACE) {
        TapCentre();
      } else {
        PressHotkey(engine_, event.key.keysym.sym);
      }
      break;
    default: dirty_ = false; break;
  }
}

void Loop::Start() {
  FitScreen();
  last_ = Seconds();
}

bool Loop::Turn(FrameTurn turn) {
  if (quit_ || WindowStop::Requested() || !engine_.running()) return false;
  SDL_Event event;
  // While nothing moves, sleep until something happens or the game's next tick
  // is due; while the picture only breathes, until its next breath.
  const int sleep = breathing_ ? kBreathingFrameMilliseconds : kIdleWakeMilliseconds;
  if (turn.maySleep && !moving_ && !view_.holding() && SDL_WaitEventTimeout(&event, sleep) != 0) Handle(event);
  while (SDL_PollEvent(&event) != 0) Handle(event);
  if (quit_ || WindowStop::Requested()) return false;

  const double now = Seconds();
  RunFrame();
  if (!engine_.running()) return false;  // the game quit from inside (the exit panel)
  if (auto problem = view_.Sync()) {
    engine_.log().Warning(*problem);
  }
  const bool changed = view_.Prepare(static_cast<float>(engine_.time().DeltaTime()));
  if (changed) {
    if (Software()) view_.renderer().DrawStraightInto(SDL_GetWindowSurface(window_));
    view_.Draw();
    Present();
    if (frameTimes_.is_open()) frameTimes_ << (Seconds() - now) * 1000 << std::endl;
    // The first picture is up: the tunes are made now, not before it.
    if (auto* sound = dynamic_cast<SdlAudio*>(engine_.audio().playback())) sound->MakeTunes();
  }
  moving_ = view_.renderer().animating() || view_.renderer().changedBeyondBreath() || dirty_;
  breathing_ = view_.renderer().pulsing();
  dirty_ = false;
  // Without vsync (the software renderer), a moving picture must not spin the processor.
  const double spent = Seconds() - now;
  if (turn.maySleep && moving_ && spent < kShortestFrameSeconds) {
    SDL_Delay(static_cast<Uint32>((kShortestFrameSeconds - spent) * 1000));
  }
  return !quit_ && !WindowStop::Requested() && engine_.running();
}

}  // namespace

std::optional<std::string> MissingDisplay() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER")) return std::nullopt;
  return "there is no display to open the game's window on (DISPLAY and WAYLAND_DISPLAY are unset); "
         "play it in a terminal with `cavetap console`";
}

int RunGameWindow(Engine& engine, const LayoutBook& layout, const WindowOptions& options, std::string& error,
                  SpriteBank* sprites) {
  if (auto missing = MissingDisplay()) {
    error = *missing;
    return 1;
  }
  // What the game says while it plays goes to standard error as it comes.
  struct Echo {
    Log& log;
    explicit Echo(Log& to) : log(to) { log.EchoTo(&std::cerr); }
    ~Echo() { log.EchoTo(nullptr); }
  } echo(engine.log());
  WindowStop stop(engine);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("the window cannot open (") + SDL_GetError() + "); play in a terminal with `cavetap console`";
    return 1;
  }
  stop.WatchDisplay();
  auto fonts = FontBook::Open(error);
  if (!fonts) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  Geometry geometry = ReadGeometry(options.geometryFile).value_or(Geometry{});
  if (options.size) {
    geometry.width = options.size->width;
    geometry.height = options.size->height;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("cavetap", geometry.x, geometry.y, geometry.width, geometry.height, flags);
  if (window == nullptr) {
    error = std::string("the window cannot open (") + SDL_GetError() + "); play in a terminal with `cavetap console`";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  SDL_SetWindowMinimumSize(window, 180, 320);
  // The game's icon on the title bar and in the task switcher (the menu has it from the package).
  if (sprites != nullptr) {
    if (auto icon = sprites->Load("game_icon")) {
      if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->rgba.data(), icon->width, icon->height, 32,
                                                                     icon->width * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
      }
    }
  }
  const ChosenRenderer chosen = CreateWindowRenderer(window, options.renderer, options.probe);
  SDL_Renderer* renderer = chosen.renderer;
  if (renderer == nullptr) {
    error = std::string("nothing can draw in the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  engine.log().Info(chosen.said);
  // What the frames need lives until the last of them: on the desktop until
  // PumpFrames returns, in a browser until the page closes.
  struct Session {
    std::optional<FontBook> fonts;
    SDL_Window* window;
    SDL_Renderer* renderer;
    std::unique_ptr<SceneView> view;
    std::unique_ptr<Loop> loop;
    std::string error;
  };
  auto session = std::make_shared<Session>(Session{std::move(fonts), window, renderer, nullptr, nullptr, {}});
  session->view = std::make_unique<SceneView>(engine, layout, *session->fonts, renderer, sprites);
  if (auto problem = session->view->Sync()) {
    session->error = *problem;
  } else {
    session->loop = std::make_unique<Loop>(engine, window, renderer, *session->view);
    if (!options.frameTimes.empty()) session->loop->TimeFrames(options.frameTimes);
    if (options.frameStep > 0) session->loop->StepFrames(options.frameStep);
    session->loop->Start();
    OfferToPage(&engine, session->view.get());
  }
  PumpFrames([session](FrameTurn turn) { return session->loop && session->loop->Turn(turn); },
             [session, &engine, geometryFile = options.geometryFile] {
               OfferToPage(nullptr, nullptr);
               session->loop.reset();
               session->view.reset();
               WindowStop::Quitting();
               WriteGeometry(geometryFile, session->window);
               // Closing the window is the application quitting: quit steps, then the store synced.
               engine.Quit();
               session->fonts.reset();
               SDL_DestroyRenderer(session->renderer);
               SDL_DestroyWindow(session->window);
               SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
             });
  error = session->error;
  return error.empty() ? 0 : 1;
}

}  // namespace cavetap
