// AudioMixer: the mix of the game's sounds, with named parameters that the
// settings turn, such as "musicvolume" and "fxvolume" (in decibels, -80 silent
// to 0 full).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace cavetap {

class AudioMixer {
 public:
  void SetFloat(std::string_view parameter, float value);
  // The parameter's value, or nothing when it was never set.
  std::optional<float> GetFloat(std::string_view parameter) const;

  // The level at and below which a volume is silence.
  static constexpr float kSilentDecibels = -80;
  // The amplitude of a volume in decibels: 10^(dB/20), 0 at kSilentDecibels
  // and below, at most 1 (0 dB is full).
  static double Amplitude(float decibels);
  // The amplitude of a volume parameter; full when it was never set.
  double Gain(std::string_view parameter) const;

 private:
  std::map<std::string, float, std::less<>> parameters_;
};

}  // namespace cavetap
