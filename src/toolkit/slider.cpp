/*
 * Holds each value it is given within the two limits, whichever is larger, and stores it before
 * reporting it.
 */
#include "toolkit/slider.h"

#include <algorithm>

namespace cavetap {

float Slider::Clamp(float value) const { return std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue)); }

void Slider::Move(float value) {
  value_ = Clamp(value);
  if (onValueChanged) onValueChanged(value_);
}

void Slider::SetWithoutNotify(float value) { value_ = Clamp(value); }

}  // namespace cavetap
