#include "engine/audio_mixer.h"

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

}  // namespace cavetap
