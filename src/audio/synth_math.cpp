#include "audio/synth_math.h"

#include <array>
#include <cmath>

namespace cavetap::audio {

namespace {

constexpr int kTableSize = 4096;
constexpr double kPi = 3.14159265358979323846;

// sin(x) for |x| <= pi/2 by its series, to well below 16-bit precision.
double SeriesSine(double x) {
  const double x2 = x * x;
  double term = x, sum = x;
  for (int n = 1; n <= 10; ++n) {
    term = -term * x2 / static_cast<double>((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

const std::array<double, kTableSize + 1>& SineTable() {
  static const auto table = [] {
    std::array<double, kTableSize + 1> values{};
    for (int i = 0; i <= kTableSize; ++i) {
      // Fold the turn into [-1/4, 1/4] where the series is exact enough.
      double turn = static_cast<double>(i) / kTableSize;
      if (turn > 0.75) turn -= 1.0;
      else if (turn > 0.25) turn = 0.5 - turn;
      values[i] = SeriesSine(2.0 * kPi * turn);
    }
    return values;
  }();
  return table;
}

}  // namespace

double Sine(double phase) {
  // The fraction of a turn, by truncation (exact, and far cheaper than floor here).
  double turn = phase - static_cast<double>(static_cast<std::int64_t>(phase));
  if (turn < 0) turn += 1.0;
  const double at = turn * kTableSize;
  const int index = static_cast<int>(at);
  const double fraction = at - index;
  const auto& table = SineTable();
  return table[index] + (table[index + 1] - table[index]) * fraction;
}

double Exp2(double x) {
  const double whole = std::floor(x);
  const double f = x - whole;  // in [0, 1)
  // 2^f = e^(f ln 2) by its series; 14 terms are exact to double precision here.
  const double y = f * 0.69314718055994530942;
  double term = 1.0, sum = 1.0;
  for (int n = 1; n <= 14; ++n) {
    term = term * y / n;
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(whole));
}

double Log2(double x) {
  int exponent = 0;
  const double mantissa = std::frexp(x, &exponent);  // x = mantissa * 2^exponent, mantissa in [0.5, 1)
  // ln(m) = 2 atanh((m - 1) / (m + 1)) by its series.
  const double z = (mantissa - 1.0) / (mantissa + 1.0), z2 = z * z;
  double term = z, sum = z;
  for (int n = 1; n <= 12; ++n) {
    term *= z2;
    sum += term / (2 * n + 1);
  }
  return exponent + 2.0 * sum * 1.44269504088896340736;
}

double DecibelsToAmplitude(double decibels) { return Exp2(decibels * (3.32192809488736234787 / 20.0)); }

double AmplitudeToDecibels(double amplitude) {
  return amplitude <= 0 ? -INFINITY : 20.0 * std::log10(amplitude);
}

double SemitonesFromA4(double semitones) { return 440.0 * Exp2(semitones / 12.0); }

std::optional<double> NoteFrequency(std::string_view name) {
  static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSteps[name[0] - 'A'];
  std::size_t at = 1;
  if (name[at] == '#') ++semitone, ++at;
  else if (name[at] == 'b') --semitone, ++at;
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
  const int octave = name[at] - '0';
  const int midi = 12 * (octave + 1) + semitone;
  return SemitonesFromA4(midi - 69);
}

}  // namespace cavetap::audio
