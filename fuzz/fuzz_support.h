// What the fuzz targets share: the game's data, read once, and the bounds of
// what one input may ask of the game, so that no input times the fuzzer out.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console_driver.h"
#include "scene/game_data.h"

namespace cavetap::fuzz {

// A hundred seconds of play per input: enough for every timed sequence to
// show its first steps, while a "wait 2592000" is refused at once.
inline constexpr std::uint64_t kMostFrames = 6000;

// The options of a fuzzed game: a fixed clock, the bounded play. The scene's
// wiring is the same in every game made from one data: Data() checks it once.
inline ConsoleOptions Options() {
  ConsoleOptions options;
  options.clock = ParseLocalIso("2026-03-01T12:00:00");
  options.mostFrames = kMostFrames;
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
