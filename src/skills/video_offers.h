// VideoOffers: the five offers a rewarded video pays for. The skill page's
// recharge (it ends the skills' cool-downs) and random box, the shop's gold
// bonus, and the welcome-back and found-gem offers of the reward panel. After
// any video all five rest dimmed for the video offers' cool-down, each showing
// its countdown; the recharge, the box and the bonus have a cool-down each.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/component.h"

namespace cavetap {

class AudioSource;
class BoxReward;
class CanvasGroup;
class Cooldowns;
class DataController;
class Feedback;
class GameObject;
class GameTexts;
class Label;

// One offer card: the canvas group its cool-down fades, and its button.
struct OfferCard {
  CanvasGroup& card;
  GameObject& button;
};

struct VideoOffersDef {
  DataController& data;
  GameTexts& texts;
  Cooldowns& cooldowns;
  BoxReward& boxReward;  // shows what an opened random box gave
  AudioSource& coinSound;
  OfferCard recharge;
  Label& rechargeCountdown;
  OfferCard randomBox;
  Label& randomBoxCountdown;
  Label& randomBoxInfo;
  Label& randomBoxOdds;
  Label& randomBoxWatch;
  OfferCard shopBonus;
  Label& shopBonusText;  // its caption, the countdown while it cools down
  Label& shopBonusWatch;
  CanvasGroup& welcomeBackCard;
  CanvasGroup& foundGemCard;
  // The shades over the welcome-back and found-gem offers while the videos cool down.
  GameObject& welcomeBackShade;
  GameObject& foundGemShade;
  // The holders of the video offers' countdown on the recharge, welcome-back,
  // random-box, shop-bonus and found-gem cards; each carries its label.
  std::array<std::reference_wrapper<GameObject>, 5> countdownHolders;
};

class VideoOffers : public Component {
 public:
  explicit VideoOffers(const VideoOffersDef& def);

  const VideoOffersDef parts;
  // Shows what a watched video paid; set once the field that owns it is built.
  Feedback* feedback = nullptr;

  // The rewards of finished videos: the recharge skill, the random box, the shop bonus.
  void PayRechargeVideo();
  void PayRandomBoxVideo();
  void PayShopBonusVideo();
  void StartVideoOffersCooldown();
  // Shows the video offers' countdown on the welcome-back and found-gem offers.
  void ShowOfferCooldowns();
  void WriteTexts();
  // The recharge button is lit while a skill cools down and the recharge does not.
  void LightRecharge(bool lit);

  void Wake() override;
  void Expose(Inspector& inspector) override;

 private:
  void DescribeCooldowns();
  void SetAdOffers(bool shown);
  // A number rising from the card whose video paid, and coins to the counter.
  void ShowVideoPaid(const GameObject& card, std::int64_t gold);
  void CountVideo();
  void CountRecharge();

  DataController& data_;
  std::array<Label*, 5> countdowns_{};  // found on the holders when they wake
};

}  // namespace cavetap
