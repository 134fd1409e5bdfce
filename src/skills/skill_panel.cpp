#include "skills/skill_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_source.h"
#include "engine/decimal.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "field/feedback.h"
#include "lang/game_texts.h"
#include "state/data_controller.h"
#include "state/gold.h"
#include "state/pay_gold.h"
#include "toolkit/button.h"
#include "toolkit/canvas_group.h"
#include "toolkit/if_set.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

constexpr Color kDimmedButton{80, 80, 80, 255};
constexpr Color kSkillButton{255, 255, 255, 255};
constexpr Color kShopButton{255, 164, 0, 255};
constexpr Color kRechargeLit{50, 210, 0, 255};
constexpr Color kRechargeDimmed{100, 100, 100, 110};
constexpr Color kRechargeTextLit{230, 255, 103, 255};
constexpr Color kRechargeTextDimmed{160, 160, 160, 80};

}  // namespace

// One cool-down: its timer and length, where its countdown shows, and what it
// does when it starts, starts afresh, resumes and finishes.
struct SkillPanel::Cooldown {
  SavedFloat DataController::*timer;
  std::int32_t length;
  std::vector<Label*> labels;
  std::function<void()> entry;
  std::function<void()> freshStart;
  std::function<void()> resume;
  std::function<void()> finish;
};

// ---- Start-up ----

SkillPanel::SkillPanel(DataController& data)
    : videoOffersSeconds(data.rules().cooldowns.adBlock),
      shopBonusSeconds(data.rules().cooldowns.shop),
      randomBoxSeconds(data.rules().cooldowns.randomBox),
      timeSkillSeconds(data.rules().cooldowns.timeSkill),
      tapSkillSeconds(data.rules().cooldowns.tapSkill),
      rechargeSeconds(data.rules().cooldowns.recharge),
      timeSkillPrice(data.rules().skills.purchaseGold[0]),
      tapSkillPrice(data.rules().skills.purchaseGold[1]),
      criticalSkillPrice(data.rules().skills.purchaseGold[2]),
      goldLimit(data.rules().goldLimit),
      data_(data) {}

void SkillPanel::Wake() {
  // The countdown labels sit on their holders; finding them now lets the console see them from the start.
  for (std::size_t i = 0; i < adCountdownHolders.size(); ++i) {
    if (adCountdownHolders[i] == nullptr) continue;
    adCountdowns[i] = adCountdownHolders[i]->Get<Label>();
    if (adCountdowns[i] == nullptr) {
      for (const auto& child : adCountdownHolders[i]->children()) {
        if ((adCountdowns[i] = child->Get<Label>()) != nullptr) break;
      }
    }
  }
}

void SkillPanel::Start() {
  ShowPurchaseCovers();
  WriteTexts();
  // Each cool-down resumes where it stands, or shows itself idle.
  for (Cooldown (SkillPanel::*describe)() : kCooldowns) {
    Cooldown cooldown = (this->*describe)();
    if (data_.*cooldown.timer != 0) {
      StartSequence(RunCooldown(std::move(cooldown)));
    } else {
      data_.*cooldown.timer = 0;
      if (cooldown.finish) cooldown.finish();
    }
  }
}

void SkillPanel::ShowPurchaseCovers() {
  ShowIfSet(timeSkillCover, data_.PurchaseSkilltime == 0);
  ShowIfSet(tapSkillCover, data_.PurchaseSkillclick == 0);
  ShowIfSet(criticalSkillCover, data_.PurchaseSkillcritical == 0);
}

void SkillPanel::WriteTexts() {
  if (texts == nullptr) return;
  const GameTexts& t = *texts;
  SetText(timeSkillCoverText, t.Get(TextId::TimeSkillInfo) + " 1500" + t.Get(CountWordId::Times).For(1500));
  SetText(tapSkillCoverText, t.Get(TextId::TapSkillInfo) + " 1000" + t.Get(CountWordId::Times).For(1000));
  const SkillRules& skills = data_.rules().skills;
  SetText(criticalSkillCoverText, t.Get(TextId::CriticalChance) + " " + std::to_string(skills.criticalChanceBought) + t.Get(TextId::CriticalBonus));
  SetText(randomBoxInfo, t.Get(TextId::RandomBoxInfo));
  const std::int64_t timeTimes = std::int64_t{data_.SkillUp1} * 100, clickTimes = std::int64_t{data_.SkillUp2} + 1000;
  SetText(timeSkillInfo, t.Get(TextId::TimeSkillInfo) + " " + std::to_string(timeTimes) + t.Get(CountWordId::Times).For(timeTimes));
  SetText(tapSkillInfo, t.Get(TextId::TapSkillInfo) + " " + std::to_string(clickTimes) + t.Get(CountWordId::Times).For(clickTimes));
  SetText(criticalSkillInfo, t.Get(TextId::CriticalChance) + " " + std::to_string(data_.Criticalclick) + t.Get(TextId::CriticalBonus));
  SetText(timeSkillUpgradeText, "+100\n" + t.Get(CountWordId::Times).For(100));
  SetText(tapSkillUpgradeText, "+75\n" + t.Get(CountWordId::TimesAlone).For(75));
  const RewardRules& rewards = data_.rules().rewards;
  const std::int32_t goldPercent = 100 - 100 / rewards.boxGemsOneIn;
  SetText(randomBoxOdds, "<color=#FFE000><size=23>" + std::to_string(goldPercent) + "</size><size=16>%</size></color>\n" +
                           std::to_string(rewards.boxGoldTaps.least) + "~" + std::to_string(rewards.boxGoldTaps.most) +
                           "\nx " + t.Get(TextId::Taps));
  SetText(shopBonusWatch, t.Get(TextId::WatchVideo));
  SetText(randomBoxWatch, t.Get(TextId::WatchVideo));
}

// ---- Buying and upgrading ----

void SkillPanel::BuyTimeSkill() {
  if (data_.Gold < timeSkillPrice) return PlayIfSet(refusalSound);
  data_.PurchaseSkilltime = 1;
  data_.Gold = SaturatingSub(data_.Gold, timeSkillPrice);
  ShowIfSet(timeSkillCover, false);
  PlayIfSet(coinSound);
  WriteTexts();
}

void SkillPanel::BuyTapSkill() {
  if (data_.Gold < tapSkillPrice) return PlayIfSet(refusalSound);
  data_.PurchaseSkillclick = 1;
  data_.Gold = SaturatingSub(data_.Gold, tapSkillPrice);
  ShowIfSet(tapSkillCover, false);
  PlayIfSet(coinSound);
  WriteTexts();
}

void SkillPanel::BuyCriticalSkill() {
  if (data_.Gold < criticalSkillPrice) return PlayIfSet(refusalSound);
  data_.PurchaseSkillcritical = 1;
  data_.Criticalclick = data_.rules().skills.criticalChanceBought;
  data_.Gold = SaturatingSub(data_.Gold, criticalSkillPrice);
  ShowIfSet(criticalSkillCover, false);
  PlayIfSet(coinSound);
  WriteTexts();
}

void SkillPanel::UpgradeTimeSkill() {
  if (data_.Gem < timeSkillUpgradePrice) {
    PlayIfSet(refusalSound);
  } else {
    data_.SkillUp1 = SaturatingAdd32(data_.SkillUp1, 1);
    data_.Gem = SaturatingSub32(data_.Gem, timeSkillUpgradePrice);
    PlayIfSet(coinSound);
    WriteTexts();
  }
  engine().log().Info("SkillUp1");
}

void SkillPanel::UpgradeTapSkill() {
  if (data_.Gem < tapSkillUpgradePrice) return PlayIfSet(refusalSound);
  data_.SkillUp2 = SaturatingAdd32(data_.SkillUp2, 75);
  data_.Gem = SaturatingSub32(data_.Gem, tapSkillUpgradePrice);
  PlayIfSet(coinSound);
  WriteTexts();
}

void SkillPanel::UpgradeCriticalSkill() {
  if (data_.Gem < criticalSkillUpgradePrice || data_.Criticalclick == kMostCriticalChance) return PlayIfSet(refusalSound);
  data_.Criticalclick = SaturatingAdd32(data_.Criticalclick, 2);
  data_.Gem = SaturatingSub32(data_.Gem, criticalSkillUpgradePrice);
  PlayIfSet(coinSound);
  WriteTexts();
}

// ---- Using the skills ----

void SkillPanel::UseTimeSkill() {
  PlayIfSet(coinSound);
  PlayIfSet(timeSkillSound);
  if (timeSkillEffect != nullptr && effectParent != nullptr) scene().Instantiate(*timeSkillEffect, *effectParent);
  StartSequence(TimeSkillCooldown());
}

void SkillPanel::UseTapSkill() {
  PlayIfSet(coinSound);
  PlayIfSet(tapSkillSound);
  if (tapSkillEffect != nullptr && effectParent != nullptr) scene().Instantiate(*tapSkillEffect, *effectParent);
  StartSequence(TapSkillCooldown());
}

Task SkillPanel::TimeSkillBurst() {
  const std::int64_t rate = data_.SkillUp1;
  for (int payment = 0; payment < 100; ++payment) {
    co_await WaitSeconds(0.04);
    data_.Gold = SaturatingAdd(data_.Gold, SaturatingMul(data_.GetGoldPerSec2, rate));
  }
}

Task SkillPanel::TapSkillBurst() {
  const std::int64_t perTap = data_.GoldPerClick;
  const std::int64_t high1 = SaturatingMul(20, perTap), low1 = SaturatingMul(10, perTap);
  const std::int64_t high2 = SaturatingMul(6, perTap), low2 = SaturatingMul(3, perTap);
  const std::int64_t rate = data_.SkillUp2 / 75;
  Random& random = engine().random();
  for (int tap = 0; tap < 100; ++tap) {
    co_await WaitSeconds(0.03);
    PayGold(data_, random, low1, high1);
  }
  for (int tap = 0; tap < 15; ++tap) {
    co_await WaitSeconds(0.05);
    PayGold(data_, random, SaturatingMul(low2, rate), SaturatingMul(high2, rate));
  }
}

// ---- Video rewards ----

void SkillPanel::PayRechargeVideo() {
  if (data_.TimeControl != 0) data_.TimeControl = static_cast<float>(timeSkillSeconds);
  if (data_.TimeControl2 != 0) data_.TimeControl2 = static_cast<float>(tapSkillSeconds);
  StartSequence(RechargeCooldown());
  StartSequence(VideoOffersCooldown());
}

void SkillPanel::PayShopBonusVideo() {
  StartSequence(ShopBonusCooldown());
  StartSequence(VideoOffersCooldown());
  if (data_.TimeComtrolShop == 0) PlayIfSet(coinSound);
}

void SkillPanel::PayRandomBoxVideo() {
  StartSequence(RandomBoxCooldown());
  StartSequence(VideoOffersCooldown());
  if (data_.TimeComtrolFree == 0) PlayIfSet(coinSound);
}

void SkillPanel::StartVideoOffersCooldown() { StartSequence(VideoOffersCooldown()); }

void SkillPanel::ShowOfferCooldowns() {
  const AdPurpose purpose = data_.adPurpose();
  const bool welcomeBack = purpose == AdPurpose::WelcomeBack && data_.TimeComtrolAdBlock != 0;
  const bool foundGem = purpose == AdPurpose::FoundGem && data_.TimeComtrolAdBlock != 0;
  ShowIfSet(adCountdownHolders[1], welcomeBack);
  ShowIfSet(welcomeBackShade, welcomeBack);
  ShowIfSet(adCountdownHolders[4], foundGem);
  ShowIfSet(foundGemShade, foundGem);
}

void SkillPanel::CountVideo() {
  data_.AdsCounter = SaturatingAdd32(data_.AdsCounter, 1);
  data_.CountTowards(DailyMission::Videos);
}

void SkillPanel::CountRecharge() {
  data_.ResetCounter = SaturatingAdd32(data_.ResetCounter, 1);
  data_.CountTowards(DailyMission::Recharges);
}

// ---- The cool-downs ----

SkillPanel::Cooldown SkillPanel::AdsSpec() {
  return {&DataController::TimeComtrolAdBlock, videoOffersSeconds, {adCountdowns.begin(), adCountdowns.end()},
                      [this] {
                        SetAdOffers(false);
                        ShowOfferCooldowns();
                        ShowIfSet(adCountdownHolders[0], true);
                        ShowIfSet(adCountdownHolders[2], true);
                        ShowIfSet(adCountdownHolders[3], true);
                      },
                      nullptr, nullptr,
                      [this] {
                        SetAdOffers(true);
                        for (GameObject* holder : adCountdownHolders) ShowIfSet(holder, false);
                      }};
}

SkillPanel::Cooldown SkillPanel::ShopSpec() {
  // A resumed cool-down does not count its video again: only a fresh start is a granted reward.
  return {&DataController::TimeComtrolShop, shopBonusSeconds, {shopBonusText},
                      [this] { SetButton(shopBonusButton, false, kDimmedButton); },
                      [this] {
                        CountVideo();
                        const std::int64_t paid = SaturatingMul(data_.GoldPerClick, 450);
                        data_.Gold = SaturatingAdd(data_.Gold, paid);
                        ShowVideoPaid(shopBonusButton, paid);
                      },
                      nullptr,
                      [this] {
                        SetText(shopBonusText, texts ? texts->Get(TextId::GetGold) : std::string());
                        SetButton(shopBonusButton, true, kShopButton);
                      }};
}

SkillPanel::Cooldown SkillPanel::BoxSpec() {
  return {&DataController::TimeComtrolFree, randomBoxSeconds, {randomBoxCountdown},
                      [this] { SetButton(randomBoxButton, false, kDimmedButton); },
                      [this] {
                        if (boxReward != nullptr) boxReward->ShowBoxReward();
                      },
                      nullptr,
                      [this] {
                        SetText(randomBoxCountdown, "");
                        SetButton(randomBoxButton, true, kSkillButton);
                      }};
}

SkillPanel::Cooldown SkillPanel::TimeSkillSpec() {
  auto lightIfRechargeIdle = [this] {
    if (data_.ResettimeControl == 0) LightRecharge(true);
  };
  return {&DataController::TimeControl, timeSkillSeconds, {timeSkillCountdown},
                      [this] { SetButton(timeSkillButton, false, kDimmedButton); },
                      [this, lightIfRechargeIdle] {
                        lightIfRechargeIdle();
                        StartSequence(TimeSkillBurst());
                      },
                      lightIfRechargeIdle,
                      [this] {
                        SetText(timeSkillCountdown, "");
                        SetButton(timeSkillButton, true, kSkillButton);
                        if (data_.TimeControl == 0 && data_.TimeControl2 == 0) LightRecharge(false);
                      }};
}

SkillPanel::Cooldown SkillPanel::TapSkillSpec() {
  auto lightIfRechargeIdle = [this] {
    if (data_.ResettimeControl == 0) LightRecharge(true);
  };
  return {&DataController::TimeControl2, tapSkillSeconds, {tapSkillCountdown},
                      [this] { SetButton(tapSkillButton, false, kDimmedButton); },
                      [this, lightIfRechargeIdle] {
                        lightIfRechargeIdle();
                        StartSequence(TapSkillBurst());
                      },
                      lightIfRechargeIdle,
                      [this] {
                        SetText(tapSkillCountdown, "");
                        SetButton(tapSkillButton, true, kSkillButton);
                        if (data_.TimeControl == 0 && data_.TimeControl2 == 0) LightRecharge(false);
                      }};
}

SkillPanel::Cooldown SkillPanel::RechargeSpec() {
  return {&DataController::ResettimeControl, rechargeSeconds, {rechargeCountdown},
                      [this] { LightRecharge(false); },
                      [this] {
                        CountRecharge();
                        CountVideo();
                      },
                      nullptr,
                      [this] {
                        SetText(rechargeCountdown, texts ? texts->Get(TextId::Recharge) : std::string());
                        LightRecharge(data_.TimeControl != 0 || data_.TimeControl2 != 0);
                      }};
}

Task SkillPanel::VideoOffersCooldown() { return RunCooldown(AdsSpec()); }
Task SkillPanel::ShopBonusCooldown() { return RunCooldown(ShopSpec()); }
Task SkillPanel::RandomBoxCooldown() { return RunCooldown(BoxSpec()); }
Task SkillPanel::TimeSkillCooldown() { return RunCooldown(TimeSkillSpec()); }
Task SkillPanel::TapSkillCooldown() { return RunCooldown(TapSkillSpec()); }
Task SkillPanel::RechargeCooldown() { return RunCooldown(RechargeSpec()); }

Task SkillPanel::RunCooldown(Cooldown cooldown) {
  // One sequence per cool-down: a second start while it runs changes nothing.
  if (std::find(running_.begin(), running_.end(), cooldown.timer) != running_.end()) co_return;
  running_.push_back(cooldown.timer);
  struct Running {
    std::vector<SavedFloat DataController::*>& all;
    SavedFloat DataController::* timer;
    ~Running() { std::erase(all, timer); }
  } running{running_, cooldown.timer};

  SavedFloat& timer = data_.*cooldown.timer;
  const float length = static_cast<float>(cooldown.length);
  if (cooldown.entry) cooldown.entry();

  const float stored = timer;
  const bool valid = stored == 0 || (stored > 0 && stored <= length);
  if (stored == 0) {
    if (cooldown.freshStart) cooldown.freshStart();
  } else if (valid && cooldown.resume) {
    cooldown.resume();
  }
  if (valid) {
    // The timer is read anew at every step: the recharge skill may move it to its end.
    while (!(timer > length)) {
      ShowCountdown(cooldown.labels, length, timer);
      co_await NextFixedStep();
      timer = timer + static_cast<float>(engine().time().DeltaTime());
    }
  }
  timer = 0;
  if (cooldown.finish) cooldown.finish();
}

void SkillPanel::ShowCountdown(const std::vector<Label*>& labels, float length, float timer) {
  const float left = length - timer;
  const auto minutes = static_cast<std::int64_t>(std::floor(left / 60));
  const auto seconds = static_cast<std::int64_t>(std::floor(std::fmod(left, 60.0f)));
  const std::string text = FormatTwoDigits(minutes) + ":" + FormatTwoDigits(seconds);
  for (Label* label : labels) SetText(label, text);
}

// ---- Looks ----

void SkillPanel::SetButton(GameObject* button, bool enabled, Color color) {
  if (button == nullptr) return;
  if (auto* control = button->Get<Button>()) control->interactable = enabled;
  if (auto* image = button->Get<Image>()) image->color = color;
}

void SkillPanel::LightRecharge(bool lit) {
  SetButton(rechargeButton, lit, lit ? kRechargeLit : kRechargeDimmed);
  if (rechargeCountdown != nullptr) rechargeCountdown->color = lit ? kRechargeTextLit : kRechargeTextDimmed;
}

void SkillPanel::ShowVideoPaid(const GameObject* card, std::int64_t gold) {
  if (feedback == nullptr || card == nullptr) return;
  const Point2 at = Feedback::CentreOf(*card);
  feedback->Announce(at, std::string("+").append(FormatGold(gold, texts)));
  feedback->CoinsFrom(at);
}

void SkillPanel::SetAdOffers(bool shown) {
  for (CanvasGroup* offer : {shopBonusCard, randomBoxCard, rechargeCard, welcomeBackCard, foundGemCard}) {
    if (offer == nullptr) continue;
    offer->alpha = shown ? 1.0f : 0.0f;
    offer->interactable = shown;
    offer->blocksRaycasts = shown;
  }
}

// ---- The console's view ----

void SkillPanel::Expose(Inspector& inspector) {
  auto target = inspector.Expose("SkillManager", *this);
  target.Link("loacalmanage", texts).Link("interfases", boxReward);
  target.Field("coolAdblock", videoOffersSeconds)
      .Field("coolShop", shopBonusSeconds)
      .Field("coolCount0", randomBoxSeconds)
      .Field("coolCount1", timeSkillSeconds)
      .Field("coolCount2", tapSkillSeconds)
      .Field("coolCount4", rechargeSeconds)
      .Field("purchasCost1", timeSkillPrice)
      .Field("purchasCost2", tapSkillPrice)
      .Field("purchasCost3", criticalSkillPrice)
      .Field("upgradeCost1", timeSkillUpgradePrice)
      .Field("upgradeCost2", tapSkillUpgradePrice)
      .Field("upgradeCost3", criticalSkillUpgradePrice)
      .Field("goldLimit", goldLimit);
  const std::pair<const char*, GameObject*> objects[] = {
      {"purchase1pn", timeSkillCover}, {"purchase2pn", tapSkillCover}, {"purchase3pn", criticalSkillCover},
      {"skillFree", randomBoxButton},     {"skillTime", timeSkillButton},     {"skillClick", tapSkillButton},
      {"skillRecharge", rechargeButton}, {"shopGet", shopBonusButton},     {"getx2dark", welcomeBackShade},
      {"getFinddark", foundGemShade}, {"instParent", effectParent},
  };
  for (const auto& [name, object] : objects) target.Widget(name, object);
  for (std::size_t i = 0; i < adCountdownHolders.size(); ++i) {
    target.Widget("timeTx" + std::to_string(i + 1), adCountdownHolders[i]).Made("tx" + std::to_string(i + 1) + "s", adCountdowns[i]);
  }
  const std::pair<const char*, Label*> labels[] = {
      {"purInfoTx1", timeSkillCoverText},   {"purInfoTx2", tapSkillCoverText},     {"purInfoTx3", criticalSkillCoverText},
      {"skillFreeInfo", randomBoxInfo}, {"skilltimeInfo", timeSkillInfo}, {"skillclickInfo", tapSkillInfo},
      {"skillCriInfo", criticalSkillInfo}, {"upTime", timeSkillUpgradeText},            {"upClick", tapSkillUpgradeText},
      {"rateClickTx", randomBoxOdds}, {"watchAdTx", shopBonusWatch},       {"freeWatchAd", randomBoxWatch},
      {"timeFreeTx", randomBoxCountdown},   {"timeTimeTx", timeSkillCountdown},     {"timeClickTx", tapSkillCountdown},
      {"timeRechargeTx", rechargeCountdown}, {"shopGetTx", shopBonusText},
  };
  for (const auto& [name, label] : labels) target.Widget(name, label);
  const std::pair<const char*, AudioSource*> sounds[] = {
      {"skillClicksd", tapSkillSound}, {"skillTimesd", timeSkillSound}, {"bongsd", bongSound},
      {"nopesd", refusalSound},             {"newcoinsd", coinSound},
  };
  for (const auto& [name, sound] : sounds) target.Widget(name, sound);
  target.Widget("instSecFx", timeSkillEffect).Widget("instClickFx", tapSkillEffect);
  const std::pair<const char*, CanvasGroup*> groups[] = {
      {"shopCan", shopBonusCard}, {"skillCan", randomBoxCard}, {"rechaCan", rechargeCard}, {"startCan", welcomeBackCard}, {"findCan", foundGemCard}};
  for (const auto& [name, group] : groups) target.Widget(name, group ? &group->object() : nullptr);
  // The two skill buttons take no press while their skill cools down.
  target.Call("SkillTimeBt", PressOf(timeSkillButton, [this] { UseTimeSkill(); }))
      .Call("SkillClickBt", PressOf(tapSkillButton, [this] { UseTapSkill(); }));
  const std::pair<const char*, void (SkillPanel::*)()> operations[] = {
      {"SkillPurchaseTime", &SkillPanel::BuyTimeSkill},
      {"SkillPurchaseClick", &SkillPanel::BuyTapSkill},
      {"SkillPurchaseCritical", &SkillPanel::BuyCriticalSkill},
      {"UpgradeTime", &SkillPanel::UpgradeTimeSkill},
      {"UpgradeClick", &SkillPanel::UpgradeTapSkill},
      {"UpgradeCritical", &SkillPanel::UpgradeCriticalSkill},
      {"RechargeSkill", &SkillPanel::PayRechargeVideo},
      {"SkillAd", &SkillPanel::PayRandomBoxVideo},
      {"GetAd", &SkillPanel::PayShopBonusVideo},
      {"cennectCoolAll", &SkillPanel::StartVideoOffersCooldown},
      {"AdblockTx", &SkillPanel::ShowOfferCooldowns},
      {"SikillUi", &SkillPanel::ShowPurchaseCovers},
      {"SkillLocal", &SkillPanel::WriteTexts},
  };
  for (const auto& [name, operation] : operations) target.Call(name, [this, call = operation] { (this->*call)(); });
}

}  // namespace cavetap
