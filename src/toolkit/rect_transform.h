// RectTransform: the rectangle of an interface object, in reference pixels of
// the 1080x1920 portrait screen measured from the top left. Anchors are
// fractions of the parent's rectangle; the pivot is a fraction of the object's
// own; `position` moves the pivot away from its anchor point and `size` is
// added to the span between the anchors (so with both anchors at one point it
// is the object's size).
#pragma once

#include "engine/component.h"

namespace cavetap {

struct Point2 {
  float x = 0;
  float y = 0;
  friend constexpr bool operator==(Point2, Point2) = default;
};

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  bool Contains(Point2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  Point2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // The part shared with `other`, empty (zero size) when they do not meet.
  Rect Intersect(const Rect& other) const;
  bool Empty() const { return width <= 0 || height <= 0; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Where a rectangle sits in its parent's.
struct Placement {
  Point2 anchorMin{0, 0};
  Point2 anchorMax{0, 0};
  Point2 pivot{0, 0};
  Point2 position{};
  Point2 size{100, 100};

  // The rectangle inside a parent's rectangle.
  Rect Place(const Rect& parent) const;
  // The rectangle grown or shrunk by `scale` around the pivot.
  Rect Scaled(const Rect& placed, Point2 scale) const;
};

class RectTransform : public Component, public Placement {};

}  // namespace cavetap
