// PayGold: the one way play earns gold. Taps, the tap skill and the income
// tick pay nothing once the balance has reached the ceiling (`goldLimit`), and
// a tap's critical roll is made here and nowhere else.
#pragma once

#include <cstdint>

#include "state/data_controller.h"

namespace cavetap {

class Random;

struct GoldPaid {
  std::int64_t gold = 0;
  bool critical = false;
};

// Adds `amount` to the balance unless it is at or above the ceiling; what was paid.
std::int64_t PayGold(DataController& data, std::int64_t amount);

// A tap's pay: unless the balance is at or above the ceiling, rolls 1 to 99 and
// pays `critical` when the roll is at most `Criticalclick`, else `normal`. At
// the ceiling nothing is rolled, so the random sequence stays as it was.
GoldPaid PayGold(DataController& data, Random& random, std::int64_t normal, std::int64_t critical);

}  // namespace cavetap
