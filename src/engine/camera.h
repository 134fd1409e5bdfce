// Camera: an orthographic view of the play field. It maps screen pixels
// (origin at the bottom left) inside its viewport to world points; the
// viewport is a rectangle in fractions of the screen.
#pragma once

#include "engine/component.h"
#include "engine/vec3.h"

namespace cavetap {

struct ScreenSize {
  int width = 1080;
  int height = 1920;
};

struct ViewportRect {
  float x = 0;
  float y = 0;
  float width = 1;
  float height = 1;
  friend constexpr bool operator==(ViewportRect, ViewportRect) = default;
};

class Camera : public Component {
 public:
  // Half the height of the view, in world units.
  float orthographicSize = 9.6f;
  ViewportRect viewport{};

  // The world point under a screen pixel; the screen point's z is kept as depth.
  Vec3 ScreenToWorld(Vec3 screenPoint, ScreenSize screen) const;
};

}  // namespace cavetap
