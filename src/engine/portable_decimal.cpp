#include "engine/portable_decimal.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cavetap {
namespace {

// DIGITS and EXPONENT: the value is 0.D1D2... * 10^(EXPONENT + 1), i.e. D1.D2... * 10^EXPONENT.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The nearest decimal of `count` significant digits (printf rounds exactly, ties to even).
Decimal Nearest(float value, int count) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, static_cast<double>(value));
  Decimal decimal;
  const char* at = buffer;
  for (; *at != 'e'; ++at) {
    if (*at >= '0' && *at <= '9') decimal.digits += *at;
  }
  decimal.exponent = std::atoi(at + 1);
  return decimal;
}

// One unit more (or less) in the last digit.
Decimal Step(Decimal decimal, int direction) {
  std::string& digits = decimal.digits;
  int i = static_cast<int>(digits.size()) - 1;
  if (direction > 0) {
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++decimal.exponent;
    } else {
      ++digits[i];
    }
  } else {
    while (i >= 0 && digits[i] == '0') digits[i--] = '9';
    if (i < 0) return {};
    --digits[i];
    if (digits[0] == '0') {  // 10...0 - 1 is 9...9, one digit shorter: not a candidate of this length
      return {};
    }
  }
  return decimal;
}

std::string Scientific(const Decimal& decimal) {
  std::string text(1, decimal.digits[0]);
  if (decimal.digits.size() > 1) text.append(1, '.').append(decimal.digits, 1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", decimal.exponent < 0 ? '-' : '+', std::abs(decimal.exponent));
  return text + exponent;
}

std::string Fixed(const Decimal& decimal) {
  const int count = static_cast<int>(decimal.digits.size());
  const int point = decimal.exponent + 1;  // digits before the point
  if (point <= 0) return "0." + std::string(static_cast<std::size_t>(-point), '0') + decimal.digits;
  if (point >= count) return decimal.digits + std::string(static_cast<std::size_t>(point - count), '0');
  return decimal.digits.substr(0, static_cast<std::size_t>(point)) + "." +
         decimal.digits.substr(static_cast<std::size_t>(point));
}

bool ReadsBackAs(const Decimal& decimal, float value) {
  if (decimal.digits.empty()) return false;
  return std::strtof(Scientific(decimal).c_str(), nullptr) == value;
}

// Whether `text` is "[-]DIGITS[.DIGITS]" with at least one digit.
bool IsFixed(std::string_view text) {
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  bool digit = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      digit = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

bool AllZeros(std::string_view text) { return text.find_first_of("123456789") == std::string_view::npos; }

template <typename T, typename Read>
std::optional<T> ReadFixed(std::string_view text, Read read) {
  if (!IsFixed(text)) return std::nullopt;
  const std::string whole(text);
  errno = 0;
  const T value = read(whole.c_str());
  // Out of range: too large, or so small that nothing but zero is left.
  if (std::isinf(value) || (errno == ERANGE && value == 0 && !AllZeros(text))) return std::nullopt;
  return value;
}

}  // namespace

std::string ShortestFloatText(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const float magnitude = std::fabs(value);
  Decimal best;
  for (int count = 1; count <= 9 && best.digits.empty(); ++count) {
    const Decimal nearest = Nearest(magnitude, count);
    if (ReadsBackAs(nearest, magnitude)) {
      best = nearest;
    } else {
      // Next to a power of two the values that read back lie further on one
      // side: the neighbour there may be the only one of this length.
      for (const int direction : {1, -1}) {
        const Decimal neighbour = Step(nearest, direction);
        if (best.digits.empty() && ReadsBackAs(neighbour, magnitude)) best = neighbour;
      }
    }
  }
  while (best.digits.size() > 1 && best.digits.back() == '0') best.digits.pop_back();
  const std::string fixed = Fixed(best), scientific = Scientific(best);
  if (fixed.size() > scientific.size()) return sign + scientific;
  // A whole number written fixed shows its exact digits, not the shortest ones padded with zeros.
  if (best.exponent + 1 > static_cast<int>(best.digits.size())) {
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(magnitude));
    return sign + exact;
  }
  return sign + fixed;
}

std::optional<double> ReadFixedDouble(std::string_view text) {
  return ReadFixed<double>(text, [](const char* c) { return std::strtod(c, nullptr); });
}

std::optional<float> ReadFixedFloat(std::string_view text) {
  return ReadFixed<float>(text, [](const char* c) { return std::strtof(c, nullptr); });
}

}  // namespace cavetap
