// Shared by the benchmarks: the game's data, read once.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "scene/game_data.h"

namespace cavetap::bench {

inline const GameData& Data() {
  static const GameData data = [] {
    std::string error;
    auto loaded = GameData::Load(GameData::DefaultFolder(), error);
    if (!loaded) {
      std::fprintf(stderr, "the game's data cannot be read: %s\n", error.c_str());
      std::abort();
    }
    return std::move(*loaded);
  }();
  return data;
}

}  // namespace cavetap::bench
