// CanvasGroup: fades a whole part of the interface and decides whether it
// takes input (interactable) and whether it stops input from reaching what
// lies behind it (blocksRaycasts). A resting card stays in sight, dimmed.
#pragma once

#include "engine/component.h"

namespace cavetap {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // A card that rests (an offer cooling down): while `alpha` is below this,
  // it is still drawn this faded instead of vanishing; it takes no input all the same.
  float restingAlpha = 0;
  // Drawn as bright as what lies around the resting card it sits on (its countdown).
  bool keepsLight = false;
};

}  // namespace cavetap
