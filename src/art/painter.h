// Painter: draws shapes onto a canvas of premultiplied float pixels, with an
// anti-aliased edge, a dark outline, shading from the light at the top left and
// soft (feathered) edges for glows and shadows. Units: the picture is 100 units
// wide whatever its size in pixels, so one recipe draws at any size.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "art/picture.h"
#include "art/shape.h"

namespace cavetap::art {

struct Rgb {
  float r = 0, g = 0, b = 0;
};
Rgb MixRgb(Rgb a, Rgb b, float t);
Rgb Lighter(Rgb c, float t);  // toward white
Rgb Darker(Rgb c, float t);   // toward black
// "#RRGGBB" to a colour; false for anything else.
bool ParseRgb(std::string_view text, Rgb& out);

struct Style {
  Rgb fill;
  float opacity = 1;
  Rgb line;
  float lineWidth = 0;  // outline thickness in units (0: none)
  float shade = 0;      // 0..1: the darker crescent away from the light
  float light = 0;      // 0..1: the lit rim toward the light
  float gradient = 0;   // 0..1: lighter at the top of the shape, darker at its bottom
  float feather = 0;    // soft edge width in units (glows, shadows); no outline then
  bool vertical = false;  // fill runs from `fill` at the top of the box to `fillBottom` at its bottom
  Rgb fillBottom;
  Rgb shadeColor;       // used when hasShadeColor
  bool hasShadeColor = false;
};

class Canvas {
 public:
  Canvas(int width, int height);
  // Only the rows from `firstRow` on, `rows` of them, of a picture of
  // width x height: each of its pixels comes out as in the whole picture, so
  // bands drawn apart and put together are the same bytes.
  Canvas(int width, int height, int firstRow, int rows);
  int width() const { return width_; }
  int height() const { return height_; }
  float unitsHigh() const { return 100.0f * static_cast<float>(height_) / static_cast<float>(width_); }
  float pixelsPerUnit() const { return scale_; }

  void Draw(const Shape& shape, const Style& style);
  // Other drawing in a moved and scaled frame: points p are drawn at origin + p * zoom.
  void PushFrame(Vec2 origin, float zoom);
  void PopFrame();
  // Keeps only what lies inside the shape (drawn in the current frame); the rest fades out.
  void ClipTo(const Shape& shape);
  // Everything drawn so far, as a finished picture (only the band's rows for a band).
  Picture Finish() const;

 private:
  void Blend(std::size_t at, Rgb colour, float alpha);
  int width_, height_;
  int firstRow_, rows_;  // the rows held: all of them, or a band's
  float scale_;
  struct Frame {
    Vec2 origin;
    float zoom;
  };
  std::vector<Frame> frames_;
  std::vector<float> pixels_;  // premultiplied RGBA
};

}  // namespace cavetap::art
