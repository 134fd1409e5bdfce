#include "view/stretch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/parallel.h"
#include "view/view_constants.h"

namespace cavetap {
namespace {

// Fractions of a source pixel are kept in 7 bits, positions in 16.16 fixed point.
constexpr int kFractionBits = 7;
constexpr std::uint32_t kWhole = 1u << kFractionBits;

struct Sample {
  int at;             // the source pixel on the near side
  std::uint32_t far;  // the share of the next one, out of kWhole
};

// Where each of `count` target pixels samples a run of `length` source pixels:
// pixel centres lined up, stepped in 16.16 fixed point from half a step in.
std::vector<Sample> Samples(int length, int count) {
  std::vector<Sample> samples(static_cast<std::size_t>(count));
  const std::int64_t step = (static_cast<std::int64_t>(length) << 16) / count;
  std::int64_t position = (step - (std::int64_t{1} << 16) + 1) >> 1;
  for (Sample& sample : samples) {
    const std::int64_t clamped = std::max<std::int64_t>(0, position);
    int at = static_cast<int>(clamped >> 16);
    auto far = static_cast<std::uint32_t>((clamped >> (16 - kFractionBits)) & (kWhole - 1));
    if (at >= length - 1) {
      at = length - 1;
      far = 0;
    }
    sample = {at, far};
    position += step;
  }
  return samples;
}

bool Inside(const SDL_Rect& rect, const SDL_Surface& surface) {
  return rect.w > 0 && rect.h > 0 && rect.x >= 0 && rect.y >= 0 && rect.x <= surface.w - rect.w &&
         rect.y <= surface.h - rect.h;
}

const std::uint32_t* SourceRow(const SDL_Surface& source, const SDL_Rect& from, int row) {
  const auto* bytes = static_cast<const std::uint8_t*>(source.pixels);
  return reinterpret_cast<const std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(from.y + row) * source.pitch) +
         from.x;
}

}  // namespace

bool StretchLinear(const SDL_Surface& source, const SDL_Rect& from, SDL_Surface& target, const SDL_Rect& to) {
  if (source.format == nullptr || target.format == nullptr || source.format->BytesPerPixel != 4 ||
      target.format->BytesPerPixel != 4 || !Inside(from, source) || !Inside(to, target)) {
    return false;
  }
  const std::vector<Sample> across = Samples(from.w, to.w);
  const std::vector<Sample> down = Samples(from.h, to.h);
  // Each source row is first filtered across into 16-bit channels (out of kWhole
  // times the value: at most 255 * 128), kept while the next target rows use it;
  // then two such rows are mixed down and cut to 8 bits. The sum is the same as
  // weighting the four corners at once, so no rounding comes in between.
  const auto rows = [&](int first, int last) {
    const std::size_t channels = static_cast<std::size_t>(to.w) * 4;
    std::vector<std::uint16_t> filtered[2] = {std::vector<std::uint16_t>(channels), std::vector<std::uint16_t>(channels)};
    int filteredRow[2] = {-1, -1};
    const auto across_ = [&](int row) -> const std::uint16_t* {
      for (int i = 0; i < 2; ++i) {
        if (filteredRow[i] == row) return filtered[i].data();
      }
      // The one not needed by this target row makes room: rows only go down.
      const int slot = filteredRow[0] < filteredRow[1] ? 0 : 1;
      filteredRow[slot] = row;
      const auto* pixels = reinterpret_cast<const std::uint8_t*>(SourceRow(source, from, row));
      std::uint16_t* out = filtered[slot].data();
      for (int x = 0; x < to.w; ++x) {
        const Sample& horizontal = across[static_cast<std::size_t>(x)];
        const std::uint8_t* near = pixels + static_cast<std::ptrdiff_t>(horizontal.at) * 4;
        const std::uint8_t* far = pixels + static_cast<std::ptrdiff_t>(std::min(horizontal.at + 1, from.w - 1)) * 4;
        const std::uint32_t fx = horizontal.far, nx = kWhole - fx;
        for (int c = 0; c < 4; ++c) out[x * 4 + c] = static_cast<std::uint16_t>(near[c] * nx + far[c] * fx);
      }
      return out;
    };
    for (int y = first; y < last; ++y) {
      const Sample& vertical = down[static_cast<std::size_t>(y)];
      const std::uint16_t* near = across_(vertical.at);
      const std::uint16_t* far = across_(std::min(vertical.at + 1, from.h - 1));
      auto* out = static_cast<std::uint8_t*>(target.pixels) + static_cast<std::ptrdiff_t>(to.y + y) * target.pitch +
                  static_cast<std::ptrdiff_t>(to.x) * 4;
      const std::uint32_t fy = vertical.far, ny = kWhole - fy;
      for (std::size_t i = 0; i < channels; ++i) {
        out[i] = static_cast<std::uint8_t>((near[i] * ny + far[i] * fy) >> (2 * kFractionBits));
      }
    }
  };
  if (static_cast<long>(to.w) * to.h < kSpreadPixels) {
    rows(0, to.h);
    return true;
  }
  const int bands = (to.h + kBandRows - 1) / kBandRows;
  ParallelFor(static_cast<std::size_t>(bands), [&](std::size_t band) {
    const int first = static_cast<int>(band) * kBandRows;
    rows(first, std::min(to.h, first + kBandRows));
  });
  return true;
}

}  // namespace cavetap
