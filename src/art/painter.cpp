/*
 * Turns shapes, read as distances from their edge, into anti-aliased pixels held as premultiplied
 * floats. Draw and ClipTo both work row by row through the top frame: they map pixel centres back
 * to the shape's own units, ask the shape for a whole row of distances, and turn those into cover.
 * Both change the same buffer in place, so the order of calls matters: a clip fades only what was
 * drawn before it. Sampling uses rows of the whole picture, and only the buffer index subtracts
 * the band's first row. Finish reads the buffer into straight bytes and leaves the canvas as it
 * was.
 */
#include "art/painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cavetap::art {
namespace {

// A pixel's four channels worked on at once, in one instruction where the
// machine has one (each channel rounds as it would alone).
using Four = float __attribute__((vector_size(16)));

}  // namespace

Rgb MixRgb(Rgb a, Rgb b, float t) { return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t)}; }
Rgb Lighter(Rgb c, float t) { return MixRgb(c, {1, 1, 1}, t); }
Rgb Darker(Rgb c, float t) { return MixRgb(c, {0, 0, 0}, t); }

// `out` is written only once all six digits have passed, so a failed call leaves the caller's
// colour alone. "#FF8000" gives 1, 128/255 (about 0.502) and 0.
bool ParseRgb(std::string_view text, Rgb& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  int values[3];
  for (int i = 0; i < 3; ++i) {
    int v = 0;
    for (int j = 0; j < 2; ++j) {
      // Two digits per channel after the '#': green (i = 1) is read from text[3] and text[4].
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

// The scale comes from the width alone and serves both axes, so units are square: 384 pixels
// across make 3.84 pixels per unit. Only the band's rows get memory, and zeros mean clear pixels.
Canvas::Canvas(int width, int height, int firstRow, int rows)
    : width_(width), height_(height), firstRow_(firstRow), rows_(rows), scale_(static_cast<float>(width) / 100.0f),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) * 4, 0.0f) {
  // The identity frame at the bottom of the stack. Draw and ClipTo take frames_.back() unchecked,
  // so the stack must never be empty; PopFrame leaves this one in place.
  frames_.push_back({{0, 0}, 1});
}

// Frames are stored already combined, so the top one maps straight to picture units: on a frame at
// (10, 10) with zoom 2, pushing (5, 0) with zoom 0.5 stores (20, 10) with zoom 1. The zoom must be
// above 0, as drawing divides by it.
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
  // The four channels at once; the alpha's "colour" is 1, and 1 * a is a.
  const Four colour = {c.r, c.g, c.b, 1.0f};
  Four was;
  // Copied rather than read through a Four pointer, since a vector of floats does not promise the
  // alignment Four may assume.
  std::memcpy(&was, p, sizeof was);
  const Four now = colour * a + was * keep;
  std::memcpy(p, &now, sizeof now);
}

CAVETAP_ART_ROWS void Canvas::Draw(const Shape& shape, const Style& style) {
  const Frame frame = frames_.back();
  const float k = scale_ * frame.zoom;  // pixels per shape unit
  // How far outside its box a shape can still colour pixels: outline, soft edge, and a pixel and a
  // half for the anti-aliased rim. Too small a reach would cut these off straight.
  const float reach = style.lineWidth + style.feather + 1.5f / k;
  const Box box = shape.box.Grown(reach);
  const auto toPixel = [&](float u, float origin) { return (origin + u * frame.zoom) * scale_; };
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  // Clamped while still a float, because converting a float beyond int's range is undefined.
  const int x0 = static_cast<int>(Clamp(std::floor(toPixel(box.left, frame.origin.x)), 0.0f, w));
  const int y0 = std::max(firstRow_, static_cast<int>(Clamp(std::floor(toPixel(box.top, frame.origin.y)), 0.0f, h)));
  const int x1 = static_cast<int>(Clamp(std::ceil(toPixel(box.right, frame.origin.x)), 0.0f, w));
  const int y1 = std::min(firstRow_ + rows_, static_cast<int>(Clamp(std::ceil(toPixel(box.bottom, frame.origin.y)), 0.0f, h)));
  // Also keeps `across` below from wrapping round when the box lies outside the picture or the
  // band.
  if (x0 >= x1 || y0 >= y1) return;

  const Box& b = shape.box;
  const float extent = Min(b.Width(), b.Height());
  // The shifts follow the shape's smaller side within limits: a side of 20 units gives 3.2 for the
  // shade and 1.4 for the light, a side of 50 stops at 7 and 2.5.
  const float shadeShift = Clamp(0.16f * extent, 0.6f, 7.0f);
  const float lightShift = Clamp(0.07f * extent, 0.4f, 2.5f);
  const Rgb shadeColour = style.hasShadeColor ? style.shadeColor : MixRgb(style.fill, style.line, 0.45f);
  const Rgb lightColour = Lighter(style.fill, 0.45f);
  const float lineAlpha = style.opacity;
  // Each row's distances at once: those of its pixels, then, for the pixels
  // it fills, those of the points the light and the shade look at. A pixel's
  // centre in shape units: x for each column once, y for each row.
  const std::size_t across = static_cast<std::size_t>(x1 - x0);
  std::vector<float> xs(across), ys(across), d(across), lit(across), shaded(across), lookX(across), lookY(across);
  std::vector<float> alpha(across), line(across), room;
  std::vector<std::size_t> filled;
  filled.reserve(across);
  for (int x = x0; x < x1; ++x) xs[static_cast<std::size_t>(x - x0)] = ((static_cast<float>(x) + 0.5f) / scale_ - frame.origin.x) / frame.zoom;
  // Results are packed: into[j] belongs to column filled[j], not to column j.
  const auto lookAt = [&](float py, Vec2 by, std::vector<float>& into) {
    for (std::size_t j = 0; j < filled.size(); ++j) lookX[j] = xs[filled[j]] + by.x;
    std::fill_n(lookY.begin(), filled.size(), py + by.y);
    shape.Distances(lookX.data(), lookY.data(), into.data(), filled.size(), room);
  };
  const float tall = Max(b.Height(), 1e-3f);
  const float lw = style.lineWidth * k;
  const float lightSpan = 1.2f * lightShift * k, shadeSpan = 0.5f * shadeShift * k;
  for (int y = y0; y < y1; ++y) {
    const float py = ((static_cast<float>(y) + 0.5f) / scale_ - frame.origin.y) / frame.zoom;
    std::fill(ys.begin(), ys.end(), py);
    shape.Distances(xs.data(), ys.data(), d.data(), across, room);
    for (std::size_t i = 0; i < across; ++i) d[i] = d[i] * k;  // in pixels
    const std::size_t rowStart = (static_cast<std::size_t>(y - firstRow_) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x0)) * 4;
    // The fill's colour down the shape is the same along the row.
    Rgb colour = style.fill;
    if (style.vertical) colour = MixRgb(style.fill, style.fillBottom, Clamp((py - b.top) / tall, 0, 1));
    if (style.feather > 0) {
      const float f = style.feather * k;
      // The soft edge straddles the outline of the shape: the value given to Smooth is 1 at f/2
      // inside, 0.5 on the edge and 0 at f/2 outside.
      for (std::size_t i = 0; i < across; ++i) alpha[i] = Smooth(0.5f - d[i] / f) * style.opacity;
      for (std::size_t i = 0; i < across; ++i) Blend(rowStart + i * 4, colour, alpha[i]);
      continue;
    }
    if (style.gradient > 0) {
      const float t = Clamp((py - b.top) / tall, 0.0f, 1.0f);
      // Strongest at the ends and nothing halfway: with gradient 1, the top is lightened by 0.35,
      // a quarter down by 0.175, and the bottom darkened by 0.22.
      colour = t < 0.5f ? Lighter(colour, style.gradient * 0.35f * (1.0f - 2 * t)) : Darker(colour, style.gradient * 0.22f * (2 * t - 1));
    }
    filled.clear();
    if (style.light > 0 || style.shade > 0) {
      for (std::size_t i = 0; i < across; ++i) {
        // This must stay the same test as the cover test in the blending loop, which steps through
        // `filled` by counting; a mismatch would give pixels their neighbours' shading.
        if (Clamp(0.5f - d[i], 0.0f, 1.0f) > 0) filled.push_back(i);
      }
      // How much of the light and of the shade each filled pixel takes.
      if (style.light > 0) {
        lookAt(py, {lightShift, lightShift}, lit);
        for (std::size_t j = 0; j < filled.size(); ++j) lit[j] = style.light * Smooth(0.5f + lit[j] * k / lightSpan);
      }
      if (style.shade > 0) {
        // Looks down and to the right: where that point falls outside the shape, the distance is
        // positive and the shade strong, which makes the crescent along the lower right edge.
        lookAt(py, {shadeShift * 0.7f, shadeShift}, shaded);
        for (std::size_t j = 0; j < filled.size(); ++j) shaded[j] = style.shade * Smooth(0.5f + shaded[j] * k / shadeSpan);
      }
    }
    for (std::size_t i = 0; i < across; ++i) alpha[i] = Clamp(0.5f - d[i], 0.0f, 1.0f);  // the fill's cover
    if (lw > 0) {
      // The shape grown by the line's width, not a ring: the fill is blended over it afterwards,
      // so no gap opens where the two edges meet.
      for (std::size_t i = 0; i < across; ++i) line[i] = Clamp(0.5f - (d[i] - lw), 0.0f, 1.0f) * lineAlpha;
    }
    std::size_t nextFilled = 0;
    for (std::size_t i = 0; i < across; ++i) {
      const std::size_t at = rowStart + i * 4;
      if (lw > 0) Blend(at, style.line, line[i]);
      const float cover = alpha[i];
      if (cover <= 0) continue;
      Rgb c = colour;
      if (style.light > 0) c = MixRgb(c, lightColour, lit[nextFilled]);
      if (style.shade > 0) c = MixRgb(c, shadeColour, shaded[nextFilled]);
      ++nextFilled;
      Blend(at, c, cover * style.opacity);
    }
  }
}

// Runs over every held pixel rather than the shape's box, since what lies far outside has to fade
// too.
CAVETAP_ART_ROWS void Canvas::ClipTo(const Shape& shape) {
  const Frame frame = frames_.back();
  const float k = scale_ * frame.zoom;
  const std::size_t across = static_cast<std::size_t>(width_);
  std::vector<float> xs(across), ys(across), d(across), room;
  for (int x = 0; x < width_; ++x) xs[static_cast<std::size_t>(x)] = ((static_cast<float>(x) + 0.5f) / scale_ - frame.origin.x) / frame.zoom;
  for (int y = firstRow_; y < firstRow_ + rows_; ++y) {
    std::fill(ys.begin(), ys.end(), ((static_cast<float>(y) + 0.5f) / scale_ - frame.origin.y) / frame.zoom);
    shape.Distances(xs.data(), ys.data(), d.data(), across, room);
    float* row = &pixels_[static_cast<std::size_t>(y - firstRow_) * across * 4];
    for (std::size_t x = 0; x < across; ++x) {
      const float keep = Clamp(0.5f - d[x] * k, 0.0f, 1.0f);
      if (keep >= 1.0f) continue;
      // Alpha and colour shrink together, as premultiplied pixels need; scaling alpha alone would
      // brighten the colour in Finish.
      for (std::size_t i = 0; i < 4; ++i) row[x * 4 + i] *= keep;
    }
  }
}

CAVETAP_ART_ROWS Picture Canvas::Finish() const {
  Picture picture;
  picture.width = width_;
  picture.height = rows_;
  picture.rgba.resize(pixels_.size());
  // A channel's byte: v * 255 + 0.5 rounded down, which for v clamped to 0..1
  // is what dropping the fraction gives. A pixel nothing covers stays clear.
  // Without branches, so that the loop runs on several pixels at once.
  const auto byte = [](float v) {
    v = v > 1.0f ? 1.0f : v;
    v = v < 0.0f ? 0.0f : v;
    return static_cast<std::uint8_t>(static_cast<int>(v * 255.0f + 0.5f));
  };
  const float* from = pixels_.data();
  std::uint8_t* to = picture.rgba.data();
  const std::size_t count = pixels_.size() / 4;
  for (std::size_t i = 0; i < count; ++i) {
    const float* p = from + i * 4;
    const float a = p[3];
    const bool clear = a <= 0.0f;
    // Dividing by 1 for a clear pixel avoids 0/0, and `keep` then zeroes its bytes. Otherwise the
    // division undoes the premultiplying: red 0.25 at alpha 0.5 becomes 0.5, byte 128.
    const float by = clear ? 1.0f : a;
    const float keep = clear ? 0.0f : 1.0f;
    to[i * 4] = byte(p[0] / by * keep);
    to[i * 4 + 1] = byte(p[1] / by * keep);
    to[i * 4 + 2] = byte(p[2] / by * keep);
    to[i * 4 + 3] = byte(a * keep);
  }
  return picture;
}

}  // namespace cavetap::art
