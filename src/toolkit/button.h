// Button: a control the player presses. It can be disabled, and carries the
// image it is drawn with (its colour shows its state). A press calls the
// operation it is bound to, named as the inspector names it
// ("Interface.Createpn", "Buildbutton[12].PurchaseBuild").
#pragma once

#include <string>

#include "engine/component.h"

namespace cavetap {

class Button : public Component {
 public:
  bool interactable = true;
  std::string operation;
};

}  // namespace cavetap
