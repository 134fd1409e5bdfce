#include "engine/camera_resolution.h"

#include "engine/camera.h"
#include "engine/constants.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"

namespace cavetap {
namespace {

// The viewport that fits a 9:16 picture on `screen`, starting from `viewport`:
// only the height and y, or only the width and x, change.
ViewportRect Fit(ViewportRect viewport, ScreenSize screen) {
  // Single precision throughout, both sizes made floats before dividing.
  const float rate =
      static_cast<float>(screen.width) / static_cast<float>(screen.height) / kPortraitAspect;
  if (rate < 1.0f) {
    // Narrower than 9:16: the full width, bars above and below.
    viewport.height = rate;
    viewport.y = (1.0f - rate) * 0.5f;
  } else {
    // 9:16 or wider: the full height, bars left and right.
    viewport.width = 1.0f / rate;
    viewport.x = (1.0f - 1.0f / rate) * 0.5f;
  }
  return viewport;
}

}  // namespace

void CameraResolution::FitToScreen() {
  Camera* camera = object().Get<Camera>();
  const ScreenSize screen = engine().screen();
  if (camera == nullptr || screen.width <= 0 || screen.height <= 0) {
    engine().log().Warning("CameraResolution finds no camera or no screen to fit; the viewport stays.");
    return;
  }
  camera->viewport = Fit(camera->viewport, screen);
}

void CameraResolution::Expose(Inspector& inspector) {
  inspector.Expose("CameraResolution", *this).Call("CameraRate", [this] { FitToScreen(); });
}

}  // namespace cavetap
