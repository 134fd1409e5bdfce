// Input: what the player did this frame. The primary pointer (the mouse button
// or the first touch) pressed and released, with its screen position in
// pixels (origin at the bottom left), a drag that began on a control rather
// than on the field, and the back key (Android's, or Escape on the desktop).
// The platform fills it before a frame and it clears after.
#pragma once

#include <optional>

#include "engine/vec3.h"

namespace cavetap {

class Input {
 public:
  bool pointerPressed() const { return pressed_; }
  bool pointerReleased() const { return released_; }
  Vec3 pointerPosition() const { return position_; }
  bool backPressed() const { return back_; }

  // A drag that began on a control (a panel, or a button it moved off) and
  // ended this frame: where it began and ended across the screen, in pixels.
  // The field takes it as a swipe when it is one, never as a tap.
  struct ControlDrag {
    float fromX = 0;
    float toX = 0;
  };
  const std::optional<ControlDrag>& dragOverControls() const { return controlDrag_; }
  void DragOverControls(float fromX, float toX) { controlDrag_ = ControlDrag{fromX, toX}; }

  void Press(float x, float y) {
    pressed_ = true;
    position_ = {x, y, 0};
  }
  void Release(float x, float y) {
    released_ = true;
    position_ = {x, y, 0};
  }
  void MoveTo(float x, float y) { position_ = {x, y, 0}; }
  void PressBack() { back_ = true; }

  // The frame is over: nothing is pressed or released any more.
  void EndFrame() {
    pressed_ = released_ = back_ = false;
    controlDrag_.reset();
  }

 private:
  Vec3 position_{};
  bool pressed_ = false;
  bool released_ = false;
  bool back_ = false;
  std::optional<ControlDrag> controlDrag_;
};

}  // namespace cavetap
