// AudioSource: a sound the scene can play and stop. Every play is recorded with
// the engine's audio output, so tests can hear what the game played.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace cavetap {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(std::string clipName) : clip(std::move(clipName)) {}

  void Play();
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }

  // The name plays are recorded under: the first name a component exposed it
  // by, else its object's name.
  const std::string& soundName() const { return soundName_; }
  void SetSoundName(std::string name) { soundName_ = std::move(name); }

  std::string clip;
  bool loop = false;

 private:
  std::string soundName_;
  bool playing_ = false;
};

// What the speakers got: the plays of every source, in order, and the global
// listener volume (0 silent .. 1 full) that every source is heard at.
class AudioOut {
 public:
  float volume() const { return volume_; }
  void SetVolume(float volume) { volume_ = volume; }

  void Record(std::string soundName) { plays_.push_back(std::move(soundName)); }
  // Every play since the last call.
  std::vector<std::string> TakePlays() { return std::exchange(plays_, {}); }

 private:
  std::vector<std::string> plays_;
  float volume_ = 1;
};

}  // namespace cavetap
