// CanvasGroup: fades a whole part of the interface and decides whether it
// takes input (interactable) and whether it stops input from reaching what
// lies behind it (blocksRaycasts).
#pragma once

#include "engine/component.h"

namespace cavetap {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace cavetap
