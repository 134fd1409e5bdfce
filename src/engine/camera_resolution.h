// CameraResolution: keeps the game's picture at the portrait aspect 9:16 on
// every screen. At start it shrinks the viewport of the camera on its own
// object so that the picture fills the screen's width (bars above and below)
// or its height (bars left and right). Painting the bars black each frame is
// the renderer's job, once there is one.
#pragma once

#include "engine/component.h"

namespace cavetap {

class CameraResolution : public Component {
 public:

  void Start() override { FitToScreen(); }
  // Fits the viewport of the camera on this object to the engine's screen.
  void FitToScreen();

  void Expose(Inspector& inspector) override;
};

}  // namespace cavetap
