// SkillManager: the skill panel and every cool-down of the game. It sells the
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

class SkillManager : public Component {
 public:
  explicit SkillManager(DataController& data);
  // The cool-down sequences end while the list of running ones they leave is still there.
  ~SkillManager() override { StopSequences(); }

  // Set when the scene is assembled.
  GameTexts* texts = nullptr;
  BoxReward* boxReward = nullptr;
  AudioSource* skillClicksd = nullptr;
  AudioSource* skillTimesd = nullptr;
  AudioSource* bongsd = nullptr;
  AudioSource* nopesd = nullptr;
  AudioSource* newcoinsd = nullptr;
  Feedback* feedback = nullptr;  // shows what a watched video paid
  GameObject* instParent = nullptr;
  const Template* instSecFx = nullptr;
  const Template* instClickFx = nullptr;
  GameObject* purchase1pn = nullptr;  // purchase covers of the time, tap and critical skills
  GameObject* purchase2pn = nullptr;
  GameObject* purchase3pn = nullptr;
  GameObject* skillFree = nullptr;  // the random box's button
  GameObject* skillTime = nullptr;
  GameObject* skillClick = nullptr;
  GameObject* skillRecharge = nullptr;
  GameObject* shopGet = nullptr;
  std::array<GameObject*, 5> timeTx{};  // timeTx1 ... timeTx5, holders of the ad cool-down texts
  GameObject* getx2dark = nullptr;
  GameObject* getFinddark = nullptr;
  Label* purInfoTx1 = nullptr;
  Label* purInfoTx2 = nullptr;
  Label* purInfoTx3 = nullptr;
  Label* skillFreeInfo = nullptr;
  Label* skilltimeInfo = nullptr;
  Label* skillclickInfo = nullptr;
  Label* skillCriInfo = nullptr;
  Label* upTime = nullptr;
  Label* upClick = nullptr;
  Label* rateClickTx = nullptr;
  Label* watchAdTx = nullptr;
  Label* freeWatchAd = nullptr;
  Label* timeFreeTx = nullptr;
  Label* timeTimeTx = nullptr;
  Label* timeClickTx = nullptr;
  Label* timeRechargeTx = nullptr;
  Label* shopGetTx = nullptr;
  CanvasGroup* shopCan = nullptr;
  CanvasGroup* skillCan = nullptr;
  CanvasGroup* rechaCan = nullptr;
  CanvasGroup* startCan = nullptr;
  CanvasGroup* findCan = nullptr;
  std::array<Label*, 5> txs{};  // tx1s ... tx5s, found on timeTx1 ... timeTx5 when it wakes

  // Cool-down lengths in seconds, from the game's rules.
  std::int32_t coolAdblock;
  std::int32_t coolShop;
  std::int32_t coolCount0;
  std::int32_t coolCount1;
  std::int32_t coolCount2;
  std::int32_t coolCount4;

  // Prices: gold for the skills, gems for one upgrade.
  std::int32_t purchasCost1;
  std::int32_t purchasCost2;
  std::int32_t purchasCost3;
  std::int32_t upgradeCost1 = 0;
  std::int32_t upgradeCost2 = 0;
  std::int32_t upgradeCost3 = 0;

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
  static constexpr Cooldown (SkillManager::*kCooldowns[])() = {&SkillManager::AdsSpec,       &SkillManager::ShopSpec,
                                                               &SkillManager::BoxSpec,       &SkillManager::TimeSkillSpec,
                                                               &SkillManager::TapSkillSpec, &SkillManager::RechargeSpec};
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
