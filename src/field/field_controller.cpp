#include "field/field_controller.h"

#include <cmath>

#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "field/cave_stages.h"
#include "field/daily_missions.h"
#include "field/feedback.h"
#include "field/field_shell.h"
#include "lang/game_texts.h"
#include "state/data_controller.h"
#include "state/gold.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

// A new game can be carried far past the ceiling only by a wrapped sum; such a
// balance comes back as the ceiling.
constexpr std::int64_t kWrappedBalance = -9'000'000'000'000'000'001;

}  // namespace

FieldController::FieldController(const FieldControllerDef& def)
    : parts(def), goldLimit(def.data.rules().goldLimit), data_(def.data) {}

// The stages show and the missions load first, as parts of their own.
void FieldController::Start() {
  StartSequence(FoundGemCycle());
  StartSequence(IncomeTick());
  if (data_.SecondsAway > 60 && data_.GoldPerSecond > 0) parts.shell.OfferWelcomeBack();
  if (data_.Gold <= kWrappedBalance) data_.Gold = goldLimit;
}

// ---- Taps and swipes ----

void FieldController::Update() {
  Input& input = engine().input();
  if (input.backPressed()) parts.shell.AskToExit();
  // A drag that began on a panel (the cover of a locked cave) is no tap, but it may be a swipe.
  if (const auto& drag = input.dragOverControls(); drag && std::fabs(drag->fromX - drag->toX) > kSwipePixels) {
    pressX = drag->fromX;
    releaseX = drag->toX;
    Swipe();
    pressX = 0;
    releaseX = 0;
  }
  if (input.pointerPressed()) pressX = input.pointerPosition().x;
  if (!input.pointerReleased()) return;

  releaseX = input.pointerPosition().x;
  if (std::fabs(pressX - releaseX) > kSwipePixels) {
    Swipe();
  } else if (!data_.fieldCovered) {
    Tap();
  }
  pressX = 0;
  releaseX = 0;
}

void FieldController::Swipe() {
  // A swipe works even while a panel covers the field: it is one way off a locked stage.
  const std::int32_t stage = data_.ShownStage;
  if (pressX > releaseX && stage <= CaveStages::kLastStage - 1) {
    parts.stages.ChangeStage(stage + 1);
  } else if (pressX < releaseX && stage >= 1) {
    parts.stages.ChangeStage(stage - 1);
  }
}

void FieldController::Tap() {
  parts.tapSound.Play();
  const GoldPaid pay = PayTap();
  if (pay.critical) parts.criticalSound.Play();
  data_.TapCount = SaturatingAdd(data_.TapCount, 1);
  data_.CountTowards(DailyMission::Taps);

  const Vec3 screenPoint = engine().input().pointerPosition();
  Vec3 world = parts.camera.ScreenToWorld({screenPoint.x, screenPoint.y, 0}, engine().screen());
  world.z = 0;
  GameObject& spark = scene().InstantiateAt(parts.tapEffect, world);
  if (auto* squash = spark.Get<Squash>(); squash != nullptr && pay.critical) squash->strength = kCriticalSpark;
  parts.feedback.TapPaid(screenPoint, pay.gold, pay.critical);
}

GoldPaid FieldController::PayTap() {
  const std::int64_t perTap = data_.GoldPerClick;
  return PayGold(data_, engine().random(), perTap, SaturatingMul(2, perTap));
}

// ---- The income tick and the found gem ----

Task FieldController::IncomeTick() {
  for (;;) {
    co_await WaitSeconds(1);
    PayGold(data_, data_.GoldPerSecond);
    data_.CountTowards(DailyMission::PlaySeconds);
    WriteStatusPanel();
    parts.missions.WriteMissionRows();
    parts.missions.StartNewDayIfDue();
  }
}

void FieldController::WriteStatusPanel() {
  const std::int64_t gold = data_.Gold;
  parts.statusText.text = StatusPanelText(gold);
  // The panel says the new balance; the player sees it count up there.
  parts.feedback.CounterWritten(gold, data_.GoldPerSecond,
                                [this](std::int64_t shown) { return StatusPanelText(shown); });
}

std::string FieldController::StatusPanelText(std::int64_t gold) const {
  const GameTexts& t = parts.texts;
  return "<size=24>       " + t.Gold(gold) + "\n       " + t.N0(data_.Gem) + "</size>\n<size=20>" +
         t.Gold(data_.GoldPerClick) + t.Get(TextId::PerTap) + "\n" + t.Gold(data_.GoldPerSecond) +
         t.Get(TextId::PerSecond) + "</size>";
}

Task FieldController::FoundGemCycle() {
  GameObject& gem = parts.foundGem;
  for (;;) {
    co_await WaitSeconds(360);
    if (!gem.activeInHierarchy()) {
      gem.SetActive(true);
      co_await WaitSeconds(60);
      if (gem.activeInHierarchy()) gem.SetActive(false);
    } else {
      gem.SetActive(false);
    }
  }
}

// ---- The console's view ----

void FieldController::Expose(Inspector& inspector) {
  auto target = inspector.Expose("InstateManager", *this);
  target.Links({
      {"interfaces", &parts.shell},
      {"loacalmanage", &parts.texts},
      {"camerapos", &parts.camera},
      {"feedback", &parts.feedback},
  });
  target.Fields({{"x1", &pressX}, {"x2", &releaseX}});
  target.Widgets({
      {"chainsd", &parts.tapSound},
      {"criticalsd", &parts.criticalSound},
      {"gemprefab", &parts.tapEffect},
      {"totalTx", &parts.statusText},
      {"startgem", &parts.foundGem},
  });
  target.Value("goldLimit", {[this] { return std::to_string(goldLimit); },
                             [](std::string_view) -> std::optional<std::string> { return "goldLimit is fixed"; }});
  target.Call("ClickDate", [this] { PayTap(); });
}

}  // namespace cavetap
