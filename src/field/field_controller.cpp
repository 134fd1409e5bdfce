#include "field/field_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/decimal.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "field/feedback.h"
#include "lang/game_texts.h"
#include "state/data_controller.h"
#include "state/gold.h"
#include "toolkit/if_set.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

// A new game can be carried far past the ceiling only by a wrapped sum; such a
// balance comes back as the ceiling.
constexpr std::int64_t kWrappedBalance = -9'000'000'000'000'000'001;

}  // namespace

void FieldController::Start() {
  ShowCurrentStage();
  data_.LoadDailyButton(*this);
  StartNewDayIfDue();
  StartSequence(FoundGemCycle());
  StartSequence(IncomeTick());
  if (data_.SaveTimeAfter > 60 && data_.GetGoldPerSec2 > 0 && shell != nullptr) shell->OfferWelcomeBack();
  if (data_.Gold <= kWrappedBalance) data_.Gold = goldLimit;
}

// ---- Taps and swipes ----

void FieldController::Update() {
  Input& input = engine().input();
  if (input.backPressed() && shell != nullptr) shell->AskToExit();
  if (input.pointerPressed()) pressX = input.pointerPosition().x;
  if (!input.pointerReleased()) return;

  releaseX = input.pointerPosition().x;
  if (std::fabs(pressX - releaseX) > kSwipePixels) {
    Swipe();
  } else if (!data_.screencont) {
    Tap();
  }
  pressX = 0;
  releaseX = 0;
}

void FieldController::Swipe() {
  // A swipe works even while a panel covers the field: it is one way off a locked stage.
  const std::int32_t stage = data_.Stagemode;
  if (pressX > releaseX && stage <= kLastStage - 1) {
    ChangeStage(stage + 1);
  } else if (pressX < releaseX && stage >= 1) {
    ChangeStage(stage - 1);
  }
}

void FieldController::ChangeStage(std::int32_t stage) {
  data_.Stagemode = stage;
  ShowCurrentStage();
  PlayIfSet(stageSound);
}

void FieldController::Tap() {
  PlayIfSet(tapSound);
  const GoldPaid pay = PayTap();
  if (pay.critical) PlayIfSet(criticalSound);
  data_.ClickCounter = SaturatingAdd(data_.ClickCounter, 1);
  data_.CountTowards(DailyMission::Taps);

  const Vec3 screenPoint = engine().input().pointerPosition();
  if (tapEffect != nullptr && camera != nullptr) {
    Vec3 world = camera->ScreenToWorld({screenPoint.x, screenPoint.y, 0}, engine().screen());
    world.z = 0;
    GameObject& spark = scene().InstantiateAt(*tapEffect, world);
    if (auto* squash = spark.Get<Squash>(); squash != nullptr && pay.critical) squash->strength = kCriticalSpark;
  }
  if (feedback != nullptr) feedback->TapPaid(screenPoint, pay.gold, pay.critical);
}

GoldPaid FieldController::PayTap() {
  const std::int64_t perTap = data_.GoldPerClick;
  return PayGold(data_, engine().random(), perTap, SaturatingMul(2, perTap));
}

void FieldController::Celebrate() {
  if (celebration != nullptr && celebrationParent != nullptr) scene().Instantiate(*celebration, *celebrationParent);
}

// ---- Stages and caves ----

void FieldController::ShowCurrentStage() {
  const std::int32_t stage = data_.Stagemode;
  if (stage >= 0 && stage < kStageCount) ShowStage(stage + 1);
}

void FieldController::ShowStage(int stage) {
  if (stage < 1 || stage > kStageCount) return;
  const int index = stage - 1;
  const std::string level = "Lv." + std::to_string(stage) + " ";
  const std::string name = texts ? *texts->StageName(index) : std::string();
  const std::string caveWord = texts ? texts->Get(TextId::Cave) : std::string();
  SetText(stageLabel, level + name);

  if (data_.GroundLevel < stage) {
    ShowLockPanel();
    if (lockPanel != nullptr) {
      if (auto* image = lockPanel->Get<Image>()) image->color = lockedPanelTints[index];
    }
    ShowIfSet(unlockButtons[index], true);
    SetText(caveTitle, "<size=55>" + level + caveWord + "</size>\n<size=40>+ " + name + " +</size>");
    if (stage == 1) {
      SetText(caveRequirement, "");
      SetText(cavePriceText, "");
    } else {
      const std::string needs = texts ? texts->Get(TextId::Requires) : std::string();
      SetText(caveRequirement, "<size=35>" + needs + "</size>\n<size=45>[" + caveWord + " LV." + std::to_string(stage - 1) +
                           "]</size>");
      SetText(cavePriceText, FormatGold(caveCost[index], texts));
    }
  } else {
    data_.screencont = false;
    ShowIfSet(lockPanel, false);
  }

  if (figureParent == nullptr) return;
  for (const auto& child : figureParent->children()) scene().Destroy(*child);

  const std::vector<const Template*>& figures = characters[index];
  for (std::int32_t k = kFirstCharacter[index]; k < kFirstCharacter[index + 1]; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - kFirstCharacter[index]);
    if (!data_.LoadPurchased(std::to_string(k)) || i >= figures.size() || figures[i] == nullptr) continue;
    GameObject& figure = scene().Instantiate(*figures[i], *figureParent);
    if (marker != nullptr) {
      // Carried by its character, so that it hops along.
      const Vec3 at = figure.WorldPosition();
      scene().Instantiate(*marker, figure).SetWorldPosition({at.x + 0.2f, at.y + 0.45f, 0});
    }
  }

  const std::vector<const Template*>& standing = buildings[index];
  for (std::size_t entry = 0; entry < 2 && entry < standing.size(); ++entry) {
    if (standing[entry] != nullptr) scene().Instantiate(*standing[entry], *figureParent);
  }
  for (int j = 0; j < kBuildingsPerStage; ++j) {
    const std::size_t entry = static_cast<std::size_t>(2 + j);
    const std::int32_t number = kBuildingsPerStage * index + j;
    if (!data_.LoadPurchased(BuildingKeyPrefix(number)) || entry >= standing.size() ||
        standing[entry] == nullptr) {
      continue;
    }
    scene().Instantiate(*standing[entry], *figureParent);
  }
}

void FieldController::PreviousStage() {
  const std::int32_t stage = data_.Stagemode;
  if (stage > 0) ChangeStage(stage - 1);
}

void FieldController::NextStage() {
  const std::int32_t stage = data_.Stagemode;
  if (stage <= kLastStage - 1) ChangeStage(stage + 1);
}

void FieldController::UnlockCave(int cave) {
  if (cave < 1 || cave > kStageCount) return;
  const std::int64_t cost = caveCost[cave - 1];
  if (data_.GroundLevel != cave - 1 || data_.Gold < cost) {
    PlayIfSet(refusalSound);
    return;
  }
  data_.Gold = SaturatingSub(data_.Gold, cost);
  data_.GroundLevel = cave;
  CelebrateUnlock();
  if (feedback != nullptr) feedback->CoinsFromPointer();
  if (cave == 1 && data_.TutoArrow == 0) {
    ShowIfSet(nextTutorialArrow, true);
    ShowIfSet(caveTutorialArrow, false);
    data_.TutoArrow = 1;
  }
}

void FieldController::ShowLockPanel() {
  data_.screencont = true;
  ShowIfSet(lockPanel, true);
  for (GameObject* button : unlockButtons) ShowIfSet(button, false);
}

void FieldController::CelebrateUnlock() {
  data_.screencont = false;
  ShowIfSet(lockPanel, false);
  PlayIfSet(coinSound);
  PlayIfSet(popSound);
  if (unlockCelebration != nullptr && unlockCelebrationParent != nullptr) {
    scene().Instantiate(*unlockCelebration, *unlockCelebrationParent);
  }
  Celebrate();
}

// ---- Daily missions ----

void FieldController::ClaimMission(bool& claimed, DailyMission mission, std::int32_t count) {
  if (claimed) return;
  if (count < data_.rules().target(mission)) {
    PlayIfSet(refusalSound);
    return;
  }
  PlayIfSet(coinSound);
  data_.Gold = SaturatingAdd(data_.Gold, SaturatingMul(data_.rules().reward(mission), data_.GoldPerClick));
  claimed = true;
  data_.SaveDailyButton(*this);
  ShowIfSet(claimButtons[static_cast<std::size_t>(mission)], false);
  if (feedback != nullptr) feedback->CoinsFromPointer();
}

void FieldController::ClaimTaps() { ClaimMission(isClick, DailyMission::Taps, data_.Click24hour); }
void FieldController::ClaimPlayTime() { ClaimMission(isPlaytime, DailyMission::PlaySeconds, data_.Play24hour); }
void FieldController::ClaimRecharges() { ClaimMission(isResetSkill, DailyMission::Recharges, data_.Reset24hour); }
void FieldController::ClaimBoxes() { ClaimMission(isBoxOpen, DailyMission::Boxes, data_.Box24hour); }
void FieldController::ClaimVideos() { ClaimMission(isWatchAd, DailyMission::Videos, data_.WatchAD24hour); }

void FieldController::ClaimDailyClear() {
  if (isDailyClear) return;
  if (!isClick || !isPlaytime || !isBoxOpen || !isResetSkill) {
    PlayIfSet(refusalSound);
    return;
  }
  PlayIfSet(coinSound);
  data_.Gem = SaturatingAdd32(data_.Gem, data_.rules().clearGems);
  isDailyClear = true;
  data_.SaveDailyButton(*this);
  ShowIfSet(claimButtons[5], false);
  if (feedback != nullptr) feedback->CoinsFromPointer(Feedback::Counter::Gems);
}

void FieldController::StartNewDayIfDue() {
  const LocalDateTime today = engine().deviceClock().Now();
  if (data_.TimeDays == today.day && data_.TimeMonth == today.month && data_.TimeYears == today.year) {
    ShowClaimButtons();
  } else {
    ClearMissionClaims();
  }
}

void FieldController::ClearMissionClaims() {
  const LocalDateTime today = engine().deviceClock().Now();
  data_.TimeYears = today.year;
  data_.TimeMonth = today.month;
  data_.TimeDays = today.day;
  isClick = isPlaytime = isResetSkill = isBoxOpen = isDailyClear = isWatchAd = false;
  data_.SaveDailyButton(*this);
  data_.Click24hour = 0;
  data_.Play24hour = 0;
  data_.Reset24hour = 0;
  data_.Box24hour = 0;
  data_.WatchAD24hour = 0;
  for (GameObject* button : claimButtons) ShowIfSet(button, true);
}

void FieldController::ShowClaimButtons() {
  const std::array<bool, 6> claimed = {isClick, isPlaytime, isResetSkill, isBoxOpen, isWatchAd, isDailyClear};
  for (std::size_t i = 0; i < claimButtons.size(); ++i) ShowIfSet(claimButtons[i], !claimed[i]);
}

// ---- The income tick and the found gem ----

Task FieldController::IncomeTick() {
  for (;;) {
    co_await WaitSeconds(1);
    PayGold(data_, data_.GetGoldPerSec2);
    data_.CountTowards(DailyMission::PlaySeconds);
    WriteStatusPanel();
    WriteMissionRows();
    StartNewDayIfDue();
  }
}

void FieldController::WriteStatusPanel() {
  if (statusText == nullptr || texts == nullptr) return;
  const std::int64_t gold = data_.Gold;
  statusText->text = StatusPanelText(gold);
  // The panel says the new balance; the player sees it count up there.
  if (feedback != nullptr) {
    feedback->CounterWritten(gold, data_.GetGoldPerSec2, [this](std::int64_t shown) { return StatusPanelText(shown); });
  }
}

std::string FieldController::StatusPanelText(std::int64_t gold) const {
  if (texts == nullptr) return {};
  return "<size=24>       " + texts->Gold(gold) + "\n       " + texts->N0(data_.Gem) +
         "</size>\n<size=20>" + texts->Gold(data_.GoldPerClick) + texts->Get(TextId::PerTap) + "\n" +
         texts->Gold(data_.GetGoldPerSec2) + texts->Get(TextId::PerSecond) + "</size>";
}

void FieldController::WriteMissionRows() {
  if (texts != nullptr) {
    const GameTexts& t = *texts;
    auto task = [](const std::string& line) { return "</size>\n<color=#FFDC00><size=20>" + line + "</size></color>"; };
    const GameRules& rules = data_.rules();
    const auto target = [&rules](DailyMission mission) { return " / " + std::to_string(rules.target(mission)); };
    // Play time reads MM:SS, at most what it counts to (an hour reads 60:00).
    const auto clock = [&rules](std::int32_t seconds) {
      seconds = std::min(seconds, rules.playSecondsCounted);
      return FormatTwoDigits(seconds / 60) + ":" + FormatTwoDigits(seconds % 60);
    };
    SetText(missionRows[0], "<size=25>" + t.Get(TextId::Taps) + "\n" + t.N0(data_.Click24hour) + target(DailyMission::Taps) +
                          task(t.Get(TextId::TapsMission)));
    SetText(missionRows[1], "<size=25>" + t.Get(TextId::PlayTime) + "\n" + clock(data_.Play24hour) + " / " +
                          clock(rules.target(DailyMission::PlaySeconds)) + task(t.Get(TextId::PlayMission)));
    SetText(missionRows[2], "<size=25>" + t.Get(TextId::Recharges) + "\n" + std::to_string(data_.Reset24hour) +
                          target(DailyMission::Recharges) + task(t.Get(TextId::RechargesMission)));
    SetText(missionRows[3], "<size=25>" + t.Get(TextId::RandomBox) + "\n" + std::to_string(data_.Box24hour) + target(DailyMission::Boxes) +
                          task(t.Get(TextId::BoxesMission)));
    SetText(missionRows[4], "<size=25>" + t.Get(TextId::WatchVideo) + "\n" + std::to_string(data_.WatchAD24hour) +
                          target(DailyMission::Videos) + task(t.Get(TextId::VideosMission)));
    SetText(missionRows[5], "<size=25>" + t.Get(TextId::DailyClear) + task(t.Get(TextId::ClearMission)));
  }
  const LocalDateTime now = engine().deviceClock().Now();
  SetText(missionRows[6], now.HH() + ":" + now.mm() + ":" + now.ss());
}

Task FieldController::FoundGemCycle() {
  for (;;) {
    co_await WaitSeconds(360);
    if (foundGem == nullptr) continue;
    if (!foundGem->activeInHierarchy()) {
      foundGem->SetActive(true);
      co_await WaitSeconds(60);
      if (foundGem->activeInHierarchy()) foundGem->SetActive(false);
    } else {
      foundGem->SetActive(false);
    }
  }
}

// ---- The console's view ----

void FieldController::Expose(Inspector& inspector) {
  auto target = inspector.Expose("InstateManager", *this);
  target.Link("interfaces", shell).Link("loacalmanage", texts).Link("camerapos", camera);
  target.Field("x1", pressX)
      .Field("x2", releaseX)
      .Field("dName", dName)
      .Field("isClick", isClick)
      .Field("isPlaytime", isPlaytime)
      .Field("isResetSkill", isResetSkill)
      .Field("isBoxOpen", isBoxOpen)
      .Field("isDailyClear", isDailyClear)
      .Field("isWatchAd", isWatchAd)
      .Widget("chainsd", tapSound)
      .Widget("criticalsd", criticalSound)
      .Link("feedback", feedback)
      .Widget("stagesd", stageSound)
      .Widget("newcoinsd", coinSound)
      .Widget("popsd", popSound)
      .Widget("nopesd", refusalSound)
      .Widget("gemprefab", tapEffect)
      .Widget("particleInst", celebration)
      .Widget("particleParent", celebrationParent)
      .Widget("totalTx", statusText)
      .Widgets("rewtx", std::span<Label* const>(missionRows))
      .Widget("startgem", foundGem)
      .Widget("instateParent", figureParent)
      .Widget("secPrefab", marker)
      .Widget("stageInfo", stageLabel)
      .Widget("stagepanel", lockPanel)
      .Widget("caveTitle", caveTitle)
      .Widget("caveReq", caveRequirement)
      .Widget("stageCostTx", cavePriceText)
      .Widget("instateUnlockPn", unlockCelebration)
      .Widget("instateUnlockParent", unlockCelebrationParent)
      .Widget("startbutton0", nextTutorialArrow)
      .Widget("startbutton1", caveTutorialArrow)
      .Value("goldLimit", {[this] { return std::to_string(goldLimit); },
                           [](std::string_view) -> std::optional<std::string> { return "goldLimit is fixed"; }});
  for (int s = 0; s < kStageCount; ++s) {
    const std::string n = std::to_string(s + 1);
    target.Widgets("characters" + n, std::span<const Template* const>(characters[s]))
        .Widgets("building" + n, std::span<const Template* const>(buildings[s]))
        .Widget("stagebt" + n, unlockButtons[s])
        .Field("Cave" + n + "Cost", caveCost[s])
        .Call("Stageinstate" + n, [this, s] { ShowStage(s + 1); })
        .Call("GroundUnlock" + n, [this, s] { UnlockCave(s + 1); });
  }
  for (int i = 0; i < 6; ++i) target.Widget("bt" + std::to_string(i + 1), claimButtons[i]);
  target.Call("ClickDate", [this] { PayTap(); });
  const std::pair<const char*, void (FieldController::*)()> operations[] = {
      {"ParticleManager", &FieldController::Celebrate},
      {"StageinstateSwitch", &FieldController::ShowCurrentStage},
      {"LeftButton", &FieldController::PreviousStage},
      {"RightButton", &FieldController::NextStage},
      {"StageSimpleData", &FieldController::ShowLockPanel},
      {"GroundSimpleData", &FieldController::CelebrateUnlock},
      {"Click", &FieldController::ClaimTaps},
      {"PlayTIme", &FieldController::ClaimPlayTime},
      {"ResetSkill", &FieldController::ClaimRecharges},
      {"BoxOpen", &FieldController::ClaimBoxes},
      {"WatchedAd", &FieldController::ClaimVideos},
      {"DailyClear", &FieldController::ClaimDailyClear},
      {"ResetDailly", &FieldController::StartNewDayIfDue},
      {"BTCheck", &FieldController::ShowClaimButtons},
  };
  for (const auto& [name, operation] : operations) target.Call(name, [this, call = operation] { (this->*call)(); });
}

}  // namespace cavetap
