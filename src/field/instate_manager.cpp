#include "field/instate_manager.h"

#include <cmath>

#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/inspector.h"
#include "state/data_controller.h"
#include "state/gold.h"
#include "ui/interface.h"

namespace cavetap {
namespace {
void PlayIfSet(AudioSource* sound) {
  if (sound != nullptr) sound->Play();
}
}  // namespace

void InstateManager::Update() {
  Input& input = engine().input();
  if (input.backPressed() && interfaces != nullptr) interfaces->Exitpn();
  if (input.pointerPressed()) x1 = input.pointerPosition().x;
  if (!input.pointerReleased()) return;

  x2 = input.pointerPosition().x;
  if (std::fabs(x1 - x2) > kSwipePixels) {
    Swipe();
  } else if (!data_.screencont) {
    Tap();
  }
  x1 = 0;
  x2 = 0;
}

void InstateManager::Swipe() {
  // A swipe works even while a panel covers the field: it is one way off a locked stage.
  const std::int32_t stage = data_.Stagemode;
  if (x1 > x2 && stage <= kLastStage - 1) {
    data_.Stagemode = stage + 1;
  } else if (x1 < x2 && stage >= 1) {
    data_.Stagemode = stage - 1;
  } else {
    return;
  }
  StageinstateSwitch();
  PlayIfSet(stagesd);
}

void InstateManager::Tap() {
  PlayIfSet(chainsd);
  ClickDate();
  data_.ClickCounter = SaturatingAdd(data_.ClickCounter, 1);
  if (data_.Click24hour < kDailyTaps) data_.Click24hour = data_.Click24hour + 1;

  if (gemprefab != nullptr && camerapos != nullptr) {
    const Vec3 screenPoint = engine().input().pointerPosition();
    Vec3 world = camerapos->ScreenToWorld({screenPoint.x, screenPoint.y, 0}, engine().screen());
    world.z = 0;
    scene().InstantiateAt(*gemprefab, world);
  }
}

void InstateManager::ClickDate() {
  if (data_.Gold >= goldLimit) return;
  const std::int32_t roll = engine().random().Range(1, 100);
  const std::int64_t perTap = data_.GoldPerClick;
  const std::int64_t paid = roll > data_.Criticalclick ? perTap : SaturatingMul(2, perTap);
  data_.Gold = SaturatingAdd(data_.Gold, paid);
}

void InstateManager::ParticleManager() {
  if (particleInst != nullptr && particleParent != nullptr) scene().Instantiate(*particleInst, *particleParent);
}

void InstateManager::StageinstateSwitch() {
  // The stages and their producers are placed here once the field knows them.
}

void InstateManager::Expose(Inspector& inspector) {
  inspector.Expose("InstateManager", *this)
      .Field("x1", x1)
      .Field("x2", x2)
      .Field("dName", dName)
      .Field("isClick", isClick)
      .Field("isPlaytime", isPlaytime)
      .Field("isResetSkill", isResetSkill)
      .Field("isBoxOpen", isBoxOpen)
      .Field("isDailyClear", isDailyClear)
      .Field("isWatchAd", isWatchAd)
      .Widget("chainsd", chainsd)
      .Widget("stagesd", stagesd)
      .Widget("gemprefab", gemprefab)
      .Widget("particleInst", particleInst)
      .Widget("particleParent", particleParent)
      .Call("ClickDate", [this] { ClickDate(); })
      .Call("ParticleManager", [this] { ParticleManager(); })
      .Call("StageinstateSwitch", [this] { StageinstateSwitch(); })
      .Value("goldLimit", {[this] { return std::to_string(goldLimit); },
                           [](std::string_view) -> std::optional<std::string> { return "goldLimit is fixed"; }});
}

}  // namespace cavetap
