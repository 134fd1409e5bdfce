// Reading the sound recipes of data/sound/: effects.jsonc (one recipe per
// effect clip) and music.jsonc (the voices of the tunes and each tune). A bad
// entry is an error that names the clip and the field.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "audio/effect.h"
#include "audio/song.h"

namespace cavetap::audio {

struct SoundRecipes {
  std::map<std::string, EffectRecipe> effects;
  std::map<std::string, Song> songs;
};

std::optional<std::map<std::string, EffectRecipe>> ParseEffects(const std::string& text, std::string& error);
std::optional<std::map<std::string, Song>> ParseSongs(const std::string& text, std::string& error);
// Reads both files of `folder` (the data/sound folder).
std::optional<SoundRecipes> LoadSoundRecipes(const std::string& folder, std::string& error);

}  // namespace cavetap::audio
