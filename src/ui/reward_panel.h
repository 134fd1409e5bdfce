// RewardPanel: the panel of what the player is given: the welcome-back reward
// (taken plain, or doubled by a video), the random box the skills open, the
// found gem on the field (claimed by a video), and the shop's gem exchange.
#pragma once

#include <cstdint>
#include <string>

#include "ads/video_rewards.h"
#include "engine/component.h"
#include "skills/box_reward.h"
#include "state/data_controller.h"

namespace cavetap {

class AudioSource;
class Feedback;
class GameObject;
class GameTexts;
class Label;
class VideoOffers;

struct RewardPanelParts {
  GameObject& panel;
  GameObject& take;            // take the plain welcome-back reward
  GameObject& watchForDouble;  // watch a video for double
  GameObject& watchForGem;     // watch a video for the found gem
  GameObject& ok;              // close the random box
  GameObject& giveUp;          // give up the found gem
  GameObject& goldIcon;        // the icon of a gold reward
  GameObject& gemIcon;         // the icon of a gem reward
  GameObject& foundGem;        // the found gem on the play field
  Label& title;
  Label& amount;
  Label& away;  // what the time away was worth, under the welcome-back offer
  Label& doubleCaption;
  Label& foundGemCaption;
  AudioSource& click;
  AudioSource& refusal;
  AudioSource& coins;
  const GameTexts& texts;
};

// What the panel calls that is made after it: the skills' video offers and the flying coins.
struct RewardPanelLinks {
  VideoOffers& offers;
  Feedback& feedback;
};

class RewardPanel : public Component, public BoxReward, public VideoRewards {
 public:
  RewardPanel(DataController& data, const RewardPanelParts& parts) : data_(data), parts_(parts) {}
  void Connect(const RewardPanelLinks& links) {
    offers_ = &links.offers;
    feedback_ = &links.feedback;
  }

  void OfferWelcomeBack();
  void TakeWelcomeBack();
  void PayDoubleWelcomeBack() override;
  void ShowBoxReward() override;
  void CloseBoxReward();
  void OfferFoundGem();
  void PayFoundGem() override;
  GameObject* doubleOfferButton() const override { return &parts_.watchForDouble; }
  GameObject* foundOfferButton() const override { return &parts_.watchForGem; }
  // The gem exchange: gems for 200 or 3500 taps' worth of gold.
  void ExchangeSmallGems();
  void ExchangeLargeGems();

  void Expose(Inspector& inspector) override;

 private:
  // What a watched video paid, rising from the reward panel, and coins to the counter.
  void ShowVideoPaid(std::int64_t gold);
  // "Away for 3 h 25 min ..." for the welcome-back offer.
  std::string AwaySummary() const;
  // Gold per second times the seconds away.
  std::int64_t AwayIncome() const;
  void CountVideo();
  void ShowPanel(bool welcomeBack, bool foundGem, bool box);
  void ShowIcon(bool gems);
  void SetAdPurpose(AdPurpose purpose);
  void ExchangeGems(std::int32_t gems, std::int64_t taps);
  void CoinsFromPointer(bool gems);

  DataController& data_;
  RewardPanelParts parts_;
  VideoOffers* offers_ = nullptr;
  Feedback* feedback_ = nullptr;
  // The last draws: the found gem's multiplier, and the random box's kind and amounts.
  std::int32_t foundGemTaps_ = 0;
  std::int32_t boxKind_ = 0;
  std::int32_t boxGems_ = 0;
  std::int32_t boxTaps_ = 0;
};

}  // namespace cavetap
