// BoxReward: what the skills ask of the interface shell: the reward panel that
// shows what an opened random box gave.
#pragma once

namespace cavetap {

class BoxReward {
 public:
  virtual void ShowBoxReward() = 0;

 protected:
  ~BoxReward() = default;
};

}  // namespace cavetap
