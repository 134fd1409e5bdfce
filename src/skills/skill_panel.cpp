/*
 * Sells, upgrades and fires the skills, driven by one table row per skill instead of separate code
 * for each. Buy and Upgrade use the skill's index to reach its price, saved values and widgets,
 * then refresh the texts. Use only plays the effects and asks the shared Cooldowns to run; the
 * bursts begin in the steps that the constructor registers there through DescribeCooldown. The
 * recharge light belongs to the video offers, and those same steps switch it as the skills start
 * and end.
 */
#include "skills/skill_panel.h"

#include <string>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "lang/game_texts.h"
#include "skills/cooldowns.h"
#include "skills/video_offers.h"
#include "state/data_controller.h"
#include "state/gold.h"
#include "state/pay_gold.h"
#include "toolkit/button.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

constexpr Color kSkillButton{255, 255, 255, 255};

// Per skill: the saved flag of its purchase, what one upgrade adds to which
// saved level, and the console's names of its operations, widgets and prices.
struct SkillEntry {
  // Pointers to members, so that one piece of code can work on any skill's saved values through
  // data_.
  SavedInt DataController::*bought;
  SavedInt DataController::*level;
  // Added to the level per upgrade: 1 for time, 75 for tap, and 2 percentage points for critical,
  // whose level is the chance itself.
  std::int32_t upgradeStep;
  const char* buy;
  const char* upgrade;
  const char* cover;
  const char* coverText;
  const char* info;
  const char* price;
  const char* upgradePrice;
};
// The rows are found by the number of the Skill value, so their order must stay that of the enum;
// a swapped row would charge for one skill and raise another.
const SkillEntry kSkillTable[kSkillCount] = {
    {&DataController::TimeSkillBought, &DataController::TimeSkillLevel, 1, "SkillPurchaseTime", "UpgradeTime",
     "purchase1pn", "purInfoTx1", "skilltimeInfo", "purchasCost1", "upgradeCost1"},
    {&DataController::TapSkillBought, &DataController::TapSkillLevel, 75, "SkillPurchaseClick", "UpgradeClick",
     "purchase2pn", "purInfoTx2", "skillclickInfo", "purchasCost2", "upgradeCost2"},
    {&DataController::CriticalSkillBought, &DataController::CriticalChance, 2, "SkillPurchaseCritical",
     "UpgradeCritical", "purchase3pn", "purInfoTx3", "skillCriInfo", "purchasCost3", "upgradeCost3"},
};

constexpr std::size_t Index(Skill skill) { return static_cast<std::size_t>(skill); }

}  // namespace

SkillPanel::SkillPanel(const SkillPanelDef& def)
    : parts(def),
      price(def.data.rules().skills.purchaseGold),
      goldLimit(def.data.rules().goldLimit),
      data_(def.data) {
  // Only these two have a cool-down. The steps registered here capture this panel, so it must
  // still exist whenever Cooldowns calls them.
  DescribeCooldown(Skill::Time);
  DescribeCooldown(Skill::Tap);
}

const SkillRow& SkillPanel::RowOf(Skill skill) const {
  switch (skill) {
    case Skill::Time: return parts.timeRow;
    case Skill::Tap: return parts.tapRow;
    // Critical leaves the switch for the return at the end, which gives the function a result on
    // every path.
    case Skill::Critical: break;
  }
  return parts.criticalRow;
}

void SkillPanel::Start() {
  ShowPurchaseCovers();
  WriteTexts();
}

void SkillPanel::ShowPurchaseCovers() {
  for (std::size_t i = 0; i < kSkillCount; ++i) {
    // The cover is active exactly while the saved purchase flag is 0.
    RowOf(static_cast<Skill>(i)).cover.SetActive(data_.*kSkillTable[i].bought == 0);
  }
}

void SkillPanel::WriteTexts() {
  const GameTexts& t = parts.texts;
  // The covers carry fixed numbers: 1500 equals a time level of 15 and 1000 a tap level of 0 in
  // the formulas below.
  parts.timeRow.coverText.text = t.Get(TextId::TimeSkillInfo) + " 1500" + t.Get(CountWordId::Times).For(1500);
  parts.tapRow.coverText.text = t.Get(TextId::TapSkillInfo) + " 1000" + t.Get(CountWordId::Times).For(1000);
  const SkillRules& skills = data_.rules().skills;
  parts.criticalRow.coverText.text =
      t.Get(TextId::CriticalChance) + " " + std::to_string(skills.criticalChanceBought) + t.Get(TextId::CriticalBonus);
  // 64 bits keep the product from overflowing: a level of 30,000,000 gives 3,000,000,000.
  const std::int64_t timeTimes = std::int64_t{data_.TimeSkillLevel} * 100, clickTimes = std::int64_t{data_.TapSkillLevel} + 1000;
  parts.timeRow.info.text = t.Get(TextId::TimeSkillInfo) + " " + std::to_string(timeTimes) + t.Get(CountWordId::Times).For(timeTimes);
  parts.tapRow.info.text = t.Get(TextId::TapSkillInfo) + " " + std::to_string(clickTimes) + t.Get(CountWordId::Times).For(clickTimes);
  parts.criticalRow.info.text = t.Get(TextId::CriticalChance) + " " + std::to_string(data_.CriticalChance) + t.Get(TextId::CriticalBonus);
  // These two numbers restate upgradeStep, as 1 level times 100 and as 75, and have to follow if
  // the table changes.
  parts.time.upgradeText.text = "+100\n" + t.Get(CountWordId::Times).For(100);
  parts.tap.upgradeText.text = "+75\n" + t.Get(CountWordId::TimesAlone).For(75);
  parts.offers.WriteTexts();
}

// ---- Buying and upgrading ----

void SkillPanel::Buy(Skill skill) {
  const std::size_t i = Index(skill);
  // Nothing is changed on a refusal; a balance equal to the price passes.
  if (data_.Gold < price[i]) return parts.refusalSound.Play();
  data_.*kSkillTable[i].bought = 1;
  // Replaces the chance with the bought value, before WriteTexts prints it.
  if (skill == Skill::Critical) data_.CriticalChance = data_.rules().skills.criticalChanceBought;
  data_.Gold = SaturatingSub(data_.Gold, price[i]);
  RowOf(skill).cover.SetActive(false);
  parts.coinSound.Play();
  WriteTexts();
}

void SkillPanel::Upgrade(Skill skill) {
  const std::size_t i = Index(skill);
  // Only the critical skill has a ceiling; at it the upgrade is refused before any gems are taken.
  const bool full = skill == Skill::Critical && data_.CriticalChance == kMostCriticalChance;
  if (data_.Gem < upgradePrice[i] || full) {
    parts.refusalSound.Play();
  } else {
    // A reference to the saved value itself, so the assignment below changes the stored level and
    // not a copy.
    SavedInt& level = data_.*kSkillTable[i].level;
    level = SaturatingAdd32(level, kSkillTable[i].upgradeStep);
    data_.Gem = SaturatingSub32(data_.Gem, upgradePrice[i]);
    parts.coinSound.Play();
    WriteTexts();
  }
  // Written for the time skill whether the upgrade was paid or refused.
  if (skill == Skill::Time) engine().log().Info("SkillUp1");
}

// ---- Using the skills ----

void SkillPanel::Use(Skill skill) {
  // The critical skill has no burst and no cool-down, so there is nothing to use.
  if (skill == Skill::Critical) return;
  const SkillUse& use = skill == Skill::Time ? parts.time : parts.tap;
  parts.coinSound.Play();
  use.sound.Play();
  scene().Instantiate(use.effect, parts.effectParent);
  // The burst follows from the cool-down's fresh start. If the cool-down already runs, it goes on
  // unchanged and no second burst begins.
  parts.cooldowns.Run(skill == Skill::Time ? Cooldown::TimeSkill : Cooldown::TapSkill);
}

// Pays 100 times at 0.04 second intervals, about four seconds in all. The level is fixed at the
// start but the income is read each time: 50 per second at level 15 pays 750 per step.
Task SkillPanel::TimeSkillBurst() {
  const std::int64_t rate = data_.TimeSkillLevel;
  for (int payment = 0; payment < 100; ++payment) {
    co_await WaitSeconds(0.04);
    data_.Gold = SaturatingAdd(data_.Gold, SaturatingMul(data_.GoldPerSecond, rate));
  }
}

// The first 100 taps ignore upgrades and use bounds of 10 and 20 times the gold per tap; the last
// 15 use 3 and 6 times, multiplied by the upgrades.
Task SkillPanel::TapSkillBurst() {
  const std::int64_t perTap = data_.GoldPerClick;
  const std::int64_t high1 = SaturatingMul(20, perTap), low1 = SaturatingMul(10, perTap);
  const std::int64_t high2 = SaturatingMul(6, perTap), low2 = SaturatingMul(3, perTap);
  // Counts whole upgrades of 75: a level of 150 gives 2. Below 75 it is 0, and the second volley
  // then has bounds of 0.
  const std::int64_t rate = data_.TapSkillLevel / 75;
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

// The time and tap skills' cool-downs: the button takes no press while it
// runs, and the recharge is lit unless it cools down itself.
void SkillPanel::DescribeCooldown(Skill skill) {
  const bool time = skill == Skill::Time;
  parts.cooldowns.Describe(time ? Cooldown::TimeSkill : Cooldown::TapSkill, [this, time] {
    // Refers into parts and not to a local copy, so the steps that capture it stay valid after
    // this function has returned.
    const SkillUse& use = time ? parts.time : parts.tap;
    auto lightIfRechargeIdle = [this] {
      if (data_.RechargeCooldownLeft == 0) parts.offers.LightRecharge(true);
    };
    return CooldownSteps{{&use.countdown},
                         [&use] { SetButton(use.button, false, kCoolingButton); },
                         [this, time, lightIfRechargeIdle] {
                           lightIfRechargeIdle();
                           // Belongs to the fresh start alone, so a cool-down resumed after a
                           // restart does not pay its burst again.
                           StartSequence(time ? TimeSkillBurst() : TapSkillBurst());
                         },
                         lightIfRechargeIdle,
                         [this, &use] {
                           use.countdown.text = "";
                           SetButton(use.button, true, kSkillButton);
                           // The recharge goes dark only when neither skill is cooling down. This
                           // relies on the ended cool-down's own timer being back at 0 when this
                           // step runs.
                           if (data_.TimeSkillCooldownLeft == 0 && data_.TapSkillCooldownLeft == 0) parts.offers.LightRecharge(false);
                         }};
  });
}

// ---- The console's view ----

void SkillPanel::Expose(Inspector& inspector) {
  auto target = inspector.Expose("SkillManager", *this);
  target.Links({{"loacalmanage", &parts.texts}}).Fields({{"goldLimit", &goldLimit}});
  for (std::size_t i = 0; i < kSkillCount; ++i) {
    const SkillEntry& entry = kSkillTable[i];
    // Captured by value in the handlers below, as the loop variable is gone by the time they are
    // called.
    const Skill skill = static_cast<Skill>(i);
    const SkillRow& row = RowOf(skill);
    target.Fields({{entry.price, &price[i]}, {entry.upgradePrice, &upgradePrice[i]}})
        .Widgets({{entry.cover, &row.cover}, {entry.coverText, &row.coverText}, {entry.info, &row.info}})
        .Call(entry.buy, [this, skill] { Buy(skill); })
        .Call(entry.upgrade, [this, skill] { Upgrade(skill); });
  }
  // The two skill buttons take no press while their skill cools down.
  target.Call("SkillTimeBt", PressOf(&parts.time.button, [this] { Use(Skill::Time); }))
      .Call("SkillClickBt", PressOf(&parts.tap.button, [this] { Use(Skill::Tap); }));
  target.Widgets({
      {"skillTime", &parts.time.button},
      {"skillClick", &parts.tap.button},
      {"instParent", &parts.effectParent},
      {"upTime", &parts.time.upgradeText},
      {"upClick", &parts.tap.upgradeText},
      {"timeTimeTx", &parts.time.countdown},
      {"timeClickTx", &parts.tap.countdown},
      {"skillClicksd", &parts.tap.sound},
      {"skillTimesd", &parts.time.sound},
      {"bongsd", &parts.bongSound},
      {"nopesd", &parts.refusalSound},
      {"newcoinsd", &parts.coinSound},
      {"instSecFx", &parts.time.effect},
      {"instClickFx", &parts.tap.effect},
  });
  target.Calls(*this, {{"SikillUi", &SkillPanel::ShowPurchaseCovers}, {"SkillLocal", &SkillPanel::WriteTexts}});
}

}  // namespace cavetap
