// VideoRewards: what a finished rewarded video asks of the interface shell:
// the doubled welcome-back reward, or the found gem's reward, and the two
// video buttons that offer them.
#pragma once

namespace cavetap {

class GameObject;

class VideoRewards {
 public:
  virtual void PayDoubleWelcomeBack() = 0;
  virtual void PayFoundGem() = 0;
  virtual GameObject* doubleOfferButton() const = 0;
  virtual GameObject* foundOfferButton() const = 0;

 protected:
  ~VideoRewards() = default;
};

}  // namespace cavetap
