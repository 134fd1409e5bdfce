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

// The shortest text that reads back as exactly `value` ("59.5", "0.02", "3").
std::string FormatFloat(float value);

}  // namespace cavetap
