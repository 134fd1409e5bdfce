#include "engine/audio_source.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace cavetap {

void AudioSource::Play() {
  engine().audio().Record(soundName_.empty() ? object().name() : soundName_);
  // A one-shot sound is heard to its end; only a looping one stays "playing",
  // and playing it again starts it over.
  if (loop) Stop();
  playing_ = loop;
  const AudioPlayback::Voice voice = engine().audio().Start(clip, bus, loop);
  if (loop) voice_ = voice;
}

void AudioSource::Stop() {
  playing_ = false;
  engine().audio().Stop(std::exchange(voice_, 0));
}

}  // namespace cavetap
