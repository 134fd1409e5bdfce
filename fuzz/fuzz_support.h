// What the fuzz targets share: the game's data, read once, and the bounds of
// what one input may ask of the game, so that no input times the fuzzer out.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console_driver.h"
#include "engine/constants.h"
#include "scene/game_data.h"

namespace cavetap::fuzz {

// A hundred seconds of play per input: enough for every timed sequence to
// show its first steps, while a "wait 2592000" is refused at once.
inline constexpr std::uint64_t kMostFrames = 6000;
// A `wait` plays its time in frames as long as a stalled window's longest
// (a quarter of a second), fifteen times fewer than at 60 a second: the price
// tags' refresh, the cooldowns, the videos' and the cloud's timers, the
// backups and the intro all count seconds, so they run at the same play time
// as in frames of 1/60 s and a minute's cooldown is still waited out; what a
// wait skips is only the frames in between (a motion's middle steps), which
// `frames N`, taps and swipes still play one by one.
inline constexpr std::uint32_t kFramesPerWaitStep =
    static_cast<std::uint32_t>(kMostFrameSeconds / kDefaultFrameSeconds + 0.5);

// The options of a fuzzed game: a fixed clock, the bounded play. The scene's
// wiring is the same in every game made from one data: Data() checks it once.
inline ConsoleOptions Options() {
  ConsoleOptions options;
  options.clock = ParseLocalIso("2026-03-01T12:00:00");
  options.mostFrames = kMostFrames;
  options.framesPerWaitStep = kFramesPerWaitStep;
  options.checkWiring = false;
  return options;
}

inline const GameData& Data() {
  static const GameData data = [] {
    std::string error;
    auto loaded = GameData::Load(GameData::DefaultFolder(), error);
    if (!loaded) std::abort();
    {
      ConsoleOptions checked = Options();
      checked.checkWiring = true;
      const ConsoleDriver first(checked, *loaded);  // a scene that leaves something unset throws here
    }
    return std::move(*loaded);
  }();
  return data;
}

}  // namespace cavetap::fuzz
