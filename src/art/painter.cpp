#include "art/painter.h"

#include <algorithm>
#include <cmath>

namespace cavetap::art {

Rgb MixRgb(Rgb a, Rgb b, float t) { return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t)}; }
Rgb Lighter(Rgb c, float t) { return MixRgb(c, {1, 1, 1}, t); }
Rgb Darker(Rgb c, float t) { return MixRgb(c, {0, 0, 0}, t); }

bool ParseRgb(std::string_view text, Rgb& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  int values[3];
  for (int i = 0; i < 3; ++i) {
    int v = 0;
    for (int j = 0; j < 2; ++j) {
      const char c = text[1 + 2 * i + j];
      int digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return false;
      v = v * 16 + digit;
    }
    values[i] = v;
  }
  out = {static_cast<float>(values[0]) / 255, static_cast<float>(values[1]) / 255, static_cast<float>(values[2]) / 255};
  return true;
}

Canvas::Canvas(int width, int height) : Canvas(width, height, 0, height) {}

Canvas::Canvas(int width, int height, int firstRow, int rows)
    : width_(width), height_(height), firstRow_(firstRow), rows_(rows), scale_(static_cast<float>(width) / 100.0f),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) * 4, 0.0f) {
  frames_.push_back({{0, 0}, 1});
}

void Canvas::PushFrame(Vec2 origin, float zoom) {
  const Frame& top = frames_.back();
  frames_.push_back({top.origin + origin * top.zoom, top.zoom * zoom});
}

void Canvas::PopFrame() {
  if (frames_.size() > 1) frames_.pop_back();
}

void Canvas::Blend(std::size_t at, Rgb c, float a) {
  if (a <= 0) return;
  float* p = &pixels_[at];
  const float keep = 1.0f - a;
  p[0] = c.r * a + p[0] * keep;
  p[1] = c.g * a + p[1] * keep;
  p[2] = c.b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

void Canvas::Draw(const Shape& shape, const Style& style) {
  const Frame frame = frames_.back();
  const float k = scale_ * frame.zoom;  // pixels per shape unit
  const float reach = style.lineWidth + style.feather + 1.5f / k;
  const Box box = shape.box.Grown(reach);
  const auto toPixel = [&](float u, float origin) { return (origin + u * frame.zoom) * scale_; };
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const int x0 = static_cast<int>(Clamp(std::floor(toPixel(box.left, frame.origin.x)), 0.0f, w));
  const int y0 = std::max(firstRow_, static_cast<int>(Clamp(std::floor(toPixel(box.top, frame.origin.y)), 0.0f, h)));
  const int x1 = static_cast<int>(Clamp(std::ceil(toPixel(box.right, frame.origin.x)), 0.0f, w));
  const int y1 = std::min(firstRow_ + rows_, static_cast<int>(Clamp(std::ceil(toPixel(box.bottom, frame.origin.y)), 0.0f, h)));
  if (x0 >= x1 || y0 >= y1) return;

  const Box& b = shape.box;
  const float extent = Min(b.Width(), b.Height());
  const float shadeShift = Clamp(0.16f * extent, 0.6f, 7.0f);
  const float lightShift = Clamp(0.07f * extent, 0.4f, 2.5f);
  const Rgb shadeColour = style.hasShadeColor ? style.shadeColor : MixRgb(style.fill, style.line, 0.45f);
  const Rgb lightColour = Lighter(style.fill, 0.45f);
  const float lineAlpha = style.opacity;
  // Each row's distances at once: those of its pixels, then, for the pixels
  // it fills, those of the points the light and the shade look at.
  const std::size_t across = static_cast<std::size_t>(x1 - x0);
  std::vector<Vec2> points(across), looked(across);
  std::vector<float> d(across), lit(across), shaded(across);
  std::vector<std::size_t> filled;
  filled.reserve(across);
  const auto lookAt = [&](Vec2 by, std::vector<float>& into) {
    for (std::size_t j = 0; j < filled.size(); ++j) looked[j] = {points[filled[j]].x + by.x, points[filled[j]].y + by.y};
    shape.Distances(looked.data(), into.data(), filled.size());
  };
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // The pixel's centre in shape units.
      points[static_cast<std::size_t>(x - x0)] = {((static_cast<float>(x) + 0.5f) / scale_ - frame.origin.x) / frame.zoom,
                                                  ((static_cast<float>(y) + 0.5f) / scale_ - frame.origin.y) / frame.zoom};
    }
    shape.Distances(points.data(), d.data(), across);
    for (std::size_t i = 0; i < across; ++i) d[i] = d[i] * k;  // in pixels
    filled.clear();
    if (style.feather <= 0 && (style.light > 0 || style.shade > 0)) {
      for (std::size_t i = 0; i < across; ++i) {
        if (Clamp(0.5f - d[i], 0.0f, 1.0f) > 0) filled.push_back(i);
      }
      if (style.light > 0) lookAt({lightShift, lightShift}, lit);
      if (style.shade > 0) lookAt({shadeShift * 0.7f, shadeShift}, shaded);
    }
    std::size_t nextFilled = 0;
    for (int x = x0; x < x1; ++x) {
      const std::size_t i = static_cast<std::size_t>(x - x0);
      const Vec2 p = points[i];
      const std::size_t at = (static_cast<std::size_t>(y - firstRow_) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
      if (style.feather > 0) {
        const float f = style.feather * k;
        const float a = Smooth(0.5f - d[i] / f) * style.opacity;
        Rgb c = style.fill;
        if (style.vertical) c = MixRgb(style.fill, style.fillBottom, Clamp((p.y - b.top) / Max(b.Height(), 1e-3f), 0, 1));
        Blend(at, c, a);
        continue;
      }
      const float lw = style.lineWidth * k;
      if (lw > 0) Blend(at, style.line, Clamp(0.5f - (d[i] - lw), 0.0f, 1.0f) * lineAlpha);
      const float cover = Clamp(0.5f - d[i], 0.0f, 1.0f);
      if (cover <= 0) continue;
      Rgb c = style.fill;
      if (style.vertical) c = MixRgb(style.fill, style.fillBottom, Clamp((p.y - b.top) / Max(b.Height(), 1e-3f), 0, 1));
      if (style.gradient > 0) {
        const float t = Clamp((p.y - b.top) / Max(b.Height(), 1e-3f), 0.0f, 1.0f);
        c = t < 0.5f ? Lighter(c, style.gradient * 0.35f * (1.0f - 2 * t)) : Darker(c, style.gradient * 0.22f * (2 * t - 1));
      }
      if (style.light > 0) {
        const float dl = lit[nextFilled] * k;
        c = MixRgb(c, lightColour, style.light * Smooth(0.5f + dl / (1.2f * lightShift * k)));
      }
      if (style.shade > 0) {
        const float ds = shaded[nextFilled] * k;
        c = MixRgb(c, shadeColour, style.shade * Smooth(0.5f + ds / (0.5f * shadeShift * k)));
      }
      ++nextFilled;
      Blend(at, c, cover * style.opacity);
    }
  }
}

void Canvas::ClipTo(const Shape& shape) {
  const Frame frame = frames_.back();
  const float k = scale_ * frame.zoom;
  const std::size_t across = static_cast<std::size_t>(width_);
  std::vector<Vec2> points(across);
  std::vector<float> d(across);
  for (int y = firstRow_; y < firstRow_ + rows_; ++y) {
    for (int x = 0; x < width_; ++x) {
      points[static_cast<std::size_t>(x)] = {((static_cast<float>(x) + 0.5f) / scale_ - frame.origin.x) / frame.zoom,
                                             ((static_cast<float>(y) + 0.5f) / scale_ - frame.origin.y) / frame.zoom};
    }
    shape.Distances(points.data(), d.data(), across);
    for (int x = 0; x < width_; ++x) {
      const float keep = Clamp(0.5f - d[static_cast<std::size_t>(x)] * k, 0.0f, 1.0f);
      if (keep >= 1.0f) continue;
      float* px = &pixels_[(static_cast<std::size_t>(y - firstRow_) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
      for (int i = 0; i < 4; ++i) px[i] *= keep;
    }
  }
}

Picture Canvas::Finish() const {
  Picture picture;
  picture.width = width_;
  picture.height = rows_;
  picture.rgba.resize(pixels_.size());
  const auto byte = [](float v) { return static_cast<std::uint8_t>(std::floor(Clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f)); };
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    const float a = pixels_[i + 3];
    if (a <= 0.0f) continue;
    picture.rgba[i] = byte(pixels_[i] / a);
    picture.rgba[i + 1] = byte(pixels_[i + 1] / a);
    picture.rgba[i + 2] = byte(pixels_[i + 2] / a);
    picture.rgba[i + 3] = byte(a);
  }
  return picture;
}

}  // namespace cavetap::art
