#include "desktop/tune_making.h"

#include <chrono>

namespace cavetap {

TuneMaking::TuneMaking(std::map<std::string, audio::Song> songs) {
  threads_.push_back(std::async(std::launch::async, [songs = std::move(songs), stop = stop_] {
    audio::SoundLibrary tunes;
    for (const auto& [name, song] : songs) {
      // A step at a time, so that a game that closes meanwhile does not wait for the rest.
      audio::SongMaker maker(song);
      while (!maker.Step()) {
        if (stop->load()) return tunes;
      }
      tunes.emplace(name, maker.Take());
    }
    return tunes;
  }));
}

TuneMaking::~TuneMaking() {
  stop_->store(true);  // a tune still being made is given up
  for (auto& tune : threads_) {
    if (tune.valid()) tune.wait();
  }
}

audio::SoundLibrary TuneMaking::Collect(bool wait) {
  audio::SoundLibrary made;
  for (auto& tune : threads_) {
    if (!tune.valid()) continue;
    if (!wait && tune.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
    made.merge(tune.get());
  }
  return made;
}

}  // namespace cavetap
