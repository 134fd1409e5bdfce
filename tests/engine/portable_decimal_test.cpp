// The conversions for C++ libraries without floating-point to_chars and
// from_chars give what the standard ones give: checked here, where both exist.
#include "engine/portable_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace cavetap {
namespace {

std::string StandardText(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

TEST(PortableDecimal, ShortestTextIsToCharsForAllKindsOfFloats) {
  std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 59.5f, 1e10f, 1e11f, 123456792.0f, 16777216.0f,
                               16777217.0f, 3.4028235e38f, 1.17549435e-38f, 1.4e-45f, 9.999999e-5f, 1e-5f,
                               0.001f, 100000.0f, 1234567.0f, 0.3f, 2.5f, 1e-7f};
  values.push_back(std::numeric_limits<float>::max());
  values.push_back(std::numeric_limits<float>::min());
  values.push_back(std::numeric_limits<float>::denorm_min());
  values.push_back(std::numeric_limits<float>::infinity());
  values.push_back(-std::numeric_limits<float>::infinity());
  // Every power of two (next to them the readable neighbours lie on one side),
  // and the floats either side of each.
  for (int exponent = -149; exponent <= 127; ++exponent) {
    const float power = std::ldexp(1.0f, exponent);
    values.insert(values.end(), {power, std::nextafter(power, 0.0f),
                                  std::nextafter(power, std::numeric_limits<float>::infinity())});
  }
  // Whole numbers and short decimals, as the game stores them.
  for (int i = 0; i <= 5000; ++i) {
    values.push_back(static_cast<float>(i));
    values.push_back(static_cast<float>(i) / 100.0f);
    values.push_back(static_cast<float>(i) * 0.37f);
  }
  // And a spread of bit patterns over the whole range.
  std::mt19937 random(20261226);
  for (int i = 0; i < 200000; ++i) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isnan(value)) values.push_back(value);
  }
  int wrong = 0;
  for (const float value : values) {
    const std::string expected = StandardText(value);
    const std::string text = ShortestFloatText(value);
    if (text != expected && ++wrong <= 10) {
      ADD_FAILURE() << "bits " << std::bit_cast<std::uint32_t>(value) << ": " << text << " instead of " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(PortableDecimal, ReadingIsFromCharsInTheFixedFormat) {
  const std::vector<std::string> texts = {
      "0", "-0", "1", "59.5", "-59.5", ".5", "5.", "-.5", "007", "0.1", "3.4028235e38", "1e5", "1.5.2", "", "-",
      ".", "+1", "inf", "nan", "-inf", "infinity", "0x10", " 1", "1 ", "1,5", "--1", "12a",
      "340282356779733661637539395458142568448",       // just past the largest float: rounds to it or beyond
      "340282366920938463463374607431768211456",       // 2^128: beyond every float
      "1" + std::string(400, '0'),                     // beyond every double
      "0." + std::string(400, '0') + "1",              // below every double but zero
      "0." + std::string(50, '0') + "1",               // below every float but zero, a double still
      "0." + std::string(40, '0'),                     // zero, written long
      "0.000000000000000000000000000000000000000000001401298464324817",  // the smallest float
      "123456789012345678901234567890.123456789", "0.30000000000000004", "2.4703282292062328e-324",
      "0.1000000000000000055511151231257827021181583404541015625"};
  for (const std::string& text : texts) {
    SCOPED_TRACE("\"" + text + "\"");
    const char* end = text.data() + text.size();
    double standardDouble = 0;
    const auto d = std::from_chars(text.data(), end, standardDouble, std::chars_format::fixed);
    const auto readDouble = ReadFixedDouble(text);
    const bool wholeDouble = d.ec == std::errc() && d.ptr == end && std::isfinite(standardDouble);
    ASSERT_EQ(readDouble.has_value(), wholeDouble);
    if (wholeDouble) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*readDouble), std::bit_cast<std::uint64_t>(standardDouble));
    }
    float standardFloat = 0;
    const auto f = std::from_chars(text.data(), end, standardFloat, std::chars_format::fixed);
    const auto readFloat = ReadFixedFloat(text);
    const bool wholeFloat = f.ec == std::errc() && f.ptr == end && std::isfinite(standardFloat);
    ASSERT_EQ(readFloat.has_value(), wholeFloat);
    if (wholeFloat) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(*readFloat), std::bit_cast<std::uint32_t>(standardFloat));
    }
  }
}

}  // namespace
}  // namespace cavetap
