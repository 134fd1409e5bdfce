// What the fuzz targets share: the game's data, read once, the bounds of what
// one input may ask of the game, so that no input times the fuzzer out, and
// the console target's watch on the saved state.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "console/console_driver.h"
#include "console/console_view.h"
#include "scene/game_data.h"

namespace cavetap::fuzz {

// A hundred seconds of play per input: enough for every timed sequence to
// show its first steps, while a "wait 2592000" is refused at once.
inline constexpr std::uint64_t kMostFrames = 6000;

// The options of a fuzzed game: a fixed clock, the bounded play. The scene's
// wiring is the same in every game made from one data: Data() checks it once.
// Each game's view draws from the pictures and texts the games before made.
inline ConsoleOptions Options() {
  static const auto kept = std::make_shared<KeptViews>();
  ConsoleOptions options;
  options.keptViews = kept;
  options.clock = ParseLocalIso("2026-03-01T12:00:00");
  options.mostFrames = kMostFrames;
  options.checkWiring = false;
  return options;
}

// What `dump` printed before the line now played, to tell whether the line
// changed the saved state. `dump` prints the store and nothing else, so it is
// printed again only once the store's contents moved (its count of writes):
// a line that wrote nothing left it as it was, and one that wrote is judged
// on the whole text, as `dump` would judge it.
class DumpWatch {
 public:
  explicit DumpWatch(ConsoleDriver& game) : game_(game) {}

  // Before each line.
  void NoteBefore() {
    if (dumped_ && writes() == dumpedAt_) return;
    before_ = Dump();
    dumpedAt_ = writes();
    dumped_ = true;
  }
  // After it: whether `dump` now prints something else than before it.
  bool ChangedSinceBefore() { return writes() != dumpedAt_ && Dump() != before_; }

  std::string Dump() {
    std::ostringstream out;
    game_.Execute("dump", out);
    return out.str();
  }

 private:
  std::uint64_t writes() { return game_.engine().store().writes(); }

  ConsoleDriver& game_;
  std::string before_;
  std::uint64_t dumpedAt_ = 0;
  bool dumped_ = false;
};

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
