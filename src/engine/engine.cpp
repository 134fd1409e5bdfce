/*
 * Builds the services, then drives the live scene through launch, frames, reloads and quitting. A
 * frame moves the clock, wakes and starts new components, catches up on fixed steps, then updates
 * and resumes sequences. Scene changes and quit requests wait until that is done, so a component
 * can ask for either without its scene being destroyed under it. Having a scene is what counts as
 * running; without one, a frame does nothing.
 */
#include "engine/engine.h"

#include <algorithm>
#include <stdexcept>

namespace cavetap {
namespace {

template <typename Service>
std::unique_ptr<Service> Make(const std::function<std::unique_ptr<Service>(Log&)>& factory, Log& log,
                              const char* what) {
  if (!factory) throw std::invalid_argument(std::string("the engine needs its ") + what);
  return factory(log);
}

}  // namespace

// Members are built in the order they are declared, so log_ is ready when the factories receive
// it.
Engine::Engine(const EngineServices& services, DeviceClock clock, EngineOptions options)
    : options_(options),
      store_(Make(services.store, log_, "key-value store")),
      deviceClock_(clock),
      time_(options.fixedSeconds),
      random_(options.seed),
      purchases_(options.products),
      ads_(Make(services.ads, log_, "advertising service")),
      cloud_(Make(services.cloud, log_, "cloud saves")) {
  // A missing factory has already thrown in Make; this catches one that returned nothing, which
  // only the store and the audio may do.
  if (!ads_ || !cloud_) throw std::invalid_argument("the engine's services must not be empty");
  if (!store_) {
    log_.Warning("Progress is kept in memory only and will be lost when the game closes.");
    store_ = std::make_unique<MemoryStore>();
    storeLost_ = true;
  }
  if (services.audio) audio_.SetPlayback(services.audio(log_));
}

Engine::~Engine() {
  // The scene goes while the services still live, and the commit then includes what it wrote on
  // its way out.
  scene_.reset();
  store_->Commit();
}

void Engine::BuildScene(int index) {
  scene_ = std::make_unique<Scene>(*this);
  // Notes left while this scene wakes and starts go into the emptied handing_, and so wait for the
  // scene after it.
  handedOver_ = std::move(handing_);
  handing_.clear();
  // An unknown index leaves an empty scene, which still counts as running.
  if (index >= 0 && static_cast<std::size_t>(index) < scenes_.size()) scenes_[index](*scene_);
  scene_->WakePending();
  scene_->StartPending();
  handedOver_.clear();
}

bool Engine::TakeHandedOver(std::string_view note) {
  const auto found = std::find(handedOver_.begin(), handedOver_.end(), note);
  if (found == handedOver_.end()) return false;
  handedOver_.erase(found);
  return true;
}

void Engine::Launch() {
  if (running()) return;
  // A fresh launch is heard at full volume, whatever the last run left.
  audio_.SetVolume(1);
  BuildScene(0);
  audio_.Commit(mixer_);
  store_->Commit();
}

void Engine::RunFrame() { RunFrame(options_.frameSeconds); }

void Engine::RunFrame(double seconds) {
  if (!running()) return;
  seconds = std::max(0.0, seconds);
  time_.BeginFrame(seconds);
  // A clock that follows the system moves by itself.
  if (deviceClock_.simulated()) deviceClock_.Advance(seconds);

  scene_->WakePending();
  scene_->StartPending();
  while (time_.BeginFixedStepIfDue()) {
    scene_->FixedUpdate();
    scene_->ResumeSequences(Sequences::Phase::FixedStep);
  }
  time_.EndFixedSteps();
  scene_->Update();
  scene_->ResumeSequences(Sequences::Phase::Frame);
  scene_->EndOfFrame();
  input_.EndFrame();

  // Quitting wins over a scene change asked for in the same frame; Quit drops the pending one.
  if (quitRequested_) {
    Quit();
    return;
  }
  if (pendingScene_ >= 0) {
    const int index = pendingScene_;
    // Cleared before building, so that a LoadScene from the new scene's wake or start steps is
    // kept for the next frame.
    pendingScene_ = -1;
    // The old scene is destroyed before the wipe, so its last writes are erased too, and the new
    // scene is built on an empty store.
    scene_.reset();
    if (pendingWipe_) store_->DeleteAll();
    pendingWipe_ = false;
    BuildScene(index);
  }
  // What the frame played starts together, at the volumes the frame left.
  audio_.Commit(mixer_);
  store_->Commit();
}

void Engine::LoadScene(int index) { pendingScene_ = index; }

void Engine::WipeStoreAndReload() {
  // Wiped at once for whatever reads the store later in this frame, and again when the old scene
  // is gone.
  store_->DeleteAll();
  pendingWipe_ = true;
  LoadScene(0);
}

void Engine::Quit() {
  quitRequested_ = false;
  if (!running()) return;
  scene_->Quit();
  scene_.reset();
  audio_.StopAll();
  audio_.Commit(mixer_);
  pendingScene_ = -1;
  handing_.clear();
  if (pendingWipe_) store_->DeleteAll();
  pendingWipe_ = false;
  input_.EndFrame();
  store_->Commit();
  store_->Sync();
}

}  // namespace cavetap
