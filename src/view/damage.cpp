/*
 * Keeps the list of output rectangles to redraw. Add cuts each newcomer to the bounds, merges it
 * with whatever lies near and falls back to one bounding box when the list grows past its limit,
 * while Area and Cuts only read the list. Right and bottom edges, x + w and y + h, lie just
 * outside a rectangle.
 */
#include "view/damage.h"

#include <algorithm>
#include <cmath>

#include "view/view_constants.h"

namespace cavetap {
namespace {

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Whether two rectangles overlap or lie within a few pixels of each other.
bool Near(const SDL_Rect& a, const SDL_Rect& b) {
  const int gap = kDamageMergeGap;
  return a.x <= b.x + b.w + gap && b.x <= a.x + a.w + gap && a.y <= b.y + b.h + gap && b.y <= a.y + a.h + gap;
}

// The clamp keeps the cast to int defined for huge values and leaves room for the sums made from
// the result.
int Floor(float value) { return static_cast<int>(std::clamp(std::floor(value), -1e8f, 1e8f)); }
int Ceil(float value) { return static_cast<int>(std::clamp(std::ceil(value), -1e8f, 1e8f)); }

}  // namespace

bool Meets(const SDL_Rect& a, const SDL_Rect& b) {
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

bool Holds(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Common(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect PixelBounds(const SDL_FRect& rect) {
  // A pixel more on each side: what rounds a picture's edge outwards stays inside.
  const int x0 = Floor(rect.x) - 1, y0 = Floor(rect.y) - 1;
  // For x = 10.2 and w = 5 the edges become 9 and 17, a width of 8.
  const int x1 = Ceil(rect.x + std::max(0.0f, rect.w)) + 1, y1 = Ceil(rect.y + std::max(0.0f, rect.h)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

void Damage::Add(SDL_Rect rect) {
  rect = Common(rect, bounds_);
  if (rect.w <= 0 || rect.h <= 0) return;
  // Whatever it comes near is merged into it, until nothing is near.
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = rects_.begin(); it != rects_.end(); ++it) {
      if (Near(*it, rect)) {
        rect = Union(*it, rect);
        rects_.erase(it);
        merged = true;
        // The erase ends the use of the iterator, and the grown rectangle may now be near ones
        // already passed, so the scan starts over.
        break;
      }
    }
  }
  rects_.push_back(rect);
  if (rects_.size() > kMostDamageRects) {
    SDL_Rect all = rects_.front();
    for (const SDL_Rect& each : rects_) all = Union(all, each);
    rects_.assign(1, all);
  }
}

long long Damage::Area() const {
  long long area = 0;
  for (const SDL_Rect& rect : rects_) area += static_cast<long long>(rect.w) * rect.h;
  return area;
}

const SDL_Rect* Damage::Cuts(const SDL_Rect& rect) const {
  for (const SDL_Rect& each : rects_) {
    // Only the part inside the bounds must be held; what sticks out of the picture is not drawn.
    if (Meets(each, rect) && !Holds(each, Common(rect, bounds_))) return &each;
  }
  return nullptr;
}

}  // namespace cavetap
