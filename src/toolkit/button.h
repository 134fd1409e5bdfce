// Button: a control the player presses. It can be disabled, and carries the
// image it is drawn with (its colour shows its state). A press gets through
// only while the button is enabled and no canvas group it sits in has input
// switched off; then it runs what the scene bound it to. The layout names the
// operation a press calls, as the inspector names it ("Interface.Createpn",
// "Buildbutton[12].PurchaseBuild").
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/inspector.h"

namespace cavetap {

class GameObject;

class Button : public Component {
 public:
  bool interactable = true;
  std::function<void()> onClick;  // what a press does; bound when the scene is assembled
  std::string operation;          // the operation the layout binds it to

  // The player presses it: false, and nothing happens, unless it takes presses.
  bool Press();
};

// Whether a press on `control` gets through: its button, if it carries one,
// is enabled, and every canvas group on it or above it is interactable.
bool TakesPresses(const GameObject& control);

// Binds `control`'s button (if it carries one) to `action`, and returns the
// operation as a tool calls it: like a press, refused while the control takes
// no presses. Without a control it is `action` alone.
Inspector::Operation PressOf(GameObject* control, std::function<void()> action);

}  // namespace cavetap
