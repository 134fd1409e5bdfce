// Engine: the game's own small engine. It owns the services every component
// may use (log, store, device clock, play clock, random numbers, input, audio,
// screen, the purchase store, the advertising service, the cloud saves) and the live scene, and runs the frame loop: fixed steps, updates,
// timed sequences, end-of-frame destruction, scene reloads, and one store
// commit per frame. Time is simulated: it moves only when a frame is run, so
// an hour of play can run in well under a second.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ad_service.h"
#include "platform/audio_mixer.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/cloud_saves.h"
#include "platform/device_clock.h"
#include "platform/frame_clock.h"
#include "platform/input.h"
#include "platform/key_value_store.h"
#include "platform/log.h"
#include "platform/purchase_service.h"
#include "platform/random.h"
#include "platform/scene.h"

namespace cavetap {

struct EngineOptions {
  double frameSeconds = FrameClock::kDefaultFrameSeconds;
  double fixedSeconds = FrameClock::kDefaultFixedSeconds;
  std::uint32_t seed = 1;
  ScreenSize screen{};
  ProductCatalog products;  // what the store sells
  std::filesystem::path cloudFolder;  // the folder slot of the cloud save; empty: the default place
};

class Engine {
 public:
  using StoreFactory = std::function<std::unique_ptr<KeyValueStore>(Log&)>;
  using SceneBuilder = std::function<void(Scene&)>;

  // Without an advertising service of its own, the engine takes the simulated
  // one; without a cloud slot, the folder slot of `options.cloudFolder`.
  Engine(const StoreFactory& openStore, DeviceClock clock, EngineOptions options = {},
         std::unique_ptr<AdService> ads = nullptr, std::unique_ptr<CloudSaves> cloud = nullptr);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  Log& log() { return log_; }
  KeyValueStore& store() { return *store_; }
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

  // Replaces the scene with a fresh copy of scene `index` at the end of this frame.
  void LoadScene(int index);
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
  int pendingScene_ = -1;
  bool pendingWipe_ = false;
  bool quitRequested_ = false;
};

}  // namespace cavetap
