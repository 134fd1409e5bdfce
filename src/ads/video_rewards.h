// VideoRewards: what a finished rewarded video asks of the interface shell:
// the doubled welcome-back reward, or the found gem's reward.
#pragma once

namespace cavetap {

class VideoRewards {
 public:
  virtual void AdStartGem() = 0;
  virtual void AdFindGema() = 0;

 protected:
  ~VideoRewards() = default;
};

}  // namespace cavetap
