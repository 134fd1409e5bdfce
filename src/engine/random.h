// Random: the game's one source of chance. Uniform integers from a half-open
// range, reproducible from a seed so that a simulated game replays exactly.
#pragma once

#include <cstdint>
#include <random>

namespace cavetap {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : engine_(seed) {}

  void Seed(std::uint32_t seed) { engine_.seed(seed); }

  // A uniform integer in [min, max); min itself when the range is empty.
  std::int32_t Range(std::int32_t min, std::int32_t max);

 private:
  std::mt19937 engine_;
};

}  // namespace cavetap
