// Decimal text of numbers: the strict parsers used for stored texts and typed
// commands, and the shortest exact form of a float.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cavetap {

// A signed decimal integer: optional surrounding white space, an optional
// leading "+" or "-", then digits only. Out-of-range values are rejected.
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<std::int32_t> ParseInt32(std::string_view text);

// A plain decimal number ("59.5", "-0.02", "3"); no exponents, no "inf"/"nan".
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// How a language groups the digits of a whole number: the separator put
// between groups of three, and the fewest digits the leading group must have
// before any separator is used (2: "1234" but "12,345"); and the mark it puts
// before decimals ("1.5K", "1,5K").
struct DigitGrouping {
  std::string_view separator = ",";
  int minimumLeadingDigits = 1;
  std::string_view decimalMark = ".";
};

// "N0": group separators every three digits, no decimals ("-1,234,567").
std::string FormatN0(std::int64_t value, DigitGrouping grouping = {});

// The short form of a whole number: below 1000 its digits, else three
// significant digits cut (never rounded up, so it never shows more than there
// is) with trailing zeros dropped, and the power of a thousand as K, M, B, T,
// Qa or Qi: "999", "1K", "1.23K", "45.6M", "999T", "9.22Qi", "-1.5K".
std::string FormatShort(std::int64_t value, std::string_view decimalMark = ".");

// "00": at least two digits ("05", "123").
std::string FormatTwoDigits(std::int64_t value);

// The shortest text that reads back as exactly `value` ("59.5", "0.02", "3").
std::string FormatFloat(float value);

}  // namespace cavetap
