// Slider: a control that picks a value between a minimum and a maximum. Moving
// it calls its change operation with the new value; setting the value from
// code does so only when asked.
#pragma once

#include <functional>

#include "engine/component.h"

namespace cavetap {

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  std::function<void(float)> onValueChanged;

  float value() const { return value_; }
  // The player moves the slider: the value, held within the range, and the change operation.
  void Move(float value);
  // Sets the value without calling the change operation.
  void SetWithoutNotify(float value);

 private:
  float Clamp(float value) const;
  float value_ = 0;
};

}  // namespace cavetap
