// The nine stages (caves) of the play field and what belongs to each: the
// characters numbered from kFirstCharacter[s] up to the next stage's first,
// and five buildings, 5s to 5s + 4.
#pragma once

#include <array>
#include <cstdint>

namespace cavetap {

inline constexpr int kStageCount = 9;
inline constexpr int kBuildingsPerStage = 5;
inline constexpr int kBuildingCount = kStageCount * kBuildingsPerStage;
inline constexpr std::array<std::int32_t, kStageCount + 1> kFirstCharacter = {0, 26, 47, 67, 87, 107, 129, 150, 171, 188};

// Characters of stage index s: 26, 21, 20, 20, 20, 22, 21, 21 and 17.
constexpr std::int32_t CharactersOnStage(int stage) { return kFirstCharacter[stage + 1] - kFirstCharacter[stage]; }

// The stage index a character belongs to.
constexpr int StageOfCharacter(std::int32_t character) {
  int stage = 0;
  while (stage + 1 < kStageCount && character >= kFirstCharacter[stage + 1]) ++stage;
  return stage;
}

}  // namespace cavetap
