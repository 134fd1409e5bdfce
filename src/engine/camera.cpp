/*
 * Maps a pixel to -1..1 across the viewport, then scales that by the view's half size around the
 * object's position.
 */
#include "engine/camera.h"

#include "engine/game_object.h"

namespace cavetap {

Vec3 Camera::ScreenToWorld(Vec3 screenPoint, ScreenSize screen) const {
  const float pixelsX = viewport.x * static_cast<float>(screen.width);
  const float pixelsY = viewport.y * static_cast<float>(screen.height);
  const float pixelsWide = viewport.width * static_cast<float>(screen.width);
  const float pixelsHigh = viewport.height * static_cast<float>(screen.height);
  // An empty viewport would mean dividing by zero below.
  if (pixelsWide <= 0 || pixelsHigh <= 0) return object().WorldPosition();
  // -1..1 across the viewport.
  const float nx = (screenPoint.x - pixelsX) / pixelsWide * 2 - 1;
  const float ny = (screenPoint.y - pixelsY) / pixelsHigh * 2 - 1;
  const float aspect = pixelsWide / pixelsHigh;
  const Vec3 eye = object().WorldPosition();
  // On a full 1080 x 1920 screen the right edge has nx 1 and lies 9.6 * 0.5625 = 5.4 units from
  // the eye.
  return {eye.x + nx * orthographicSize * aspect, eye.y + ny * orthographicSize, eye.z + screenPoint.z};
}

}  // namespace cavetap
