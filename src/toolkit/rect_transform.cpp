/*
 * Places interface rectangles within their parents, resizes them about their pivots and cuts them
 * to their shared part.
 */
#include "toolkit/rect_transform.h"

#include <algorithm>

namespace cavetap {

Rect Rect::Intersect(const Rect& other) const {
  const float left = std::max(x, other.x);
  const float top = std::max(y, other.y);
  const float right = std::min(x + width, other.x + other.width);
  const float bottom = std::min(y + height, other.y + other.height);
  // Rectangles that lie apart give a negative difference, which is held at zero so that Empty is
  // true.
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// With a parent 1000 wide at x 0, anchors 0 and 1, pivot 0.5 and size.x -100, the span is 1000,
// the width 900 and the pivot 500, so the left edge lands at 50.
Rect Placement::Place(const Rect& parent) const {
  const float anchorLeft = parent.x + anchorMin.x * parent.width;
  const float anchorTop = parent.y + anchorMin.y * parent.height;
  const float spanWidth = (anchorMax.x - anchorMin.x) * parent.width;
  const float spanHeight = (anchorMax.y - anchorMin.y) * parent.height;
  const float width = spanWidth + size.x;
  const float height = spanHeight + size.y;
  // The pivot sits at the same fraction of the anchor span, moved by `position`.
  const float pivotX = anchorLeft + pivot.x * spanWidth + position.x;
  const float pivotY = anchorTop + pivot.y * spanHeight + position.y;
  return {pivotX - pivot.x * width, pivotY - pivot.y * height, width, height};
}

// The pivot point stays put: x 100, width 200, pivot 0.5 and scale 0.5 keep it at 200 and give x
// 150, width 100.
Rect Placement::Scaled(const Rect& placed, Point2 scale) const {
  const float pivotX = placed.x + pivot.x * placed.width;
  const float pivotY = placed.y + pivot.y * placed.height;
  return {pivotX - pivot.x * placed.width * scale.x, pivotY - pivot.y * placed.height * scale.y,
          placed.width * scale.x, placed.height * scale.y};
}

}  // namespace cavetap
