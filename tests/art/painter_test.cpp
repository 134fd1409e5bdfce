#include "art/painter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace cavetap {
namespace {

using art::Canvas;
using art::Style;

// A little of everything the painter does: a moved and zoomed frame, an
// outline with light, shade and a gradient, a feathered glow, and a clip.
void Paint(Canvas& canvas) {
  Style body;
  body.fill = {0.8f, 0.4f, 0.2f};
  body.line = {0.1f, 0.05f, 0.0f};
  body.lineWidth = 1.2f;
  body.light = 0.6f;
  body.shade = 0.5f;
  body.gradient = 0.7f;
  canvas.Draw(art::RoundBox({50, 40}, 30, 25, 6), body);
  Style glow;
  glow.fill = {1, 1, 0.6f};
  glow.feather = 8;
  glow.opacity = 0.7f;
  canvas.Draw(art::Circle({30, 70}, 14), glow);
  canvas.PushFrame({10, 20}, 0.5f);
  Style band;
  band.fill = {0.2f, 0.6f, 0.9f};
  band.vertical = true;
  band.fillBottom = {0.0f, 0.1f, 0.3f};
  canvas.Draw(art::Stroke({{0, 0}, {40, 60}, {120, 30}}, 3, 9), band);
  canvas.PopFrame();
  canvas.ClipTo(art::Ellipse({50, 55}, 48, 52));
}

TEST(Painter, BandsDrawnApartAreTheWholePicture) {
  constexpr int kWidth = 90, kHeight = 117;
  Canvas whole(kWidth, kHeight);
  Paint(whole);
  const Picture expected = whole.Finish();
  // Splits of the rows: one band, a single row, uneven bands, a band that no shape reaches.
  const std::vector<std::vector<int>> splits = {
      {0, kHeight}, {0, 1, kHeight}, {0, 13, 60, 61, 100, kHeight}, {0, 116, kHeight}, {0, 5, kHeight}};
  for (const auto& split : splits) {
    std::vector<std::uint8_t> joined;
    for (std::size_t i = 0; i + 1 < split.size(); ++i) {
      Canvas band(kWidth, kHeight, split[i], split[i + 1] - split[i]);
      Paint(band);
      const Picture part = band.Finish();
      EXPECT_EQ(part.width, kWidth);
      EXPECT_EQ(part.height, split[i + 1] - split[i]);
      joined.insert(joined.end(), part.rgba.begin(), part.rgba.end());
    }
    ASSERT_EQ(joined.size(), expected.rgba.size()) << "split at " << split[1];
    EXPECT_EQ(std::memcmp(joined.data(), expected.rgba.data(), joined.size()), 0) << "split at " << split[1];
  }
}

}  // namespace
}  // namespace cavetap
