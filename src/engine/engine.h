// Engine: the game's own small engine. It owns the services every component
// may use (log, store, device clock, play clock, random numbers, input, audio,
// screen, the purchase store, the advertising service, the cloud saves) and the live scene, and runs the frame loop: fixed steps, updates,
// timed sequences, end-of-frame destruction, scene reloads, and one store
// commit per frame. Time is simulated: it moves only when a frame is run, so
// an hour of play can run in well under a second.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio_mixer.h"
#include "engine/audio_out.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/device_clock.h"
#include "engine/frame_clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "services/ad_service.h"
#include "services/cloud_saves.h"
#include "services/key_value_store.h"
#include "services/purchase_service.h"

namespace cavetap {

struct EngineOptions {
  double frameSeconds = kDefaultFrameSeconds;
  double fixedSeconds = kDefaultFixedSeconds;
  std::uint32_t seed = 1;
  ScreenSize screen{};
  ProductCatalog products{};  // what the store sells
  // Nothing ever shows the game (the balance simulator): what only moves or
  // colours the picture, and never the play, need not run.
  bool unseen = false;
};

// The outside services an engine runs with, each made once the engine's log
// exists, so that a service can write to the game's log. Whoever builds the
// engine chooses them: the desktop's own, or simulated ones.
struct EngineServices {
  std::function<std::unique_ptr<KeyValueStore>(Log&)> store;
  std::function<std::unique_ptr<AdService>(Log&)> ads;
  std::function<std::unique_ptr<CloudSaves>(Log&)> cloud;
  // What makes the sounds heard; none (or a factory that returns nothing): silence.
  std::function<std::unique_ptr<AudioPlayback>(Log&)> audio{};
};

class Engine {
 public:
  using SceneBuilder = std::function<void(Scene&)>;

  // Every service must be given. A store that cannot be opened (a factory
  // that returns nothing) leaves the game on a store in memory, with a warning.
  Engine(const EngineServices& services, DeviceClock clock, EngineOptions options = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  Log& log() { return log_; }
  KeyValueStore& store() { return *store_; }
  // False while progress cannot be kept: the saved game could not be opened
  // (the game runs on a store in memory), or the device refuses its commits.
  bool savingProgress() const { return !storeLost_ && !store_->commitsFailing(); }
  DeviceClock& deviceClock() { return deviceClock_; }
  const FrameClock& time() const { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  AudioOut& audio() { return audio_; }
  AudioMixer& mixer() { return mixer_; }
  PurchaseService& purchases() { return purchases_; }
  AdService& ads() { return *ads_; }
  CloudSaves& cloud() { return *cloud_; }
  ScreenSize screen() const { return options_.screen; }
  const EngineOptions& options() const { return options_; }

  // Scenes by number, in the order they are added; scene 0 is the game.
  void AddScene(SceneBuilder build) { scenes_.push_back(std::move(build)); }

  // Launches the application: loads scene 0, runs every wake step, then every start step.
  void Launch();
  bool running() const { return scene_ != nullptr; }
  Scene& scene() { return *scene_; }

  // One frame of `frameSeconds` of play.
  void RunFrame();
  // The length of the frames from the next one on. Every timed rule of the game
  // counts seconds, not frames, so a tool that knows nothing happens in between
  // may run play time in longer frames; fixed steps keep their own length.
  void SetFrameSeconds(double seconds) { options_.frameSeconds = seconds; }
  // One frame of `seconds` of play: the real time that passed, in the window (which cuts a stalled frame to kMostFrameSeconds).
  void RunFrame(double seconds);
  // The window changed size: the screen the game sees, in its own pixels.
  void SetScreen(ScreenSize screen) { options_.screen = screen; }

  // Replaces the scene with a fresh copy of scene `index` at the end of this frame.
  void LoadScene(int index);
  // A note the live scene leaves for the next one it loads (a panel the
  // player had open that a reload should not close); the next scene's wake
  // and start steps may take it, and what they leave is dropped.
  void HandOver(std::string note) { handing_.push_back(std::move(note)); }
  // Whether the note was handed over; it is taken.
  bool TakeHandedOver(std::string_view note);
  // Wipes the store and reloads scene 0. Nothing the old scene writes in its
  // last frame survives the wipe.
  void WipeStoreAndReload();

  // The application quits: quit steps, then the scene is gone and the store synced.
  void Quit();
  // Quits at the end of this frame; what a quit button calls from inside the game.
  void RequestQuit() { quitRequested_ = true; }

 private:
  void BuildScene(int index);

  EngineOptions options_;
  Log log_;
  std::unique_ptr<KeyValueStore> store_;
  DeviceClock deviceClock_;
  FrameClock time_;
  Random random_;
  Input input_;
  AudioOut audio_;
  AudioMixer mixer_;
  PurchaseService purchases_;  // outlives every scene and its purchase buttons
  std::unique_ptr<AdService> ads_;  // likewise; its thread may still log while it stops
  std::unique_ptr<CloudSaves> cloud_;  // likewise
  std::vector<SceneBuilder> scenes_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::string> handedOver_;  // for the scene being built
  std::vector<std::string> handing_;     // for the next scene
  int pendingScene_ = -1;
  bool pendingWipe_ = false;
  bool quitRequested_ = false;
  bool storeLost_ = false;  // the store's factory gave none: progress lives in memory only
};

}  // namespace cavetap
