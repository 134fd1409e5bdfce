#include "desktop/tune_making.h"

#include <chrono>

namespace cavetap {

TuneMaking::TuneMaking(std::map<std::string, audio::Song> songs) {
  threads_.push_back(std::async(std::launch::async, [songs = std::move(songs)] {
    audio::SoundLibrary tunes;
    for (const auto& [name, song] : songs) tunes.emplace(name, audio::RenderSong(song));
    return tunes;
  }));
}

TuneMaking::~TuneMaking() {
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
