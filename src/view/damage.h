// Damage: the part of a picture that must be drawn again, a few rectangles in
// whole output pixels. Rectangles that touch are merged, and past a handful
// they become their bounding box, so that drawing them stays cheap.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace cavetap {

class Damage {
 public:
  // Adds a rectangle, cut to the picture's bounds (set with Bound). An empty one changes nothing.
  void Add(SDL_Rect rect);
  // The whole picture.
  void AddAll() { Add(bounds_); }
  void Clear() { rects_.clear(); }
  void Bound(SDL_Rect bounds) { bounds_ = bounds; }

  bool empty() const { return rects_.empty(); }
  const std::vector<SDL_Rect>& rects() const { return rects_; }
  // The damaged area in pixels (the rectangles never overlap after a merge).
  long long Area() const;
  // The rectangle that meets `rect` without holding it whole, or null.
  const SDL_Rect* Cuts(const SDL_Rect& rect) const;

 private:
  std::vector<SDL_Rect> rects_;
  SDL_Rect bounds_{0, 0, 0, 0};
};

// Whole pixels that cover a rectangle given in fractions of pixels.
SDL_Rect PixelBounds(const SDL_FRect& rect);
bool Meets(const SDL_Rect& a, const SDL_Rect& b);
bool Holds(const SDL_Rect& outer, const SDL_Rect& inner);
SDL_Rect Common(const SDL_Rect& a, const SDL_Rect& b);

}  // namespace cavetap
