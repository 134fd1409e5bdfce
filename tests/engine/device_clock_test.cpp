/*
 * Checks the clock's conversions between UTC ticks, a signed 64-bit binary date and local calendar
 * readings, then the simulated clock used by tests. Text or bits that name no real date give
 * nullopt.
 */
#include "engine/device_clock.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace cavetap {
namespace {

TEST(DeviceClock, BinaryDateOfALocalTimeSetsTheTopBitAndKeepsUtcTicks) {
  const Ticks newYear2020 = 637'134'336'000'000'000;  // 2020-01-01 00:00:00 UTC
  // Setting the top bit of the ticks subtracts 2^63 when read as signed: 637134336000000000 -
  // 9223372036854775808 = -8586237700854775808.
  EXPECT_EQ(ToBinaryLocalDate(newYear2020), -8586237700854775808);
  EXPECT_EQ(UtcTicksFromBinaryDate(-8586237700854775808), newYear2020);
  // Bits past the last day of year 9999 are no date.
  EXPECT_EQ(UtcTicksFromBinaryDate(static_cast<std::int64_t>(0xBFFF'FFFF'FFFF'FFFFull)), std::nullopt);
}

TEST(DeviceClock, LocalReadingFollowsTheTimeZoneRules) {
  testing::TimeZone berlin("Europe/Berlin");
  const auto winter = ParseLocalIso("2026-01-15T10:00:00");
  const auto summer = ParseLocalIso("2026-07-15T10:00:00");
  ASSERT_TRUE(winter && summer);
  // Berlin is one hour ahead of UTC in January and two in July, so the offset must come from the
  // date being read, not from today's.
  EXPECT_EQ(ToLocal(*winter).utcOffsetSeconds, 3600);
  EXPECT_EQ(ToLocal(*summer).utcOffsetSeconds, 7200);
  const LocalDateTime reading = ToLocal(*summer);
  EXPECT_EQ(reading.Iso(), "2026-07-15T10:00:00");
  EXPECT_EQ(reading.HH() + reading.mm() + reading.ss(), "100000");
}

TEST(DeviceClock, ParsesOnlyRealLocalDates) {
  // 2026 is not a leap year, so its 29 February is refused, while that of 2024 below is accepted.
  for (const char* text : {"2026-02-29T00:00:00", "2026-13-01T00:00:00", "2026-01-01T24:00:00", "2026-01-01 00:00:00",
                           "26-01-01T00:00:00", "2026-01-01T00:00:0x", ""}) {
    EXPECT_EQ(ParseLocalIso(text), std::nullopt) << text;
  }
  EXPECT_NE(ParseLocalIso("2024-02-29T23:59:59"), std::nullopt);
}

TEST(DeviceClock, SimulatedClockMovesOnlyWhenTold) {
  DeviceClock clock = DeviceClock::Simulated(testing::kSomeMoment);
  EXPECT_EQ(clock.NowUtc(), testing::kSomeMoment);
  // A step is 166,666.67 ticks; dropping the fraction each time would end 40 ticks short of the
  // full second.
  for (int i = 0; i < 60; ++i) clock.Advance(1.0 / 60.0);
  EXPECT_EQ(clock.NowUtc(), testing::kSomeMoment + kTicksPerSecond);
  clock.Advance(-3600);
  EXPECT_EQ(clock.NowUtc(), testing::kSomeMoment + kTicksPerSecond - 3600 * kTicksPerSecond);
  clock.Advance(1e300);  // stays on the calendar
  EXPECT_EQ(clock.NowUtc(), kMaxTicks);
}

}  // namespace
}  // namespace cavetap
