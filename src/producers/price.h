// Prices and yields of the shop rows. They are worked out in single precision,
// as the game always has: a power of a single-precision base times a value
// converted to single precision, then rounded to the nearest whole number (a
// half to the even neighbour).
#pragma once

#include <cstdint>

namespace cavetap {

// base ^ exponent, the exponent taken as a single-precision number.
float SinglePower(float base, std::int32_t exponent);

// A single-precision amount rounded to whole gold; beyond the signed 64-bit
// range it is `outOfRange`.
std::int64_t RoundGold(float amount, std::int64_t outOfRange);

// Each amount past the signed 64-bit range stands at `ceiling`, the gold ceiling.

// Building prices, per level: 1.0133^level x (baseYield x 100).
std::int64_t BuildingLevelCost(std::int64_t baseYield, std::int32_t level, std::int64_t ceiling);

// Characters: 1.1^level x baseYield gold per second for 1.04^level x baseCost;
// a hidden character yields baseYield x 1.4641001 at any level.
std::int64_t CharacterYield(std::int64_t baseYield, std::int32_t level, std::int64_t ceiling);
std::int64_t CharacterCost(std::int64_t baseCost, std::int32_t level, std::int64_t ceiling);
std::int64_t HiddenCharacterYield(std::int64_t baseYield, std::int64_t ceiling);

}  // namespace cavetap
