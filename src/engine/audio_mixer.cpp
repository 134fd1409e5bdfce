/*
 * Keeps named levels in decibels and turns them into linear amplitudes. SetFloat stores a value as
 * given; the limits apply only when Gain passes it through Amplitude.
 */
#include "engine/audio_mixer.h"

#include <cmath>

namespace cavetap {

void AudioMixer::SetFloat(std::string_view parameter, float value) {
  const auto found = parameters_.find(parameter);
  if (found != parameters_.end()) {
    found->second = value;
  } else {
    parameters_.emplace(std::string(parameter), value);
  }
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
  const auto found = parameters_.find(parameter);
  if (found == parameters_.end()) return std::nullopt;
  return found->second;
}

double AudioMixer::Amplitude(float decibels) {
  if (!(decibels > kSilentDecibels)) return 0.0;  // NaN is silence too
  if (decibels >= 0) return 1.0;
  // Only levels between -80 and 0 get here: -20 dB gives 10^-1 = 0.1.
  return std::pow(10.0, static_cast<double>(decibels) / 20.0);
}

double AudioMixer::Gain(std::string_view parameter) const {
  const auto value = GetFloat(parameter);
  return value ? Amplitude(*value) : 1.0;
}

}  // namespace cavetap
