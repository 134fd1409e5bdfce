/*
 * Scales a base amount by a level power or a fixed factor in single precision, then passes it
 * through RoundGold(), which puts the caller's ceiling in place of a value that does not fit.
 */
#include "producers/price.h"

#include <cmath>

#include "state/gold.h"

namespace cavetap {
float SinglePower(float base, std::int32_t exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(static_cast<float>(exponent))));
}

std::int64_t RoundGold(float amount, std::int64_t outOfRange) {
  // Round half to even, as the default rounding mode does.
  const double rounded = std::nearbyint(static_cast<double>(amount));
  constexpr double kTwoTo63 = 9223372036854775808.0;
  // 2^63 itself does not fit a signed 64-bit number, so the upper bound is exclusive. The test is
  // negated so that NaN, which fails both comparisons, also ends at outOfRange; casting such
  // values would be undefined.
  if (!(rounded >= -kTwoTo63 && rounded < kTwoTo63)) return outOfRange;
  return static_cast<std::int64_t>(rounded);
}

std::int64_t BuildingLevelCost(std::int64_t baseYield, std::int32_t level, std::int64_t ceiling) {
  const float perLevel = static_cast<float>(SaturatingMul(baseYield, 100));
  return RoundGold(SinglePower(1.0133f, level) * perLevel, ceiling);
}

std::int64_t CharacterYield(std::int64_t baseYield, std::int32_t level, std::int64_t ceiling) {
  return RoundGold(SinglePower(1.1f, level) * static_cast<float>(baseYield), ceiling);
}

std::int64_t CharacterCost(std::int64_t baseCost, std::int32_t level, std::int64_t ceiling) {
  return RoundGold(SinglePower(1.04f, level) * static_cast<float>(baseCost), ceiling);
}

std::int64_t HiddenCharacterYield(std::int64_t baseYield, std::int64_t ceiling) {
  return RoundGold(static_cast<float>(baseYield) * 1.4641001f, ceiling);
}

}  // namespace cavetap
