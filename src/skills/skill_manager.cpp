/*
 * Sells, upgrades and fires the player's skills, pays out watched videos and keeps the timed
 * pauses going. Buying and upgrading check the balance, change the saved values in data_ and
 * rewrite the texts. Each pause is described by a Spec method and carried out by RunCooldown,
 * which counts a saved timer up from 0 to its length and calls the spec's steps on the way; the
 * bursts, the shop gold and the box reward start from those steps, not from the button handlers.
 * Wake must come before Start, because the video pause copies the labels that Wake finds.
 */
#include "skills/skill_manager.h"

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
// The dimmed recharge colours also lower the alpha, to 110 for the button and 80 for its text, so
// the idle recharge fades while the other buttons only turn grey.
constexpr Color kRechargeLit{50, 210, 0, 255};
constexpr Color kRechargeDimmed{100, 100, 100, 110};
constexpr Color kRechargeTextLit{230, 255, 103, 255};
constexpr Color kRechargeTextDimmed{160, 160, 160, 80};

}  // namespace

// One cool-down: its timer and length, where its countdown shows, and what it
// does when it starts, starts afresh, resumes and finishes.
struct SkillManager::Cooldown {
  // Points at the saved member that holds the elapsed seconds. It is also the cool-down's identity
  // in running_, so two specs must not share a timer: the second would be ignored while the first
  // runs.
  SavedFloat DataController::*timer;
  std::int32_t length;
  std::vector<Label*> labels;
  // Runs at every start, fresh or resumed, before the timer is examined, so it may hold only what
  // can be repeated, such as greying a button.
  std::function<void()> entry;
  // Runs only when the timer stood at 0. Payments, counters and bursts belong here, since the
  // other steps can run again after a restart.
  std::function<void()> freshStart;
  // Runs instead of freshStart when a timer above 0 and up to the length is picked up again; null
  // where entry already restores the look.
  std::function<void()> resume;
  // Runs once the timer is back at 0, and also by itself from Start for an idle cool-down, so it
  // must set the whole idle look without relying on entry having run.
  std::function<void()> finish;
};

// ---- Start-up ----

SkillManager::SkillManager(DataController& data)
    : coolAdblock(data.rules().cooldowns.adBlock),
      coolShop(data.rules().cooldowns.shop),
      coolCount0(data.rules().cooldowns.randomBox),
      coolCount1(data.rules().cooldowns.timeSkill),
      coolCount2(data.rules().cooldowns.tapSkill),
      coolCount4(data.rules().cooldowns.recharge),
      purchasCost1(data.rules().skills.purchaseGold[0]),
      purchasCost2(data.rules().skills.purchaseGold[1]),
      purchasCost3(data.rules().skills.purchaseGold[2]),
      goldLimit(data.rules().goldLimit),
      data_(data) {}

// Fills txs from timeTx by index. An entry stays null where the holder is unset or no label is
// found.
void SkillManager::Wake() {
  // The countdown labels sit on their holders; finding them now lets the console see them from the start.
  for (std::size_t i = 0; i < timeTx.size(); ++i) {
    if (timeTx[i] == nullptr) continue;
    txs[i] = timeTx[i]->Get<Label>();
    // Only direct children are searched and the first one with a Label wins; the assignment inside
    // the condition leaves null behind when none has one.
    if (txs[i] == nullptr) {
      for (const auto& child : timeTx[i]->children()) {
        if ((txs[i] = child->Get<Label>()) != nullptr) break;
      }
    }
  }
}

void SkillManager::Start() {
  ShowPurchaseCovers();
  WriteTexts();
  // Each cool-down resumes where it stands, or shows itself idle.
  for (Cooldown (SkillManager::*describe)() : kCooldowns) {
    Cooldown cooldown = (this->*describe)();
    // A timer other than 0 goes to RunCooldown even when it is out of range; that method then ends
    // it at once.
    if (data_.*cooldown.timer != 0) {
      StartSequence(RunCooldown(std::move(cooldown)));
    } else {
      data_.*cooldown.timer = 0;
      // An idle cool-down must not go through RunCooldown, which would take the 0 for a fresh
      // start and pay the reward again. Calling finish alone gives it the idle look.
      if (cooldown.finish) cooldown.finish();
    }
  }
}

// A cover lies over its skill for as long as the saved purchase flag is 0.
void SkillManager::ShowPurchaseCovers() {
  ShowIfSet(purchase1pn, data_.PurchaseSkilltime == 0);
  ShowIfSet(purchase2pn, data_.PurchaseSkillclick == 0);
  ShowIfSet(purchase3pn, data_.PurchaseSkillcritical == 0);
}

// Builds the descriptions from the saved levels, so each successful purchase or upgrade calls it
// again. Without texts it leaves the labels as they are.
void SkillManager::WriteTexts() {
  if (texts == nullptr) return;
  const GameTexts& t = *texts;
  // The covers show fixed numbers that match the formulas further down: 1500 is what a SkillUp1 of
  // 15 gives (15 * 100), and 1000 is what a SkillUp2 of 0 gives.
  SetText(purInfoTx1, t.skillsecFfn + " 1500" + t.timessFN.For(1500));
  SetText(purInfoTx2, t.skillclickFfn + " 1000" + t.timessFN.For(1000));
  const SkillRules& skills = data_.rules().skills;
  SetText(purInfoTx3, t.skillcriticalFfn + " " + std::to_string(skills.criticalChanceBought) + t.skillcriticalBfn);
  SetText(skillFreeInfo, t.raninfosFN);
  // Widened to 64 bits before the arithmetic: a level of 30,000,000 times 100 is 3,000,000,000,
  // which no longer fits 32 bits.
  const std::int64_t timeTimes = std::int64_t{data_.SkillUp1} * 100, clickTimes = std::int64_t{data_.SkillUp2} + 1000;
  SetText(skilltimeInfo, t.skillsecFfn + " " + std::to_string(timeTimes) + t.timessFN.For(timeTimes));
  SetText(skillclickInfo, t.skillclickFfn + " " + std::to_string(clickTimes) + t.timessFN.For(clickTimes));
  SetText(skillCriInfo, t.skillcriticalFfn + " " + std::to_string(data_.Criticalclick) + t.skillcriticalBfn);
  SetText(upTime, "+100\n" + t.timessFN.For(100));
  SetText(upClick, "+75\n" + t.btclickFN.For(75));
  const RewardRules& rewards = data_.rules().rewards;
  // The share of boxes that hold gold, from the odds of gems. The division drops the fraction, so
  // one in 8 gives 100 - 12 = 88, and one in 5 gives 80. boxGemsOneIn must not be 0.
  const std::int32_t goldPercent = 100 - 100 / rewards.boxGemsOneIn;
  SetText(rateClickTx, "<color=#FFE000><size=23>" + std::to_string(goldPercent) + "</size><size=16>%</size></color>\n" +
                           std::to_string(rewards.boxGoldTaps.least) + "~" + std::to_string(rewards.boxGoldTaps.most) +
                           "\nx " + t.clicktxssFN);
  SetText(watchAdTx, t.watchsFN);
  SetText(freeWatchAd, t.watchsFN);
}

// ---- Buying and upgrading ----

void SkillManager::BuyTimeSkill() {
  // A balance equal to the price is enough. When it falls short, the refusal sound plays and
  // nothing changes; the other two purchases work the same way.
  if (data_.Gold < purchasCost1) return PlayIfSet(nopesd);
  data_.PurchaseSkilltime = 1;
  data_.Gold = SaturatingSub(data_.Gold, purchasCost1);
  ShowIfSet(purchase1pn, false);
  PlayIfSet(newcoinsd);
  WriteTexts();
}

void SkillManager::BuyTapSkill() {
  if (data_.Gold < purchasCost2) return PlayIfSet(nopesd);
  data_.PurchaseSkillclick = 1;
  data_.Gold = SaturatingSub(data_.Gold, purchasCost2);
  ShowIfSet(purchase2pn, false);
  PlayIfSet(newcoinsd);
  WriteTexts();
}

void SkillManager::BuyCriticalSkill() {
  if (data_.Gold < purchasCost3) return PlayIfSet(nopesd);
  data_.PurchaseSkillcritical = 1;
  // The chance is set to the bought value, not raised by it, and this has to come before
  // WriteTexts, which prints it.
  data_.Criticalclick = data_.rules().skills.criticalChanceBought;
  data_.Gold = SaturatingSub(data_.Gold, purchasCost3);
  ShowIfSet(purchase3pn, false);
  PlayIfSet(newcoinsd);
  WriteTexts();
}

void SkillManager::UpgradeTimeSkill() {
  if (data_.Gem < upgradeCost1) {
    PlayIfSet(nopesd);
  } else {
    // One level is worth 100 in the displayed number: going from 15 to 16 moves the text from 1500
    // to 1600, and each payment of the burst from 15 to 16 times the income.
    data_.SkillUp1 = SaturatingAdd32(data_.SkillUp1, 1);
    data_.Gem = SaturatingSub32(data_.Gem, upgradeCost1);
    PlayIfSet(newcoinsd);
    WriteTexts();
  }
  // Logged after a refusal as well as after a paid upgrade.
  engine().log().Info("SkillUp1");
}

void SkillManager::UpgradeTapSkill() {
  if (data_.Gem < upgradeCost2) return PlayIfSet(nopesd);
  // The step of 75 is tied to the divisor in TapSkillBurst and to the number written on upClick,
  // so the three have to change together.
  data_.SkillUp2 = SaturatingAdd32(data_.SkillUp2, 75);
  data_.Gem = SaturatingSub32(data_.Gem, upgradeCost2);
  PlayIfSet(newcoinsd);
  WriteTexts();
}

void SkillManager::UpgradeCriticalSkill() {
  // Refuses at the ceiling too, so that no gems are spent on a chance that already stands at
  // kMostCriticalChance.
  if (data_.Gem < upgradeCost3 || data_.Criticalclick == kMostCriticalChance) return PlayIfSet(nopesd);
  data_.Criticalclick = SaturatingAdd32(data_.Criticalclick, 2);
  data_.Gem = SaturatingSub32(data_.Gem, upgradeCost3);
  PlayIfSet(newcoinsd);
  WriteTexts();
}

// ---- Using the skills ----

void SkillManager::UseTimeSkill() {
  // The sounds and the effect play on each call, even if the cool-down already runs and the start
  // below changes nothing. Holding back such presses is left to the button check in Expose.
  PlayIfSet(newcoinsd);
  PlayIfSet(skillTimesd);
  if (instSecFx != nullptr && instParent != nullptr) scene().Instantiate(*instSecFx, *instParent);
  StartSequence(TimeSkillCooldown());
}

void SkillManager::UseTapSkill() {
  PlayIfSet(newcoinsd);
  PlayIfSet(skillClicksd);
  if (instClickFx != nullptr && instParent != nullptr) scene().Instantiate(*instClickFx, *instParent);
  // The volley is fired by the freshStart step of this cool-down, which ties it to one volley per
  // cool-down.
  StartSequence(TapSkillCooldown());
}

// Makes 100 payments 0.04 seconds apart, about four seconds in all. The level is read once, so an
// upgrade made meanwhile counts from the next burst, while the income is read anew each time. An
// income of 50 at level 15 pays 750 per step and 75,000 in total.
Task SkillManager::TimeSkillBurst() {
  const std::int64_t rate = data_.SkillUp1;
  for (int payment = 0; payment < 100; ++payment) {
    co_await WaitSeconds(0.04);
    data_.Gold = SaturatingAdd(data_.Gold, SaturatingMul(data_.GetGoldPerSec2, rate));
  }
}

// Fires two volleys through PayGold: 100 taps with bounds of 10 and 20 times the gold per tap,
// then 15 taps that grow with the upgrades. The gold per tap and the level are fixed at the start.
// With 8 gold per tap the first bounds are 80 and 160.
Task SkillManager::TapSkillBurst() {
  const std::int64_t perTap = data_.GoldPerClick;
  const std::int64_t high1 = SaturatingMul(20, perTap), low1 = SaturatingMul(10, perTap);
  const std::int64_t high2 = SaturatingMul(6, perTap), low2 = SaturatingMul(3, perTap);
  // Whole upgrades only, as the integer division drops the rest: a SkillUp2 of 150 gives 2, and 74
  // gives 0.
  const std::int64_t rate = data_.SkillUp2 / 75;
  Random& random = engine().random();
  for (int tap = 0; tap < 100; ++tap) {
    co_await WaitSeconds(0.03);
    PayGold(data_, random, low1, high1);
  }
  // The bounds are 3 and 6 times the gold per tap, times the rate. With 8 gold per tap and a rate
  // of 2 they are 48 and 96; with a rate of 0 both are 0.
  for (int tap = 0; tap < 15; ++tap) {
    co_await WaitSeconds(0.05);
    PayGold(data_, random, SaturatingMul(low2, rate), SaturatingMul(high2, rate));
  }
}

// ---- Video rewards ----

void SkillManager::PayRechargeVideo() {
  // Moving a running timer to its length lets its own sequence finish at the next step. An idle
  // timer must stay 0: with the length in it, the next use of the skill would count as resumed and
  // its burst would not fire.
  if (data_.TimeControl != 0) data_.TimeControl = static_cast<float>(coolCount1);
  if (data_.TimeControl2 != 0) data_.TimeControl2 = static_cast<float>(coolCount2);
  StartSequence(RechargeCooldown());
  StartSequence(VideoOffersCooldown());
}

void SkillManager::PayShopBonusVideo() {
  // The gold is paid by the freshStart step of ShopSpec, so nothing is paid if this cool-down is
  // already under way.
  StartSequence(ShopBonusCooldown());
  StartSequence(VideoOffersCooldown());
  // The timer first grows after a fixed step, so a cool-down that has only just begun still reads
  // 0 here. The coin sound therefore stays silent when an earlier one is still counting.
  if (data_.TimeComtrolShop == 0) PlayIfSet(newcoinsd);
}

void SkillManager::PayRandomBoxVideo() {
  StartSequence(RandomBoxCooldown());
  StartSequence(VideoOffersCooldown());
  // The same test as for the shop bonus: 0 means that the box cool-down has not yet counted a
  // step.
  if (data_.TimeComtrolFree == 0) PlayIfSet(newcoinsd);
}

void SkillManager::StartVideoOffersCooldown() { StartSequence(VideoOffersCooldown()); }

// Depends on both the current ad purpose and the video timer, so it has to be called again when
// either changes. At most one of the two offers shows its countdown, as the purpose can match only
// one.
void SkillManager::ShowOfferCooldowns() {
  const AdPurpose purpose = data_.adPurpose();
  const bool welcomeBack = purpose == AdPurpose::WelcomeBack && data_.TimeComtrolAdBlock != 0;
  const bool foundGem = purpose == AdPurpose::FoundGem && data_.TimeComtrolAdBlock != 0;
  ShowIfSet(timeTx[1], welcomeBack);
  ShowIfSet(getx2dark, welcomeBack);
  ShowIfSet(timeTx[4], foundGem);
  ShowIfSet(getFinddark, foundGem);
}

void SkillManager::CountVideo() {
  // The running total and the daily mission are separate counts and are raised together.
  data_.AdsCounter = SaturatingAdd32(data_.AdsCounter, 1);
  data_.CountTowards(DailyMission::Videos);
}

void SkillManager::CountRecharge() {
  data_.ResetCounter = SaturatingAdd32(data_.ResetCounter, 1);
  data_.CountTowards(DailyMission::Recharges);
}

// ---- The cool-downs ----

SkillManager::Cooldown SkillManager::AdsSpec() {
  // The labels are copied from txs as the spec is made, so a spec made before Wake would carry
  // only null labels.
  return {&DataController::TimeComtrolAdBlock, coolAdblock, {txs.begin(), txs.end()},
                      [this] {
                        SetAdOffers(false);
                        ShowOfferCooldowns();
                        // These three holders show during every video pause; the holders at 1 and
                        // 4 depend on the ad purpose and are left to ShowOfferCooldowns.
                        ShowIfSet(timeTx[0], true);
                        ShowIfSet(timeTx[2], true);
                        ShowIfSet(timeTx[3], true);
                      },
                      nullptr, nullptr,
                      [this] {
                        SetAdOffers(true);
                        // Hides all five holders, including those that ShowOfferCooldowns may have
                        // shown since the pause began.
                        for (GameObject* holder : timeTx) ShowIfSet(holder, false);
                      }};
}

SkillManager::Cooldown SkillManager::ShopSpec() {
  // A resumed cool-down does not count its video again: only a fresh start is a granted reward.
  return {&DataController::TimeComtrolShop, coolShop, {shopGetTx},
                      [this] { SetButton(shopGet, false, kDimmedButton); },
                      [this] {
                        CountVideo();
                        // The bonus is worth 450 taps: at 200 gold per tap it pays 90,000. The
                        // same amount is then shown rising from the card.
                        const std::int64_t paid = SaturatingMul(data_.GoldPerClick, 450);
                        data_.Gold = SaturatingAdd(data_.Gold, paid);
                        ShowVideoPaid(shopGet, paid);
                      },
                      nullptr,
                      [this] {
                        SetText(shopGetTx, texts ? texts->getsFN : std::string());
                        SetButton(shopGet, true, kShopButton);
                      }};
}

SkillManager::Cooldown SkillManager::BoxSpec() {
  return {&DataController::TimeComtrolFree, coolCount0, {timeFreeTx},
                      [this] { SetButton(skillFree, false, kDimmedButton); },
                      [this] {
                        // The payout is left to boxReward; if that is not set, the cool-down runs
                        // without one.
                        if (boxReward != nullptr) boxReward->ShowBoxReward();
                      },
                      nullptr,
                      [this] {
                        SetText(timeFreeTx, "");
                        SetButton(skillFree, true, kSkillButton);
                      }};
}

SkillManager::Cooldown SkillManager::TimeSkillSpec() {
  // Used for both a fresh and a resumed start: the recharge is offered while a skill cools down,
  // but not while the recharge has its own cool-down.
  auto lightIfRechargeIdle = [this] {
    if (data_.ResettimeControl == 0) LightRecharge(true);
  };
  return {&DataController::TimeControl, coolCount1, {timeTimeTx},
                      [this] { SetButton(skillTime, false, kDimmedButton); },
                      [this, lightIfRechargeIdle] {
                        lightIfRechargeIdle();
                        // Runs as a sequence of its own beside the countdown. It is not started on
                        // a resume, so a restart does not pay a second burst.
                        StartSequence(TimeSkillBurst());
                      },
                      lightIfRechargeIdle,
                      [this] {
                        SetText(timeTimeTx, "");
                        SetButton(skillTime, true, kSkillButton);
                        // RunCooldown has already put this timer back to 0, so the test really
                        // asks about the other skill. If the tap skill is still at 12 seconds, the
                        // recharge stays lit for it.
                        if (data_.TimeControl == 0 && data_.TimeControl2 == 0) LightRecharge(false);
                      }};
}

SkillManager::Cooldown SkillManager::TapSkillSpec() {
  // The same rule as in TimeSkillSpec; the two skills share one recharge button and must agree on
  // when it is lit.
  auto lightIfRechargeIdle = [this] {
    if (data_.ResettimeControl == 0) LightRecharge(true);
  };
  return {&DataController::TimeControl2, coolCount2, {timeClickTx},
                      [this] { SetButton(skillClick, false, kDimmedButton); },
                      [this, lightIfRechargeIdle] {
                        lightIfRechargeIdle();
                        StartSequence(TapSkillBurst());
                      },
                      lightIfRechargeIdle,
                      [this] {
                        SetText(timeClickTx, "");
                        SetButton(skillClick, true, kSkillButton);
                        if (data_.TimeControl == 0 && data_.TimeControl2 == 0) LightRecharge(false);
                      }};
}

SkillManager::Cooldown SkillManager::RechargeSpec() {
  return {&DataController::ResettimeControl, coolCount4, {timeRechargeTx},
                      [this] { LightRecharge(false); },
                      [this] {
                        // One watched video raises both the recharge and the video counts, once
                        // per fresh start.
                        CountRecharge();
                        CountVideo();
                      },
                      nullptr,
                      [this] {
                        SetText(timeRechargeTx, texts ? texts->rechargeskillFN : std::string());
                        // Comes back lit if either skill is still cooling down, for instance one
                        // used while the recharge was paused; otherwise there is nothing to
                        // recharge.
                        LightRecharge(data_.TimeControl != 0 || data_.TimeControl2 != 0);
                      }};
}

Task SkillManager::VideoOffersCooldown() { return RunCooldown(AdsSpec()); }
Task SkillManager::ShopBonusCooldown() { return RunCooldown(ShopSpec()); }
Task SkillManager::RandomBoxCooldown() { return RunCooldown(BoxSpec()); }
Task SkillManager::TimeSkillCooldown() { return RunCooldown(TimeSkillSpec()); }
Task SkillManager::TapSkillCooldown() { return RunCooldown(TapSkillSpec()); }
Task SkillManager::RechargeCooldown() { return RunCooldown(RechargeSpec()); }

// Takes the spec by value so that its labels and steps live in the coroutine and survive the
// waits.
Task SkillManager::RunCooldown(Cooldown cooldown) {
  // One sequence per cool-down: a second start while it runs changes nothing.
  if (std::find(running_.begin(), running_.end(), cooldown.timer) != running_.end()) co_return;
  running_.push_back(cooldown.timer);
  // Takes the timer off the list however the sequence ends, by finishing or by being stopped. It
  // does so after finish has run, so a start of the same cool-down from within finish is ignored.
  struct Running {
    std::vector<SavedFloat DataController::*>& all;
    SavedFloat DataController::* timer;
    ~Running() { std::erase(all, timer); }
  } running{running_, cooldown.timer};

  SavedFloat& timer = data_.*cooldown.timer;
  const float length = static_cast<float>(cooldown.length);
  // Comes before the timer is judged, so it also runs for a timer that is about to be thrown out.
  if (cooldown.entry) cooldown.entry();

  const float stored = timer;
  // A negative timer, one beyond the length or a NaN is not valid: the countdown is skipped and
  // the cool-down ends at once. With a length of 600, a stored 700 does that. A NaN in the loop
  // below would never compare greater and so never end.
  const bool valid = stored == 0 || (stored > 0 && stored <= length);
  if (stored == 0) {
    if (cooldown.freshStart) cooldown.freshStart();
  } else if (valid && cooldown.resume) {
    cooldown.resume();
  }
  if (valid) {
    // The timer is read anew at every step: the recharge skill may move it to its end.
    while (!(timer > length)) {
      // Shown before the first wait, so a fresh cool-down of 600 seconds begins at 10:00.
      ShowCountdown(cooldown.labels, length, timer);
      co_await NextFixedStep();
      // Written to the saved timer at each step, which is what a later start picks up.
      timer = timer + static_cast<float>(engine().time().DeltaTime());
    }
  }
  // Must come before finish, because the finish steps of the skills and the recharge read these
  // timers to decide on the recharge light.
  timer = 0;
  if (cooldown.finish) cooldown.finish();
}

// Rounds down to whole seconds: 125.5 seconds left give 2 minutes and 5 seconds, shown as 02:05.
// The caller's loop keeps the timer at or below the length, so the rest is not negative.
void SkillManager::ShowCountdown(const std::vector<Label*>& labels, float length, float timer) {
  const float left = length - timer;
  const auto minutes = static_cast<std::int64_t>(std::floor(left / 60));
  const auto seconds = static_cast<std::int64_t>(std::floor(std::fmod(left, 60.0f)));
  const std::string text = FormatTwoDigits(minutes) + ":" + FormatTwoDigits(seconds);
  for (Label* label : labels) SetText(label, text);
}

// ---- Looks ----

void SkillManager::SetButton(GameObject* button, bool enabled, Color color) {
  if (button == nullptr) return;
  // The button and the image are looked up separately, so an object that has only one of them is
  // still handled.
  if (auto* control = button->Get<Button>()) control->interactable = enabled;
  if (auto* image = button->Get<Image>()) image->color = color;
}

// Lit also means pressable: the flag sets the button's interactable state along with both colours.
void SkillManager::LightRecharge(bool lit) {
  SetButton(skillRecharge, lit, lit ? kRechargeLit : kRechargeDimmed);
  if (timeRechargeTx != nullptr) timeRechargeTx->color = lit ? kRechargeTextLit : kRechargeTextDimmed;
}

void SkillManager::ShowVideoPaid(const GameObject* card, std::int64_t gold) {
  if (feedback == nullptr || card == nullptr) return;
  // The number and the coins start from the same point, the centre of the card.
  const Point2 at = Feedback::CentreOf(*card);
  feedback->Announce(at, std::string("+").append(FormatGold(gold, texts)));
  feedback->CoinsFrom(at);
}

void SkillManager::SetAdOffers(bool shown) {
  for (CanvasGroup* offer : {shopCan, skillCan, rechaCan, startCan, findCan}) {
    if (offer == nullptr) continue;
    // Alpha changes only what is seen, so both input flags turn with it; otherwise a hidden offer
    // could still take or block presses.
    offer->alpha = shown ? 1.0f : 0.0f;
    offer->interactable = shown;
    offer->blocksRaycasts = shown;
  }
}

// ---- The console's view ----

void SkillManager::Expose(Inspector& inspector) {
  auto target = inspector.Expose("SkillManager", *this);
  target.Link("loacalmanage", texts).Link("interfases", boxReward);
  target.Field("coolAdblock", coolAdblock)
      .Field("coolShop", coolShop)
      .Field("coolCount0", coolCount0)
      .Field("coolCount1", coolCount1)
      .Field("coolCount2", coolCount2)
      .Field("coolCount4", coolCount4)
      .Field("purchasCost1", purchasCost1)
      .Field("purchasCost2", purchasCost2)
      .Field("purchasCost3", purchasCost3)
      .Field("upgradeCost1", upgradeCost1)
      .Field("upgradeCost2", upgradeCost2)
      .Field("upgradeCost3", upgradeCost3)
      .Field("goldLimit", goldLimit);
  const std::pair<const char*, GameObject*> objects[] = {
      {"purchase1pn", purchase1pn}, {"purchase2pn", purchase2pn}, {"purchase3pn", purchase3pn},
      {"skillFree", skillFree},     {"skillTime", skillTime},     {"skillClick", skillClick},
      {"skillRecharge", skillRecharge}, {"shopGet", shopGet},     {"getx2dark", getx2dark},
      {"getFinddark", getFinddark}, {"instParent", instParent},
  };
  for (const auto& [name, object] : objects) target.Widget(name, object);
  // The console counts from 1, the arrays from 0: timeTx[0] appears as timeTx1 and txs[0] as tx1s.
  for (std::size_t i = 0; i < timeTx.size(); ++i) {
    target.Widget("timeTx" + std::to_string(i + 1), timeTx[i]).Made("tx" + std::to_string(i + 1) + "s", txs[i]);
  }
  const std::pair<const char*, Label*> labels[] = {
      {"purInfoTx1", purInfoTx1},   {"purInfoTx2", purInfoTx2},     {"purInfoTx3", purInfoTx3},
      {"skillFreeInfo", skillFreeInfo}, {"skilltimeInfo", skilltimeInfo}, {"skillclickInfo", skillclickInfo},
      {"skillCriInfo", skillCriInfo}, {"upTime", upTime},            {"upClick", upClick},
      {"rateClickTx", rateClickTx}, {"watchAdTx", watchAdTx},       {"freeWatchAd", freeWatchAd},
      {"timeFreeTx", timeFreeTx},   {"timeTimeTx", timeTimeTx},     {"timeClickTx", timeClickTx},
      {"timeRechargeTx", timeRechargeTx}, {"shopGetTx", shopGetTx},
  };
  for (const auto& [name, label] : labels) target.Widget(name, label);
  const std::pair<const char*, AudioSource*> sounds[] = {
      {"skillClicksd", skillClicksd}, {"skillTimesd", skillTimesd}, {"bongsd", bongsd},
      {"nopesd", nopesd},             {"newcoinsd", newcoinsd},
  };
  for (const auto& [name, sound] : sounds) target.Widget(name, sound);
  target.Widget("instSecFx", instSecFx).Widget("instClickFx", instClickFx);
  const std::pair<const char*, CanvasGroup*> groups[] = {
      {"shopCan", shopCan}, {"skillCan", skillCan}, {"rechaCan", rechaCan}, {"startCan", startCan}, {"findCan", findCan}};
  // The console is given the object that carries the group, or null where the group is unset.
  for (const auto& [name, group] : groups) target.Widget(name, group ? &group->object() : nullptr);
  // The two skill buttons take no press while their skill cools down.
  target.Call("SkillTimeBt", PressOf(skillTime, [this] { UseTimeSkill(); }))
      .Call("SkillClickBt", PressOf(skillClick, [this] { UseTapSkill(); }));
  const std::pair<const char*, void (SkillManager::*)()> operations[] = {
      {"SkillPurchaseTime", &SkillManager::BuyTimeSkill},
      {"SkillPurchaseClick", &SkillManager::BuyTapSkill},
      {"SkillPurchaseCritical", &SkillManager::BuyCriticalSkill},
      {"UpgradeTime", &SkillManager::UpgradeTimeSkill},
      {"UpgradeClick", &SkillManager::UpgradeTapSkill},
      {"UpgradeCritical", &SkillManager::UpgradeCriticalSkill},
      {"RechargeSkill", &SkillManager::PayRechargeVideo},
      {"SkillAd", &SkillManager::PayRandomBoxVideo},
      {"GetAd", &SkillManager::PayShopBonusVideo},
      {"cennectCoolAll", &SkillManager::StartVideoOffersCooldown},
      {"AdblockTx", &SkillManager::ShowOfferCooldowns},
      {"SikillUi", &SkillManager::ShowPurchaseCovers},
      {"SkillLocal", &SkillManager::WriteTexts},
  };
  // Each handler keeps its own copy of the member pointer, since the table is local and gone when
  // the console calls.
  for (const auto& [name, operation] : operations) target.Call(name, [this, call = operation] { (this->*call)(); });
}

}  // namespace cavetap
