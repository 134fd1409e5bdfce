/*
 * Runs the play field: gestures become stage changes or paid taps, and the chosen stage is built
 * from what the player owns. Update handles input, while two endless sequences begun in Start pay
 * the income and show the found gem. Balances, counters and the stage index live in data_, and the
 * scene is rebuilt or rewritten from them. While data_.screencont is set by the panel of a locked
 * stage, taps are ignored but swipes still work. Stage numbers passed to methods count from 1;
 * Stagemode and the arrays count from 0.
 */
#include "field/instate_manager.h"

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

// The saved claim flags must be loaded before the day check, which on the same day shows the claim
// buttons by them. The income sequence waits a second before it first pays, so the balance
// correction at the end still comes ahead of it.
void InstateManager::Start() {
  ShowCurrentStage();
  data_.LoadDailyButton(*this);
  StartNewDayIfDue();
  StartSequence(FoundGemCycle());
  StartSequence(IncomeTick());
  if (data_.SaveTimeAfter > 60 && data_.GetGoldPerSec2 > 0 && shell != nullptr) shell->OfferWelcomeBack();
  if (data_.Gold <= kWrappedBalance) data_.Gold = goldLimit;
}

// ---- Taps and swipes ----

void InstateManager::Update() {
  // A press only stores x1; everything below the release check runs once per gesture and compares
  // x1 with x2, so vertical movement plays no part.
  Input& input = engine().input();
  if (input.backPressed() && shell != nullptr) shell->AskToExit();
  if (input.pointerPressed()) x1 = input.pointerPosition().x;
  if (!input.pointerReleased()) return;

  x2 = input.pointerPosition().x;
  // Exactly 500 pixels is still a tap: 900 to 400 pays gold, 901 to 400 changes the stage.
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
  // Dragging left goes forward. With kLastStage at 8 the index can move from 7 to 8, and a further
  // swipe there does nothing.
  if (x1 > x2 && stage <= kLastStage - 1) {
    ChangeStage(stage + 1);
  } else if (x1 < x2 && stage >= 1) {
    ChangeStage(stage - 1);
  }
}

void InstateManager::ChangeStage(std::int32_t stage) {
  // Stored first, because ShowCurrentStage reads the stage to build from data_.
  data_.Stagemode = stage;
  ShowCurrentStage();
  PlayIfSet(stagesd);
}

void InstateManager::Tap() {
  PlayIfSet(chainsd);
  const GoldPaid pay = PayTap();
  if (pay.critical) PlayIfSet(criticalsd);
  data_.ClickCounter = SaturatingAdd(data_.ClickCounter, 1);
  data_.CountTowards(DailyMission::Taps);

  const Vec3 screenPoint = engine().input().pointerPosition();
  if (gemprefab != nullptr && camerapos != nullptr) {
    // The pointer gives screen pixels but the effect stands in the world, so the point is
    // converted and z set to 0, whatever depth the camera returns. The feedback call below takes
    // the unconverted point.
    Vec3 world = camerapos->ScreenToWorld({screenPoint.x, screenPoint.y, 0}, engine().screen());
    world.z = 0;
    GameObject& spark = scene().InstantiateAt(*gemprefab, world);
    if (auto* squash = spark.Get<Squash>(); squash != nullptr && pay.critical) squash->strength = kCriticalSpark;
  }
  if (feedback != nullptr) feedback->TapPaid(screenPoint, pay.gold, pay.critical);
}

// Settles only the gold: the plain amount, or twice that on a critical tap. The doubling
// saturates, so a very large GoldPerClick does not wrap. Sounds, counters and effects are left to
// Tap.
GoldPaid InstateManager::PayTap() {
  const std::int64_t perTap = data_.GoldPerClick;
  return PayGold(data_, engine().random(), perTap, SaturatingMul(2, perTap));
}

void InstateManager::Celebrate() {
  if (particleInst != nullptr && particleParent != nullptr) scene().Instantiate(*particleInst, *particleParent);
}

// ---- Stages and caves ----

void InstateManager::ShowCurrentStage() {
  const std::int32_t stage = data_.Stagemode;
  if (stage >= 0 && stage < kStageCount) ShowStage(stage + 1);
}

// Settles the panel first, then rebuilds the field under instateParent. The rebuild runs for
// locked stages too, so UnlockCave only has to take the panel away.
void InstateManager::ShowStage(int stage) {
  if (stage < 1 || stage > kStageCount) return;
  const int index = stage - 1;
  const std::string level = "Lv." + std::to_string(stage) + " ";
  const std::string name = texts ? *texts->StageName(index) : std::string();
  const std::string caveWord = texts ? texts->caveFN : std::string();
  SetText(stageInfo, level + name);

  // With GroundLevel at 3, stages 1 to 3 are open and stage 4 gets the panel.
  if (data_.GroundLevel < stage) {
    // This hides every unlock button, so it must come before this stage's own button is shown.
    StageSimpleData();
    if (stagepanel != nullptr) {
      if (auto* image = stagepanel->Get<Image>()) image->color = lockedPanelTints[index];
    }
    ShowIfSet(stagebt[index], true);
    SetText(caveTitle, "<size=55>" + level + caveWord + "</size>\n<size=40>+ " + name + " +</size>");
    // The first stage has no earlier cave to require. Its lines are blanked, or they would keep
    // the text of the last locked stage shown.
    if (stage == 1) {
      SetText(caveReq, "");
      SetText(stageCostTx, "");
    } else {
      const std::string needs = texts ? texts->needsFN : std::string();
      SetText(caveReq, "<size=35>" + needs + "</size>\n<size=45>[" + caveWord + " LV." + std::to_string(stage - 1) +
                           "]</size>");
      SetText(stageCostTx, FormatGold(caveCost[index], texts));
    }
  } else {
    data_.screencont = false;
    ShowIfSet(stagepanel, false);
  }

  if (instateParent == nullptr) return;
  for (const auto& child : instateParent->children()) scene().Destroy(*child);

  const std::vector<const Template*>& figures = characters[index];
  // Each entry of kFirstCharacter starts a stage's range and the next one ends it, so the array
  // needs one entry more than there are stages. With neighbouring entries 10 and 14, k runs from
  // 10 to 13 and i from 0 to 3; purchases are looked up by k, templates by i.
  for (std::int32_t k = kFirstCharacter[index]; k < kFirstCharacter[index + 1]; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - kFirstCharacter[index]);
    if (!data_.LoadPurchased(std::to_string(k)) || i >= figures.size() || figures[i] == nullptr) continue;
    GameObject& figure = scene().Instantiate(*figures[i], *instateParent);
    if (secPrefab != nullptr) {
      // Carried by its character, so that it hops along.
      const Vec3 at = figure.WorldPosition();
      scene().Instantiate(*secPrefab, figure).SetWorldPosition({at.x + 0.2f, at.y + 0.45f, 0});
    }
  }

  const std::vector<const Template*>& buildings = building[index];
  for (std::size_t entry = 0; entry < 2 && entry < buildings.size(); ++entry) {
    if (buildings[entry] != nullptr) scene().Instantiate(*buildings[entry], *instateParent);
  }
  for (int j = 0; j < kBuildingsPerStage; ++j) {
    const std::size_t entry = static_cast<std::size_t>(2 + j);
    // The first two entries were placed above without a purchase, hence the offset of 2. Building
    // numbers run on across stages: if there were 5 per stage, index 2 and j 3 would give number
    // 13, found at entry 5.
    const std::int32_t number = kBuildingsPerStage * index + j;
    if (!data_.LoadPurchased(BuildingKeyPrefix(number)) || entry >= buildings.size() ||
        buildings[entry] == nullptr) {
      continue;
    }
    scene().Instantiate(*buildings[entry], *instateParent);
  }
}

void InstateManager::LeftButton() {
  const std::int32_t stage = data_.Stagemode;
  if (stage > 0) ChangeStage(stage - 1);
}

void InstateManager::RightButton() {
  const std::int32_t stage = data_.Stagemode;
  if (stage <= kLastStage - 1) ChangeStage(stage + 1);
}

void InstateManager::UnlockCave(int cave) {
  if (cave < 1 || cave > kStageCount) return;
  const std::int64_t cost = caveCost[cave - 1];
  // Caves open strictly in order: at GroundLevel 3 only cave 4 passes, so pressing again for an
  // opened cave does not charge twice. Gold equal to the cost is enough.
  if (data_.GroundLevel != cave - 1 || data_.Gold < cost) {
    PlayIfSet(nopesd);
    return;
  }
  data_.Gold = SaturatingSub(data_.Gold, cost);
  data_.GroundLevel = cave;
  GroundSimpleData();
  if (feedback != nullptr) feedback->CoinsFromPointer();
  if (cave == 1 && data_.TutoArrow == 0) {
    ShowIfSet(startbutton0, true);
    ShowIfSet(startbutton1, false);
    data_.TutoArrow = 1;
  }
}

void InstateManager::StageSimpleData() {
  data_.screencont = true;
  ShowIfSet(stagepanel, true);
  for (GameObject* button : stagebt) ShowIfSet(button, false);
}

// Changes neither balance nor level; UnlockCave settles both before calling it.
void InstateManager::GroundSimpleData() {
  data_.screencont = false;
  ShowIfSet(stagepanel, false);
  PlayIfSet(newcoinsd);
  PlayIfSet(popsd);
  if (instateUnlockPn != nullptr && instateUnlockParent != nullptr) {
    scene().Instantiate(*instateUnlockPn, *instateUnlockParent);
  }
  Celebrate();
}

// ---- Daily missions ----

void InstateManager::ClaimMission(bool& claimed, DailyMission mission, std::int32_t count) {
  // `claimed` refers to the member flag itself, so setting it below is what stops a second
  // payment. A claimed mission returns silently; one short of its target plays the refusal sound.
  if (claimed) return;
  if (count < data_.rules().target(mission)) {
    PlayIfSet(nopesd);
    return;
  }
  PlayIfSet(newcoinsd);
  // The reward is counted in taps: 50 at 20 gold per tap pays 1,000. Both steps saturate, so a
  // large balance does not wrap.
  data_.Gold = SaturatingAdd(data_.Gold, SaturatingMul(data_.rules().reward(mission), data_.GoldPerClick));
  claimed = true;
  // The flag must be set before this call, which is handed this object to save its claims.
  data_.SaveDailyButton(*this);
  // The enum value doubles as the index into bt, so DailyMission must keep the order
  // ShowClaimButtons uses.
  ShowIfSet(bt[static_cast<std::size_t>(mission)], false);
  if (feedback != nullptr) feedback->CoinsFromPointer();
}

void InstateManager::ClaimTaps() { ClaimMission(isClick, DailyMission::Taps, data_.Click24hour); }
void InstateManager::ClaimPlayTime() { ClaimMission(isPlaytime, DailyMission::PlaySeconds, data_.Play24hour); }
void InstateManager::ClaimRecharges() { ClaimMission(isResetSkill, DailyMission::Recharges, data_.Reset24hour); }
void InstateManager::ClaimBoxes() { ClaimMission(isBoxOpen, DailyMission::Boxes, data_.Box24hour); }
void InstateManager::ClaimVideos() { ClaimMission(isWatchAd, DailyMission::Videos, data_.WatchAD24hour); }

void InstateManager::ClaimDailyClear() {
  if (isDailyClear) return;
  // Four missions must be claimed, not merely completed; the video mission is not asked for.
  if (!isClick || !isPlaytime || !isBoxOpen || !isResetSkill) {
    PlayIfSet(nopesd);
    return;
  }
  PlayIfSet(newcoinsd);
  data_.Gem = SaturatingAdd32(data_.Gem, data_.rules().clearGems);
  isDailyClear = true;
  data_.SaveDailyButton(*this);
  ShowIfSet(bt[5], false);
  if (feedback != nullptr) feedback->CoinsFromPointer(Feedback::Counter::Gems);
}

// Runs at start and on each income tick, so the day also turns while the game stays open. All
// three parts must match: 5 March and 5 April share a day number but differ in month.
void InstateManager::StartNewDayIfDue() {
  const LocalDateTime today = engine().deviceClock().Now();
  if (data_.TimeDays == today.day && data_.TimeMonth == today.month && data_.TimeYears == today.year) {
    ShowClaimButtons();
  } else {
    ClearMissionClaims();
  }
}

// Storing today's date makes the next check find the same day, so the counters are cleared once
// and not every second. The flags are cleared before the save, so that the cleared ones are saved.
void InstateManager::ClearMissionClaims() {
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
  for (GameObject* button : bt) ShowIfSet(button, true);
}

void InstateManager::ShowClaimButtons() {
  // Follows the order of bt, with the daily clear last at index 5; the members are declared in
  // another order.
  const std::array<bool, 6> claimed = {isClick, isPlaytime, isResetSkill, isBoxOpen, isWatchAd, isDailyClear};
  for (std::size_t i = 0; i < bt.size(); ++i) ShowIfSet(bt[i], !claimed[i]);
}

// ---- The income tick and the found gem ----

Task InstateManager::IncomeTick() {
  // The wait comes first, so nothing is paid at the moment of start. Paying and counting come
  // before the two writes, which then show this second's figures.
  for (;;) {
    co_await WaitSeconds(1);
    PayGold(data_, data_.GetGoldPerSec2);
    data_.CountTowards(DailyMission::PlaySeconds);
    WriteStatusPanel();
    WriteMissionRows();
    StartNewDayIfDue();
  }
}

void InstateManager::WriteStatusPanel() {
  if (totalTx == nullptr || texts == nullptr) return;
  const std::int64_t gold = data_.Gold;
  totalTx->text = StatusPanelText(gold);
  // The panel says the new balance; the player sees it count up there.
  if (feedback != nullptr) {
    // The formatter lets feedback write in-between balances in the same layout. It captures this
    // object, so it must not be called once the manager is gone.
    feedback->CounterWritten(gold, data_.GetGoldPerSec2, [this](std::int64_t shown) { return StatusPanelText(shown); });
  }
}

std::string InstateManager::StatusPanelText(std::int64_t gold) const {
  if (texts == nullptr) return {};
  return "<size=24>       " + texts->Gold(gold) + "\n       " + texts->N0(data_.Gem) +
         "</size>\n<size=20>" + texts->Gold(data_.GoldPerClick) + texts->perclickFN + "\n" +
         texts->Gold(data_.GetGoldPerSec2) + texts->persecFN + "</size>";
}

void InstateManager::WriteMissionRows() {
  if (texts != nullptr) {
    const GameTexts& t = *texts;
    // Begins by closing the size tag each row opens before its title.
    auto task = [](const std::string& line) { return "</size>\n<color=#FFDC00><size=20>" + line + "</size></color>"; };
    const GameRules& rules = data_.rules();
    const auto target = [&rules](DailyMission mission) { return " / " + std::to_string(rules.target(mission)); };
    // Play time reads MM:SS, at most what it counts to (an hour reads 60:00).
    const auto clock = [&rules](std::int32_t seconds) {
      seconds = std::min(seconds, rules.playSecondsCounted);
      return FormatTwoDigits(seconds / 60) + ":" + FormatTwoDigits(seconds % 60);
    };
    SetText(rewtx[0], "<size=25>" + t.clicktxssFN + "\n" + t.N0(data_.Click24hour) + target(DailyMission::Taps) +
                          task(t.clickqsFN));
    SetText(rewtx[1], "<size=25>" + t.playtimesFN + "\n" + clock(data_.Play24hour) + " / " +
                          clock(rules.target(DailyMission::PlaySeconds)) + task(t.playqsFN));
    SetText(rewtx[2], "<size=25>" + t.rechargesFN + "\n" + std::to_string(data_.Reset24hour) +
                          target(DailyMission::Recharges) + task(t.resetqsFN));
    SetText(rewtx[3], "<size=25>" + t.randomFN + "\n" + std::to_string(data_.Box24hour) + target(DailyMission::Boxes) +
                          task(t.boxqsFN));
    SetText(rewtx[4], "<size=25>" + t.watchsFN + "\n" + std::to_string(data_.WatchAD24hour) +
                          target(DailyMission::Videos) + task(t.watchqsFN));
    SetText(rewtx[5], "<size=25>" + t.clearsFN + task(t.clearqsFN));
  }
  const LocalDateTime now = engine().deviceClock().Now();
  SetText(rewtx[6], now.HH() + ":" + now.mm() + ":" + now.ss());
}

Task InstateManager::FoundGemCycle() {
  for (;;) {
    // Waiting before the null check keeps the loop from spinning when no gem is set. Left alone, a
    // gem hidden at the start appears at 360 seconds, goes at 420 and returns at 780.
    co_await WaitSeconds(360);
    if (startgem == nullptr) continue;
    if (!startgem->activeInHierarchy()) {
      startgem->SetActive(true);
      co_await WaitSeconds(60);
      if (startgem->activeInHierarchy()) startgem->SetActive(false);
    } else {
      startgem->SetActive(false);
    }
  }
}

// ---- The console's view ----

void InstateManager::Expose(Inspector& inspector) {
  // The console names are strings of their own, as with shell under "interfaces", so renaming a
  // member does not change them.
  auto target = inspector.Expose("InstateManager", *this);
  target.Link("interfaces", shell).Link("loacalmanage", texts).Link("camerapos", camerapos);
  target.Field("x1", x1)
      .Field("x2", x2)
      .Field("dName", dName)
      .Field("isClick", isClick)
      .Field("isPlaytime", isPlaytime)
      .Field("isResetSkill", isResetSkill)
      .Field("isBoxOpen", isBoxOpen)
      .Field("isDailyClear", isDailyClear)
      .Field("isWatchAd", isWatchAd)
      .Widget("chainsd", chainsd)
      .Widget("criticalsd", criticalsd)
      .Link("feedback", feedback)
      .Widget("stagesd", stagesd)
      .Widget("newcoinsd", newcoinsd)
      .Widget("popsd", popsd)
      .Widget("nopesd", nopesd)
      .Widget("gemprefab", gemprefab)
      .Widget("particleInst", particleInst)
      .Widget("particleParent", particleParent)
      .Widget("totalTx", totalTx)
      .Widgets("rewtx", std::span<Label* const>(rewtx))
      .Widget("startgem", startgem)
      .Widget("instateParent", instateParent)
      .Widget("secPrefab", secPrefab)
      .Widget("stageInfo", stageInfo)
      .Widget("stagepanel", stagepanel)
      .Widget("caveTitle", caveTitle)
      .Widget("caveReq", caveReq)
      .Widget("stageCostTx", stageCostTx)
      .Widget("instateUnlockPn", instateUnlockPn)
      .Widget("instateUnlockParent", instateUnlockParent)
      .Widget("startbutton0", startbutton0)
      .Widget("startbutton1", startbutton1)
      .Value("goldLimit", {[this] { return std::to_string(goldLimit); },
                           [](std::string_view) -> std::optional<std::string> { return "goldLimit is fixed"; }});
  // Console names count from 1, the arrays from 0. The lambdas copy s, as the loop variable is
  // gone when they are called.
  for (int s = 0; s < kStageCount; ++s) {
    const std::string n = std::to_string(s + 1);
    target.Widgets("characters" + n, std::span<const Template* const>(characters[s]))
        .Widgets("building" + n, std::span<const Template* const>(building[s]))
        .Widget("stagebt" + n, stagebt[s])
        .Field("Cave" + n + "Cost", caveCost[s])
        .Call("Stageinstate" + n, [this, s] { ShowStage(s + 1); })
        .Call("GroundUnlock" + n, [this, s] { UnlockCave(s + 1); });
  }
  for (int i = 0; i < 6; ++i) target.Widget("bt" + std::to_string(i + 1), bt[i]);
  // Pays like a tap but skips Tap's counters, sounds and effects.
  target.Call("ClickDate", [this] { PayTap(); });
  const std::pair<const char*, void (InstateManager::*)()> operations[] = {
      {"ParticleManager", &InstateManager::Celebrate},
      {"StageinstateSwitch", &InstateManager::ShowCurrentStage},
      {"LeftButton", &InstateManager::LeftButton},
      {"RightButton", &InstateManager::RightButton},
      {"StageSimpleData", &InstateManager::StageSimpleData},
      {"GroundSimpleData", &InstateManager::GroundSimpleData},
      {"Click", &InstateManager::ClaimTaps},
      {"PlayTIme", &InstateManager::ClaimPlayTime},
      {"ResetSkill", &InstateManager::ClaimRecharges},
      {"BoxOpen", &InstateManager::ClaimBoxes},
      {"WatchedAd", &InstateManager::ClaimVideos},
      {"DailyClear", &InstateManager::ClaimDailyClear},
      {"ResetDailly", &InstateManager::StartNewDayIfDue},
      {"BTCheck", &InstateManager::ShowClaimButtons},
  };
  // The method pointer is copied into the lambda because the table is local to this function.
  for (const auto& [name, operation] : operations) target.Call(name, [this, call = operation] { (this->*call)(); });
}

}  // namespace cavetap
