#include "engine/random.h"

namespace cavetap {

std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
  if (max <= min) return min;
  // Unsigned arithmetic keeps the span well defined for any pair of int32s.
  const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
  // Reject the top sliver of draws so that every value is equally likely.
  const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span + 1) % span;
  std::uint32_t draw;
  do {
    draw = static_cast<std::uint32_t>(engine_());
  } while (draw > limit);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + draw % span);
}

}  // namespace cavetap
