// Picture: one finished sprite in memory, straight RGBA8 pixels with the top row
// first, and the nine-slice borders a panel keeps crisp at any size; and
// PixelsOut, pixels of a picture's size kept by somebody else (a texture's)
// that a picture is written into, in the byte order they keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace cavetap {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // straight RGBA8, top row first
  struct Slice {
    int left = 0, top = 0, right = 0, bottom = 0;
  } slice;  // nine-slice borders in pixels, all 0 = no slicing
};

struct PixelsOut {
  enum class Order { Rgba, Bgra };  // each pixel's bytes in memory
  std::uint8_t* pixels = nullptr;   // the top row first
  std::size_t pitch = 0;            // bytes from a row to the next
  int width = 0, height = 0;
  Order order = Order::Rgba;
};

// A row of RGBA pixels into a row of `order`.
inline void PutRow(const std::uint8_t* rgba, int width, std::uint8_t* out, PixelsOut::Order order) {
  const std::size_t bytes = static_cast<std::size_t>(width) * 4;
  if (order == PixelsOut::Order::Rgba) {
    std::memcpy(out, rgba, bytes);
    return;
  }
  for (std::size_t i = 0; i < bytes; i += 4) {
    out[i] = rgba[i + 2];
    out[i + 1] = rgba[i + 1];
    out[i + 2] = rgba[i];
    out[i + 3] = rgba[i + 3];
  }
}

// Straight RGBA pixels of `out`'s size, rows packed, into `out`.
inline void PutPixels(const std::uint8_t* rgba, const PixelsOut& out) {
  const std::size_t stride = static_cast<std::size_t>(out.width) * 4;
  for (int y = 0; y < out.height; ++y) {
    PutRow(rgba + static_cast<std::size_t>(y) * stride, out.width, out.pixels + static_cast<std::size_t>(y) * out.pitch,
           out.order);
  }
}

}  // namespace cavetap
