// Picture: one finished sprite in memory, straight RGBA8 pixels with the top row
// first, and the nine-slice borders a panel keeps crisp at any size.
#pragma once

#include <cstdint>
#include <vector>

namespace cavetap {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // straight RGBA8, top row first
  struct Slice {
    int left = 0, top = 0, right = 0, bottom = 0;
  } slice;  // nine-slice borders in pixels, all 0 = no slicing
};

}  // namespace cavetap
