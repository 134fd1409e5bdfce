/*
 * Keeps a record of plays that works with or without a playback, and passes voices on to the
 * playback when there is one. A changed volume reaches the playback only at Commit.
 */
#include "engine/audio_out.h"

#include <algorithm>

#include "engine/audio_mixer.h"

namespace cavetap {

void AudioOut::Record(std::string soundName) {
  if (!keepPlays_) return;
  if (plays_.size() == kKeptPlays) plays_.pop_front();
  plays_.push_back(std::move(soundName));
}

std::vector<std::string> AudioOut::TakePlays() {
  std::vector<std::string> plays(std::make_move_iterator(plays_.begin()), std::make_move_iterator(plays_.end()));
  plays_.clear();
  plays_.shrink_to_fit();
  return plays;
}

void AudioOut::KeepPlays(bool keep) {
  keepPlays_ = keep;
  // Plays not yet taken are dropped as well.
  if (!keep) plays_ = {};
}

AudioPlayback::Voice AudioOut::Start(const std::string& clip, AudioPlayback::Bus bus, bool loop) {
  return playback_ ? playback_->Play(clip, bus, loop) : 0;
}

void AudioOut::Stop(AudioPlayback::Voice voice) {
  if (playback_ && voice != 0) playback_->Stop(voice);
}

void AudioOut::StopAll() {
  if (playback_) playback_->StopAll();
}

void AudioOut::Commit(const AudioMixer& mixer) {
  if (!playback_) return;
  const double listener = std::clamp(static_cast<double>(volume_), 0.0, 1.0);
  // Set before the commit, which is what makes gains count: music at -20 dB with a listener volume
  // of 0.5 goes out at 0.05.
  playback_->SetGains(mixer.Gain("musicvolume") * listener, mixer.Gain("fxvolume") * listener);
  playback_->Commit();
}

}  // namespace cavetap
