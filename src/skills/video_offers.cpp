/*
 * Hands out what finished videos earn by way of cool-downs: a Pay method starts its offer's own
 * cool-down and then the one shared by all five offers, and the step for a fresh start pays the
 * gold, opens the box or counts the video. The constructor registers these steps with Cooldowns as
 * functions that build them when called. Wake finds the labels for the shared countdown, so it has
 * to run before those steps are built. Progress is kept in DataController's saved timers, where 0
 * means idle and a running timer counts up to its length.
 */
#include "skills/video_offers.h"

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "field/feedback.h"
#include "lang/game_texts.h"
#include "skills/box_reward.h"
#include "skills/cooldowns.h"
#include "state/data_controller.h"
#include "state/gold.h"
#include "toolkit/canvas_group.h"
#include "toolkit/if_set.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

constexpr Color kBoxButton{255, 255, 255, 255};
constexpr Color kShopButton{255, 164, 0, 255};
constexpr Color kRechargeLit{50, 210, 0, 255};
constexpr Color kRechargeDimmed{100, 100, 100, 110};
constexpr Color kRechargeTextLit{230, 255, 103, 255};
constexpr Color kRechargeTextDimmed{160, 160, 160, 80};

// Which countdown holder sits on which card.
enum Holder : std::size_t { kOnRecharge, kOnWelcomeBack, kOnRandomBox, kOnShopBonus, kOnFoundGem };

}  // namespace

// Registers the steps at once, so the Cooldowns in def must already exist. The steps hold a
// pointer to this object, which therefore has to outlive their use.
VideoOffers::VideoOffers(const VideoOffersDef& def) : parts(def), data_(def.data) { DescribeCooldowns(); }

void VideoOffers::Wake() {
  // The countdown labels sit on their holders; finding them now lets the console see them from the start.
  for (std::size_t i = 0; i < countdowns_.size(); ++i) {
    GameObject& holder = parts.countdownHolders[i];
    // A label on the holder itself wins; otherwise the first direct child that has one is taken.
    // The entry stays null when neither has a label.
    countdowns_[i] = holder.Get<Label>();
    if (countdowns_[i] == nullptr) {
      for (const auto& child : holder.children()) {
        if ((countdowns_[i] = child->Get<Label>()) != nullptr) break;
      }
    }
  }
}

void VideoOffers::WriteTexts() {
  const GameTexts& t = parts.texts;
  SetText(&parts.randomBoxInfo, t.Get(TextId::RandomBoxInfo));
  const RewardRules& rewards = data_.rules().rewards;
  // Integer division rounds the gem share down and so the gold share up: one in 3 gives 100 - 33 =
  // 67, one in 5 gives 80. boxGemsOneIn must not be 0.
  const std::int32_t goldPercent = 100 - 100 / rewards.boxGemsOneIn;
  SetText(&parts.randomBoxOdds, "<color=#FFE000><size=23>" + std::to_string(goldPercent) +
                                    "</size><size=16>%</size></color>\n" + std::to_string(rewards.boxGoldTaps.least) +
                                    "~" + std::to_string(rewards.boxGoldTaps.most) + "\nx " + t.Get(TextId::Taps));
  SetText(&parts.shopBonusWatch, t.Get(TextId::WatchVideo));
  SetText(&parts.randomBoxWatch, t.Get(TextId::WatchVideo));
}

// ---- Video rewards ----

void VideoOffers::PayRechargeVideo() {
  // The timers count up, despite their names, so setting one to its full length brings it to its
  // end. One at 0 is left alone, because any other value would mark an idle skill as cooling down.
  if (data_.TimeSkillCooldownLeft != 0) data_.TimeSkillCooldownLeft = static_cast<float>(parts.cooldowns.SecondsOf(Cooldown::TimeSkill));
  if (data_.TapSkillCooldownLeft != 0) data_.TapSkillCooldownLeft = static_cast<float>(parts.cooldowns.SecondsOf(Cooldown::TapSkill));
  parts.cooldowns.Run(Cooldown::Recharge);
  parts.cooldowns.Run(Cooldown::VideoOffers);
}

void VideoOffers::PayShopBonusVideo() {
  parts.cooldowns.Run(Cooldown::ShopBonus);
  parts.cooldowns.Run(Cooldown::VideoOffers);
  if (data_.ShopBonusCooldownLeft == 0) parts.coinSound.Play();
}

void VideoOffers::PayRandomBoxVideo() {
  parts.cooldowns.Run(Cooldown::RandomBox);
  parts.cooldowns.Run(Cooldown::VideoOffers);
  if (data_.RandomBoxCooldownLeft == 0) parts.coinSound.Play();
}

void VideoOffers::StartVideoOffersCooldown() { parts.cooldowns.Run(Cooldown::VideoOffers); }

void VideoOffers::ShowOfferCooldowns() {
  const AdPurpose purpose = data_.adPurpose();
  // Only the offer that matches the current ad purpose gets its countdown and shade, and only
  // while the shared timer is not 0. Both results are written on each call, so whatever an earlier
  // purpose switched on is cleared too.
  const bool welcomeBack = purpose == AdPurpose::WelcomeBack && data_.VideoOffersCooldownLeft != 0;
  const bool foundGem = purpose == AdPurpose::FoundGem && data_.VideoOffersCooldownLeft != 0;
  parts.countdownHolders[kOnWelcomeBack].get().SetActive(welcomeBack);
  parts.welcomeBackShade.SetActive(welcomeBack);
  parts.countdownHolders[kOnFoundGem].get().SetActive(foundGem);
  parts.foundGemShade.SetActive(foundGem);
}

void VideoOffers::CountVideo() {
  data_.VideosWatched = SaturatingAdd32(data_.VideosWatched, 1);
  data_.CountTowards(DailyMission::Videos);
}

void VideoOffers::CountRecharge() {
  data_.RechargesWatched = SaturatingAdd32(data_.RechargesWatched, 1);
  data_.CountTowards(DailyMission::Recharges);
}

// ---- The cool-downs ----

void VideoOffers::DescribeCooldowns() {
  Cooldowns& cooldowns = parts.cooldowns;
  cooldowns.Describe(Cooldown::VideoOffers, [this] {
    // The label list is built inside the function because the constructor registers it while
    // countdowns_ still holds nothing but nulls.
    return CooldownSteps{{countdowns_.begin(), countdowns_.end()},
                         [this] {
                           SetAdOffers(false);
                           ShowOfferCooldowns();
                           // These three holders light up whatever the ad purpose is; the other
                           // two were just decided by ShowOfferCooldowns.
                           for (Holder shown : {kOnRecharge, kOnRandomBox, kOnShopBonus}) {
                             parts.countdownHolders[shown].get().SetActive(true);
                           }
                         },
                         nullptr, nullptr,
                         [this] {
                           SetAdOffers(true);
                           for (GameObject& holder : parts.countdownHolders) holder.SetActive(false);
                         }};
  });
  // A resumed cool-down does not count its video again: only a fresh start is a granted reward.
  cooldowns.Describe(Cooldown::ShopBonus, [this] {
    return CooldownSteps{{&parts.shopBonusText},
                         [this] { SetButton(parts.shopBonus.button, false, kCoolingButton); },
                         [this] {
                           CountVideo();
                           // At 20 gold a tap this pays 20 x 450 = 9,000. Both operations
                           // saturate, so a huge GoldPerClick cannot wrap the balance to a
                           // negative number.
                           const std::int64_t paid = SaturatingMul(data_.GoldPerClick, 450);
                           data_.Gold = SaturatingAdd(data_.Gold, paid);
                           ShowVideoPaid(parts.shopBonus.button, paid);
                         },
                         nullptr,
                         [this] {
                           // Countdown and caption share this label, so the caption has to be put
                           // back when the countdown is over.
                           parts.shopBonusText.text = parts.texts.Get(TextId::GetGold);
                           SetButton(parts.shopBonus.button, true, kShopButton);
                         }};
  });
  cooldowns.Describe(Cooldown::RandomBox, [this] {
    return CooldownSteps{{&parts.randomBoxCountdown},
                         [this] { SetButton(parts.randomBox.button, false, kCoolingButton); },
                         [this] { parts.boxReward.ShowBoxReward(); },
                         nullptr,
                         [this] {
                           parts.randomBoxCountdown.text = "";
                           SetButton(parts.randomBox.button, true, kBoxButton);
                         }};
  });
  cooldowns.Describe(Cooldown::Recharge, [this] {
    return CooldownSteps{{&parts.rechargeCountdown},
                         [this] { LightRecharge(false); },
                         [this] {
                           // A recharge counts as a recharge and as a watched video, so one video
                           // can advance two daily missions.
                           CountRecharge();
                           CountVideo();
                         },
                         nullptr,
                         [this] {
                           parts.rechargeCountdown.text = parts.texts.Get(TextId::Recharge);
                           // The button comes back lit only if a skill is still cooling down; with
                           // both timers at 0 it stays dimmed, as there is nothing to recharge.
                           LightRecharge(data_.TimeSkillCooldownLeft != 0 || data_.TapSkillCooldownLeft != 0);
                         }};
  });
}

// ---- Looks ----

void VideoOffers::LightRecharge(bool lit) {
  SetButton(parts.recharge.button, lit, lit ? kRechargeLit : kRechargeDimmed);
  parts.rechargeCountdown.color = lit ? kRechargeTextLit : kRechargeTextDimmed;
}

void VideoOffers::ShowVideoPaid(const GameObject& card, std::int64_t gold) {
  // Without a feedback set the payment goes unseen but still stands: the caller has already added
  // the gold.
  if (feedback == nullptr) return;
  const Point2 at = Feedback::CentreOf(card);
  feedback->Announce(at, std::string("+").append(FormatGold(gold, &parts.texts)));
  feedback->CoinsFrom(at);
}

void VideoOffers::SetAdOffers(bool shown) {
  for (CanvasGroup* offer : {&parts.shopBonus.card, &parts.randomBox.card, &parts.recharge.card,
                             &parts.welcomeBackCard, &parts.foundGemCard}) {
    // Hidden cards are fully transparent, not half faded. Transparency alone would leave their
    // buttons working, so interaction and the blocking of taps are switched along with it.
    offer->alpha = shown ? 1.0f : 0.0f;
    offer->interactable = shown;
    offer->blocksRaycasts = shown;
  }
}

// ---- The console's view ----

void VideoOffers::Expose(Inspector& inspector) {
  auto target = inspector.Expose("SkillManager", *this);
  target.Links({{"interfases", &parts.boxReward}});
  target.Widgets({
      {"skillFree", &parts.randomBox.button},
      {"skillRecharge", &parts.recharge.button},
      {"shopGet", &parts.shopBonus.button},
      {"getx2dark", &parts.welcomeBackShade},
      {"getFinddark", &parts.foundGemShade},
      {"skillFreeInfo", &parts.randomBoxInfo},
      {"rateClickTx", &parts.randomBoxOdds},
      {"watchAdTx", &parts.shopBonusWatch},
      {"freeWatchAd", &parts.randomBoxWatch},
      {"timeFreeTx", &parts.randomBoxCountdown},
      {"timeRechargeTx", &parts.rechargeCountdown},
      {"shopGetTx", &parts.shopBonusText},
      {"shopCan", &parts.shopBonus.card.object()},
      {"skillCan", &parts.randomBox.card.object()},
      {"rechaCan", &parts.recharge.card.object()},
      {"startCan", &parts.welcomeBackCard.object()},
      {"findCan", &parts.foundGemCard.object()},
  });
  for (std::size_t i = 0; i < countdowns_.size(); ++i) {
    // The names count from 1 while the array counts from 0: holder 0 is timeTx1 and its label
    // tx1s.
    target.Widget("timeTx" + std::to_string(i + 1), &parts.countdownHolders[i].get())
        .Made("tx" + std::to_string(i + 1) + "s", countdowns_[i]);
  }
  target.Calls(*this, {
                          {"RechargeSkill", &VideoOffers::PayRechargeVideo},
                          {"SkillAd", &VideoOffers::PayRandomBoxVideo},
                          {"GetAd", &VideoOffers::PayShopBonusVideo},
                          {"cennectCoolAll", &VideoOffers::StartVideoOffersCooldown},
                          {"AdblockTx", &VideoOffers::ShowOfferCooldowns},
                      });
}

}  // namespace cavetap
