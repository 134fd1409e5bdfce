/*
 * Adds earned gold to the saved balance, testing the ceiling before the sum, so one payment can
 * carry the balance past it: with a limit of 100, 99 plus 50 becomes 149.
 */
#include "state/pay_gold.h"

#include "engine/random.h"
#include "state/gold.h"

namespace cavetap {

namespace {

bool AtCeiling(const DataController& data) { return data.Gold >= data.rules().goldLimit; }

}  // namespace

std::int64_t PayGold(DataController& data, std::int64_t amount) {
  if (AtCeiling(data)) return 0;
  data.Gold = SaturatingAdd(data.Gold, amount);
  return amount;
}

GoldPaid PayGold(DataController& data, Random& random, std::int64_t normal, std::int64_t critical) {
  if (AtCeiling(data)) return {};
  // A chance of 0 never hits, and 99 or more hits on each roll.
  const bool rolled = random.Range(1, 100) <= data.CriticalChance;
  const std::int64_t paid = rolled ? critical : normal;
  data.Gold = SaturatingAdd(data.Gold, paid);
  return {paid, rolled};
}

}  // namespace cavetap
