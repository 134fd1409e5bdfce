// Button: a control the player presses. It can be disabled, and carries the
// image it is drawn with (its colour shows its state).
#pragma once

#include "engine/component.h"

namespace cavetap {

class Button : public Component {
 public:
  bool interactable = true;
};

}  // namespace cavetap
