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

 private:
  std::map<std::string, float, std::less<>> parameters_;
};

}  // namespace cavetap
