#include "engine/audio_source.h"

#include "engine/engine.h"
#include "engine/game_object.h"

namespace cavetap {

void AudioSource::Play() {
  // A one-shot sound is heard to its end; only a looping one stays "playing".
  playing_ = loop;
  engine().audio().Record(soundName_.empty() ? object().name() : soundName_);
}

}  // namespace cavetap
