// Input: what the player did this frame. The primary pointer (the mouse button
// or the first touch) pressed and released, with its screen position in
// pixels (origin at the bottom left), and the back key (Android's, or Escape
// on the desktop). The platform fills it before a frame and it clears after.
#pragma once

#include "engine/vec3.h"

namespace cavetap {

class Input {
 public:
  bool pointerPressed() const { return pressed_; }
  bool pointerReleased() const { return released_; }
  Vec3 pointerPosition() const { return position_; }
  bool backPressed() const { return back_; }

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
  void EndFrame() { pressed_ = released_ = back_ = false; }

 private:
  Vec3 position_{};
  bool pressed_ = false;
  bool released_ = false;
  bool back_ = false;
};

}  // namespace cavetap
