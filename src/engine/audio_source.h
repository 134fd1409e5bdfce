// AudioSource: a sound the scene can play and stop, on the music or the
// effects bus. Every play is recorded with the engine's audio output, so tests
// can hear what the game played, and goes to its playback, so players do.
#pragma once

#include <string>
#include <utility>

#include "engine/audio_playback.h"
#include "engine/component.h"

namespace cavetap {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(std::string clipName) : clip(std::move(clipName)) {}

  void Play();
  void Stop();
  void OnDestroy() override { Stop(); }
  bool isPlaying() const { return playing_; }

  // The name plays are recorded under: the first name a component exposed it
  // by, else its object's name.
  const std::string& soundName() const { return soundName_; }
  void SetSoundName(std::string name) { soundName_ = std::move(name); }

  std::string clip;
  bool loop = false;
  AudioPlayback::Bus bus = AudioPlayback::Bus::Effects;

 private:
  std::string soundName_;
  bool playing_ = false;
  AudioPlayback::Voice voice_ = 0;  // a looping source's voice
};

}  // namespace cavetap
