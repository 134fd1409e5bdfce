// Color: the tint of an image or a label, four channels 0..255 in the order
// red, green, blue, alpha.
#pragma once

#include <cstdint>

namespace cavetap {

struct Color {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace cavetap
