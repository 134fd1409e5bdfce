// TuneMaking: the game's tunes, made while the game already plays (a tenth of
// a second or so each), one after the other so that only one is ever half
// made. On the desktop on a thread of their own; in a browser, which has one
// thread, a small slice at each frame.
#pragma once

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/song.h"
#include "audio/sound_library.h"

namespace cavetap {

class TuneMaking {
 public:
  explicit TuneMaking(std::map<std::string, audio::Song> songs);
  TuneMaking(const TuneMaking&) = delete;
  TuneMaking& operator=(const TuneMaking&) = delete;
  ~TuneMaking();  // gives up a tune still being made, at its next step

  // The tunes made since the last call (a frame's slice of work first, where
  // there are no threads); with `wait`, every one still to come.
  audio::SoundLibrary Collect(bool wait);

 private:
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  std::vector<std::future<audio::SoundLibrary>> threads_;                 // the desktop's
  std::vector<std::pair<std::string, audio::SongMaker>> slices_;           // the browser's
};

}  // namespace cavetap
