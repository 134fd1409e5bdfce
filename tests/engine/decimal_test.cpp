/*
 * Checks the conversions between numbers and the text that players and saved data see, mostly
 * through tables of a value and its expected text. Parsing is strict and answers nullopt for
 * anything it can't take whole, overflow included. Formatting covers shortest floats, grouped
 * thousands and short amounts with a suffix. The extreme 64-bit values recur because INT64_MIN has
 * no positive counterpart, so a formatter can't simply negate it.
 */
#include "engine/decimal.h"

#include <gtest/gtest.h>

namespace cavetap {
namespace {

TEST(Decimal, ParsesSignedWholeNumbersWithSurroundingSpace) {
  EXPECT_EQ(ParseInt64("-5"), -5);
  EXPECT_EQ(ParseInt64("  +42 "), 42);
  EXPECT_EQ(ParseInt64("9000000000000000000"), 9000000000000000000);
  EXPECT_EQ(ParseInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(ParseInt32("2147483647"), INT32_MAX);
}

TEST(Decimal, RejectsWhatIsNotAWholeNumber) {
  // 9223372036854775808 is one past INT64_MAX: it must be refused, not wrapped or clamped.
  for (const char* text : {"", " ", "abc", "12a", "1.5", "+-1", "--1", "9223372036854775808", "0x10", "1 2"}) {
    EXPECT_EQ(ParseInt64(text), std::nullopt) << text;
  }
  // This would fit in 64 bits, so the narrower range needs a check of its own.
  EXPECT_EQ(ParseInt32("2147483648"), std::nullopt);
}

TEST(Decimal, FloatsPrintInTheirShortestExactForm) {
  EXPECT_EQ(FormatFloat(59.5f), "59.5");
  EXPECT_EQ(FormatFloat(0.02f), "0.02");
  EXPECT_EQ(FormatFloat(3.0f), "3");
  EXPECT_EQ(ParseFloat("59.5"), 59.5f);
  EXPECT_EQ(ParseFloat("nan"), std::nullopt);
  EXPECT_EQ(ParseFloat("1e5"), std::nullopt);
}

TEST(Decimal, N0GroupsThousandsWithCommas) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},           {999, "999"},         {1000, "1,000"},
      {-1234567, "-1,234,567"}, {9000000000000000000, "9,000,000,000,000,000,000"},
      {INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatN0(value), text);
  EXPECT_EQ(FormatTwoDigits(5), "05");
  EXPECT_EQ(FormatTwoDigits(60), "60");
}

TEST(Decimal, N0GroupsWithTheSeparatorAndLeadingDigitsItIsGiven) {
  // The 2 is how many digits must stand before the last three for any separator to appear: 1234
  // has one and stays whole, 12345 has two and becomes 12.345. The minus sign is not counted, so
  // -9999 stays whole too.
  const DigitGrouping noBreakSpace{"\u00A0"}, point{"."}, pointFromFiveDigits{".", 2};
  struct Case {
    std::int64_t value;
    DigitGrouping grouping;
    const char* text;
  };
  const Case cases[] = {
      {999, noBreakSpace, "999"},
      {1000, noBreakSpace, "1\u00A0000"},
      {-1234567, noBreakSpace, "-1\u00A0234\u00A0567"},
      {INT64_MIN, point, "-9.223.372.036.854.775.808"},
      {1234, pointFromFiveDigits, "1234"},
      {-9999, pointFromFiveDigits, "-9999"},
      {12345, pointFromFiveDigits, "12.345"},
      {1234567, pointFromFiveDigits, "1.234.567"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatN0(c.value, c.grouping), c.text) << c.value;
}

TEST(Decimal, GoldReadsTheSameInFullAndShortAtEveryBoundary) {
  struct Case {
    std::int64_t value;
    const char* full;
    const char* brief;
  };
  // The short form keeps three significant digits, cuts the rest towards zero and drops trailing
  // zeros: 1001 is 1.001K and prints 1K, while 999999 is 999.999K and prints 999K instead of
  // moving on to 1M.
  const Case cases[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1,000", "1K"},
      {1001, "1,001", "1K"},
      {1234, "1,234", "1.23K"},
      {1239, "1,239", "1.23K"},  // cut, never rounded up past what there is
      {45600, "45,600", "45.6K"},
      {999999, "999,999", "999K"},
      {1000000, "1,000,000", "1M"},
      {7890000000, "7,890,000,000", "7.89B"},
      {1020000000000, "1,020,000,000,000", "1.02T"},
      {3400000000000000, "3,400,000,000,000,000", "3.4Qa"},
      {9000000000000000000, "9,000,000,000,000,000,000", "9Qi"},
      {INT64_MAX, "9,223,372,036,854,775,807", "9.22Qi"},
      {-1, "-1", "-1"},
      {-999, "-999", "-999"},
      {-1500, "-1,500", "-1.5K"},
      {-999999, "-999,999", "-999K"},
      {INT64_MIN, "-9,223,372,036,854,775,808", "-9.22Qi"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatN0(c.value), c.full) << c.value;
    EXPECT_EQ(FormatShort(c.value), c.brief) << c.value;
  }
  // The second argument replaces the decimal mark only; the suffix and the cutting stay as they
  // are.
  EXPECT_EQ(FormatShort(1234, ","), "1,23K");
  EXPECT_EQ(FormatShort(-45600000, ","), "-45,6M");
}

}  // namespace
}  // namespace cavetap
