// The decimal conversions of floating-point numbers that C++ libraries without
// floating-point to_chars/from_chars (the web's) use instead: the same text as
// std::to_chars's shortest form, and the same reading as std::from_chars in
// its fixed format, so a stored value reads and writes alike everywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cavetap {

// The shortest text that reads back as `value`, the nearest to it of those,
// written fixed or with an exponent, whichever is shorter (fixed on a tie): std::to_chars(first, last, value).
std::string ShortestFloatText(float value);

// A whole text "[-]DIGITS[.DIGITS]" (or ".DIGITS", "DIGITS.") read as the nearest
// number; nothing for anything else, or a number out of the type's range.
std::optional<double> ReadFixedDouble(std::string_view text);
std::optional<float> ReadFixedFloat(std::string_view text);

}  // namespace cavetap
