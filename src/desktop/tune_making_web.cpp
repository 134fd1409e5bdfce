// Tunes made where there are no threads: a few milliseconds of work at each
// frame, one tune after another, so that no frame misses its time.
#include <chrono>

#include "desktop/tune_making.h"

namespace cavetap {
namespace {

constexpr auto kSliceOfFrame = std::chrono::milliseconds(3);

}  // namespace

TuneMaking::TuneMaking(std::map<std::string, audio::Song> songs) {
  for (auto& [name, song] : songs) slices_.emplace_back(name, audio::SongMaker(song));
}

TuneMaking::~TuneMaking() = default;

audio::SoundLibrary TuneMaking::Collect(bool wait) {
  audio::SoundLibrary made;
  const auto until = std::chrono::steady_clock::now() + kSliceOfFrame;
  while (!slices_.empty() && (wait || std::chrono::steady_clock::now() < until)) {
    auto& [name, maker] = slices_.front();
    if (maker.Step()) {
      made.emplace(name, maker.Take());
      slices_.erase(slices_.begin());
    }
  }
  return made;
}

}  // namespace cavetap
