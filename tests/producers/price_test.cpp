#include "producers/price.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace cavetap {
namespace {

constexpr std::int64_t kCeiling = 9'000'000'000'000'000'000;

TEST(Price, BuildingLevelCostsFollowTheSinglePrecisionCurve) {
  struct Case {
    std::int64_t startPerclick;
    std::int32_t level;
    std::int64_t cost;
  };
  const Case cases[] = {
      {10, 1, 1013},  // 1.0133 x 1000
      {10, 2, 1027},
      {7, 1, 709},
      // The last building of the game near its level limit: at level 1445 the
      // price is past the gold ceiling but still a 64-bit value (worked out in
      // double precision it would be 9,195,375,935,534,203,904); from 1446 on it
      // is past the 64-bit range and stands at the ceiling.
      {470'000'000, 1445, 9'194'614'859'986'108'416},
      {470'000'000, 1446, kCeiling},
      {470'000'000, 1500, kCeiling},
      // startPerclick x 100 itself past the range.
      {std::int64_t{1} << 62, 1, kCeiling},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildingLevelCost(c.startPerclick, c.level, kCeiling), c.cost)
        << "startPerclick " << c.startPerclick << " level " << c.level;
  }
}

TEST(Price, CharacterCostsAndYieldsByLevel) {
  struct Case {
    std::int64_t startCost;
    std::int64_t startPerclick;
    std::int32_t level;
    std::int64_t cost;
    std::int64_t yield;
  };
  const Case cases[] = {
      {1000, 10, 0, 1000, 10},
      {1000, 10, 5, 1217, 16},
      {1000, 10, 10, 1480, 26},
      // Level 0 gives the start values as far as single precision holds them.
      {16'777'216, 16'777'216, 0, 16'777'216, 16'777'216},
      {16'777'217, 16'777'217, 0, 16'777'216, 16'777'216},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharacterCost(c.startCost, c.level, kCeiling), c.cost) << "startCost " << c.startCost << " level " << c.level;
    EXPECT_EQ(CharacterYield(c.startPerclick, c.level, kCeiling), c.yield)
        << "startPerclick " << c.startPerclick << " level " << c.level;
  }
}

TEST(Price, HiddenCharacterYieldIsFixed) {
  EXPECT_EQ(HiddenCharacterYield(100, kCeiling), 146);
  EXPECT_EQ(HiddenCharacterYield(89, kCeiling), 130);
  EXPECT_EQ(HiddenCharacterYield(0, kCeiling), 0);
}

TEST(Price, AHalfRoundsToTheEvenNeighbour) {
  // Each product lands exactly on a half in single precision.
  EXPECT_EQ(CharacterYield(5, 1, kCeiling), 6);     // 5.5
  EXPECT_EQ(CharacterYield(15, 1, kCeiling), 16);   // 16.5
  EXPECT_EQ(CharacterYield(50, 2, kCeiling), 60);   // 60.5
  EXPECT_EQ(HiddenCharacterYield(2117, kCeiling), 3100);  // 3099.5
  EXPECT_EQ(HiddenCharacterYield(3078, kCeiling), 4506);  // 4506.5
  EXPECT_EQ(RoundGold(-2.5f, kCeiling), -2);
}

TEST(Price, RoundGoldStopsAtTheEdgeOfTheSixtyFourBitRange) {
  // The largest float below 2^63 still fits; 2^63 itself does not.
  EXPECT_EQ(RoundGold(9'223'371'487'098'961'920.0f, kCeiling), 9'223'371'487'098'961'920);
  EXPECT_EQ(RoundGold(9'223'372'036'854'775'808.0f, kCeiling), kCeiling);
  EXPECT_EQ(RoundGold(-9'223'372'036'854'775'808.0f, kCeiling), INT64_MIN);
  EXPECT_EQ(RoundGold(-1e19f, kCeiling), kCeiling);
}

}  // namespace
}  // namespace cavetap
