// AudioOut: what the speakers get. The plays of every source, in order, for
// whoever reads them (the console's `sounds`); the global listener volume
// (0 silent .. 1 full) that every source is heard at; and the playback that
// makes them heard, if there is one.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_playback.h"

namespace cavetap {

class AudioMixer;

class AudioOut {
 public:
  float volume() const { return volume_; }
  void SetVolume(float volume) { volume_ = volume; }

  // Plays are kept until read, up to kKeptPlays (the oldest go first), and not
  // at all when nobody reads them (the window).
  static constexpr std::size_t kKeptPlays = 10000;
  void Record(std::string soundName);
  // Every play kept since the last call, oldest first.
  std::vector<std::string> TakePlays();
  void KeepPlays(bool keep);

  void SetPlayback(std::unique_ptr<AudioPlayback> playback) { playback_ = std::move(playback); }
  AudioPlayback* playback() const { return playback_.get(); }

  // What the sources ask of the playback; a voice of 0 without one.
  AudioPlayback::Voice Start(const std::string& clip, AudioPlayback::Bus bus, bool loop);
  void Stop(AudioPlayback::Voice voice);
  void StopAll();
  // The end of a frame: the gains of the mixer's "musicvolume" and "fxvolume"
  // times the listener volume, then everything the frame asked for.
  void Commit(const AudioMixer& mixer);

 private:
  std::deque<std::string> plays_;
  bool keepPlays_ = true;
  float volume_ = 1;
  std::unique_ptr<AudioPlayback> playback_;
};

}  // namespace cavetap
