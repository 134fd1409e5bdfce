// The arithmetic every sound is made of: a sine table, powers of two and
// decibels, note names. Only +, -, * and / on doubles, in a fixed order, so a
// recipe gives the same samples on every machine (the library's sin and exp
// may differ between systems; these do not).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace cavetap::audio {

inline constexpr int kSampleRate = 44100;  // samples a second, of every clip and of the device

// sin(2 pi phase) for a phase in turns; any phase, read from a table with interpolation.
double Sine(double phase);
// 2 to the power x, for |x| < 60.
double Exp2(double x);
// The base-2 logarithm of x > 0.
double Log2(double x);
// The amplitude of a level in decibels: 10^(dB/20).
double DecibelsToAmplitude(double decibels);
// The level of an amplitude in decibels; -inf for 0.
double AmplitudeToDecibels(double amplitude);
// The frequency of `semitones` above A4 (440 Hz).
double SemitonesFromA4(double semitones);
// The frequency of a note such as "A4", "C#5" or "Bb2"; nothing for a bad name.
std::optional<double> NoteFrequency(std::string_view name);

// A small deterministic random source for noise and for the tunes' choices.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [-1, 1).
  double Signed() { return static_cast<double>(Next() >> 8) / 8388608.0 - 1.0; }
  // Uniform in [0, n).
  std::uint32_t Below(std::uint32_t n) { return n == 0 ? 0 : Next() % n; }

 private:
  std::uint32_t state_;
};

}  // namespace cavetap::audio
