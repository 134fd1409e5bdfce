// SkillPanel: the skill panel and every cool-down of the game. It sells the
// time, tap and critical skills for gold and upgrades them for gems; runs the
// skills' bursts (a burst of income, a volley of automatic taps); and runs six
// cool-downs that persist their seconds so that they keep going across a
// restart: the pause after every rewarded video, the shop gold bonus, the
// random box, the two skills and the recharge skill.
#pragma once

#include <array>
#include <functional>
#include <vector>
#include <cstdint>

#include "engine/color.h"
#include "skills/box_reward.h"
#include "engine/component.h"

namespace cavetap {

class AudioSource;
class Feedback;
class CanvasGroup;
class DataController;
class GameObject;
class Label;
class GameTexts;
class SavedFloat;
struct Template;

// The critical chance, in percent, that upgrades stop at.
inline constexpr std::int32_t kMostCriticalChance = 100;

class SkillPanel : public Component {
 public:
  explicit SkillPanel(DataController& data);
  // The cool-down sequences end while the list of running ones they leave is still there.
  ~SkillPanel() override { StopSequences(); }

  // Set when the scene is assembled.
  GameTexts* texts = nullptr;
  BoxReward* boxReward = nullptr;
  AudioSource* tapSkillSound = nullptr;
  AudioSource* timeSkillSound = nullptr;
  AudioSource* bongSound = nullptr;
  AudioSource* refusalSound = nullptr;
  AudioSource* coinSound = nullptr;
  Feedback* feedback = nullptr;  // shows what a watched video paid
  GameObject* effectParent = nullptr;
  const Template* timeSkillEffect = nullptr;
  const Template* tapSkillEffect = nullptr;
  GameObject* timeSkillCover = nullptr;  // purchase covers of the time, tap and critical skills
  GameObject* tapSkillCover = nullptr;
  GameObject* criticalSkillCover = nullptr;
  GameObject* randomBoxButton = nullptr;  // the random box's button
  GameObject* timeSkillButton = nullptr;
  GameObject* tapSkillButton = nullptr;
  GameObject* rechargeButton = nullptr;
  GameObject* shopBonusButton = nullptr;
  std::array<GameObject*, 5> adCountdownHolders{};  // timeTx1 ... timeTx5, holders of the ad cool-down texts
  GameObject* welcomeBackShade = nullptr;
  GameObject* foundGemShade = nullptr;
  Label* timeSkillCoverText = nullptr;
  Label* tapSkillCoverText = nullptr;
  Label* criticalSkillCoverText = nullptr;
  Label* randomBoxInfo = nullptr;
  Label* timeSkillInfo = nullptr;
  Label* tapSkillInfo = nullptr;
  Label* criticalSkillInfo = nullptr;
  Label* timeSkillUpgradeText = nullptr;
  Label* tapSkillUpgradeText = nullptr;
  Label* randomBoxOdds = nullptr;
  Label* shopBonusWatch = nullptr;
  Label* randomBoxWatch = nullptr;
  Label* randomBoxCountdown = nullptr;
  Label* timeSkillCountdown = nullptr;
  Label* tapSkillCountdown = nullptr;
  Label* rechargeCountdown = nullptr;
  Label* shopBonusText = nullptr;
  CanvasGroup* shopBonusCard = nullptr;
  CanvasGroup* randomBoxCard = nullptr;
  CanvasGroup* rechargeCard = nullptr;
  CanvasGroup* welcomeBackCard = nullptr;
  CanvasGroup* foundGemCard = nullptr;
  std::array<Label*, 5> adCountdowns{};  // tx1s ... tx5s, found on timeTx1 ... timeTx5 when it wakes

  // Cool-down lengths in seconds, from the game's rules.
  std::int32_t videoOffersSeconds;
  std::int32_t shopBonusSeconds;
  std::int32_t randomBoxSeconds;
  std::int32_t timeSkillSeconds;
  std::int32_t tapSkillSeconds;
  std::int32_t rechargeSeconds;

  // Prices: gold for the skills, gems for one upgrade.
  std::int32_t timeSkillPrice;
  std::int32_t tapSkillPrice;
  std::int32_t criticalSkillPrice;
  std::int32_t timeSkillUpgradePrice = 0;
  std::int32_t tapSkillUpgradePrice = 0;
  std::int32_t criticalSkillUpgradePrice = 0;

  // The gold ceiling (PayGold holds it): the tap skill pays only below it, like a tap.
  std::int64_t goldLimit;

  void BuyTimeSkill();
  void BuyTapSkill();
  void BuyCriticalSkill();
  void UpgradeTimeSkill();
  void UpgradeTapSkill();
  void UpgradeCriticalSkill();
  void UseTimeSkill();
  void UseTapSkill();

  // The rewards of finished videos: the recharge skill, the random box, the shop bonus.
  void PayRechargeVideo();
  void PayRandomBoxVideo();
  void PayShopBonusVideo();
  void StartVideoOffersCooldown();
  // Shows the ad cool-down on the welcome-back and found-gem offers.
  void ShowOfferCooldowns();

  void ShowPurchaseCovers();
  void WriteTexts();

  // The bursts.
  Task TimeSkillBurst();
  Task TapSkillBurst();

  // The cool-downs.
  Task VideoOffersCooldown();
  Task ShopBonusCooldown();
  Task RandomBoxCooldown();
  Task TimeSkillCooldown();
  Task TapSkillCooldown();
  Task RechargeCooldown();

  void Wake() override;
  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  struct Cooldown;
  Task RunCooldown(Cooldown cooldown);
  // The six cool-downs: the video offers, the shop bonus, the random box, the
  // time skill, the tap skill and the recharge.
  Cooldown AdsSpec();
  Cooldown ShopSpec();
  Cooldown BoxSpec();
  Cooldown TimeSkillSpec();
  Cooldown TapSkillSpec();
  Cooldown RechargeSpec();
  static constexpr Cooldown (SkillPanel::*kCooldowns[])() = {&SkillPanel::AdsSpec,       &SkillPanel::ShopSpec,
                                                               &SkillPanel::BoxSpec,       &SkillPanel::TimeSkillSpec,
                                                               &SkillPanel::TapSkillSpec, &SkillPanel::RechargeSpec};
  void ShowCountdown(const std::vector<Label*>& labels, float length, float timer);
  void LightRecharge(bool lit);
  void SetButton(GameObject* button, bool enabled, Color color);
  void SetAdOffers(bool shown);
  // A number rising from the card whose video paid, and coins to the counter.
  void ShowVideoPaid(const GameObject* card, std::int64_t gold);
  void CountVideo();
  void CountRecharge();

  DataController& data_;
  std::vector<SavedFloat DataController::*> running_;  // the timers whose cool-down runs
};

}  // namespace cavetap
