/*
 * Owns the game's services and the current scene, and drives them one frame at a time. Scene
 * changes and quitting are only requested during a frame and carried out at its end, after the
 * scene's updates have finished. Each frame ends by committing the store.
 */
#include "platform/engine.h"

#include "platform/folder_cloud_saves.h"
#include "platform/simulated_ad_service.h"

namespace cavetap {

Engine::Engine(const StoreFactory& openStore, DeviceClock clock, EngineOptions options,
               std::unique_ptr<AdService> ads, std::unique_ptr<CloudSaves> cloud)
    : options_(options),
      store_(openStore(log_)),
      deviceClock_(clock),
      time_(options.fixedSeconds),
      random_(options.seed),
      purchases_(options.products),
      ads_(ads ? std::move(ads) : std::make_unique<SimulatedAdService>()),
      cloud_(cloud ? std::move(cloud)
                   : std::make_unique<FolderCloudSaves>(
                         options.cloudFolder.empty() ? FolderCloudSaves::DefaultFolder() : options.cloudFolder,
                         &log_)) {
  // The factory may yield no store; an in-memory one takes its place, so later code can use store_
  // unchecked.
  if (!store_) {
    log_.Warning("Progress is kept in memory only and will be lost when the game closes.");
    store_ = std::make_unique<MemoryStore>();
  }
}

Engine::~Engine() {
  // The scene goes first, so anything its teardown stores is still committed.
  scene_.reset();
  store_->Commit();
}

void Engine::BuildScene(int index) {
  scene_ = std::make_unique<Scene>(*this);
  // An index outside the list leaves the new scene unfilled.
  if (index >= 0 && static_cast<std::size_t>(index) < scenes_.size()) scenes_[index](*scene_);
  scene_->WakePending();
  scene_->StartPending();
}

void Engine::Launch() {
  if (running()) return;
  // A fresh launch is heard at full volume, whatever the last run left.
  audio_.SetVolume(1);
  BuildScene(0);
  store_->Commit();
}

void Engine::RunFrame() {
  if (!running()) return;
  time_.BeginFrame(options_.frameSeconds);
  if (deviceClock_.simulated()) deviceClock_.Advance(options_.frameSeconds);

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

  // Quitting outranks a pending scene change, which Quit() discards.
  if (quitRequested_) {
    Quit();
    return;
  }
  if (pendingScene_ >= 0) {
    const int index = pendingScene_;
    // Cleared before building, so a load requested while the new scene is built stays pending for
    // the next frame.
    pendingScene_ = -1;
    scene_.reset();
    // Wiped a second time, because the old scene may have stored progress again after the request
    // or during its teardown.
    if (pendingWipe_) store_->DeleteAll();
    pendingWipe_ = false;
    BuildScene(index);
  }
  store_->Commit();
}

void Engine::LoadScene(int index) { pendingScene_ = index; }

void Engine::WipeStoreAndReload() {
  store_->DeleteAll();
  pendingWipe_ = true;
  LoadScene(0);
}

void Engine::Quit() {
  // Cleared even when nothing is running, so a stale request cannot end the next launch after one
  // frame.
  quitRequested_ = false;
  if (!running()) return;
  scene_->Quit();
  scene_.reset();
  pendingScene_ = -1;
  if (pendingWipe_) store_->DeleteAll();
  pendingWipe_ = false;
  input_.EndFrame();
  store_->Commit();
  store_->Sync();
}

}  // namespace cavetap
