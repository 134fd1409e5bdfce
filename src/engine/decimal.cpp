/*
 * Turns text into numbers and numbers into text. The four parsers share one template, which trims
 * white space, drops a plus sign and accepts a text only when the whole of it was read; the
 * floating ones then also refuse infinities and NaN. Grouped and short formatting cut the decimal
 * digits of an unsigned magnitude into threes and put the sign in front.
 */
#include "engine/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/portable_decimal.h"

namespace cavetap {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars accepts a leading "-" but not "+"; drop a "+" that a digit follows.
std::string_view DropPlus(std::string_view text) {
  // With its plus dropped, "+-5" would become "-5" and be accepted; left whole, it fails in
  // from_chars, which takes no plus.
  if (text.size() >= 2 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

template <typename T>
std::optional<T> ParseWhole(std::string_view text, std::chars_format format) {
  text = DropPlus(Trim(text));
  if (text.empty()) return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  std::from_chars_result result;
  if constexpr (std::is_integral_v<T>) {
    (void)format;
    result = std::from_chars(text.data(), end, value);
  } else {
#if defined(__cpp_lib_to_chars)
    result = std::from_chars(text.data(), end, value, format);
#else
    // A C++ library without floating-point from_chars (the web's); only the fixed format is read.
    (void)format;
    if constexpr (std::is_same_v<T, float>) {
      return ReadFixedFloat(text);
    } else {
      return ReadFixedDouble(text);
    }
#endif
  }
  // Stopping early is a failure too: "12x" ends at the x, and "1e5" at the e because the fixed
  // format reads no exponent.
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int64_t> ParseInt64(std::string_view text) {
  return ParseWhole<std::int64_t>(text, std::chars_format::general);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  return ParseWhole<std::int32_t>(text, std::chars_format::general);
}

std::optional<double> ParseDouble(std::string_view text) {
  auto value = ParseWhole<double>(text, std::chars_format::fixed);
  // from_chars also reads "inf" and "nan", with success, so they must be turned away here.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  auto value = ParseWhole<float>(text, std::chars_format::fixed);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::string FormatN0(std::int64_t value, DigitGrouping grouping) {
  // Work on the magnitude as unsigned so that the smallest int64 has one too.
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  const std::size_t count = digits.size();
  // Below 3 + minimum digits no separator is used at all; a minimum under 1 counts as 1.
  const bool grouped = count >= 3 + static_cast<std::size_t>(std::max(grouping.minimumLeadingDigits, 1));
  std::string text = negative ? "-" : "";
  for (std::size_t i = 0; i < count; ++i) {
    // A separator goes where a multiple of three digits remains: for 1234567 (count 7) that is
    // before i = 1 and i = 4.
    if (grouped && i > 0 && (count - i) % 3 == 0) text += grouping.separator;
    text += digits[i];
  }
  return text;
}

std::string FormatShort(std::int64_t value, std::string_view decimalMark) {
  static constexpr std::string_view kPowers[] = {"", "K", "M", "B", "T", "Qa", "Qi"};
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string text = negative ? "-" : "";
  if (digits.size() <= 3) return text + digits;
  // For 12345: power 1, whole 2, decimals "3", giving "12.3K". For 1050: whole 1, decimals "05",
  // giving "1.05K"; the "00" of 1000 is dropped, leaving "1K".
  const std::size_t power = (digits.size() - 1) / 3;  // at most 6: 2^63 has 19 digits
  const std::size_t whole = digits.size() - 3 * power;
  std::string decimals = digits.substr(whole, 3 - whole);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  text += digits.substr(0, whole);
  if (!decimals.empty()) text.append(decimalMark).append(decimals);
  return text.append(kPowers[power]);
}

std::string FormatTwoDigits(std::int64_t value) {
  std::string text = std::to_string(value);
  // Negative values are not padded: -5 stays "-5".
  if (value >= 0 && value < 10) text.insert(text.begin(), '0');
  return text;
}

std::string FormatFloat(float value) {
#if defined(__cpp_lib_to_chars)
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the string is built from the range it filled.
  return std::string(buffer, result.ptr);
#else
  return ShortestFloatText(value);
#endif
}

}  // namespace cavetap
