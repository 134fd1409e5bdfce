// The game's sounds: every clip synthesised from the recipes in data/sound/,
// by name, and written out as WAV files for review.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "audio/clip.h"
#include "audio/recipes.h"

namespace cavetap::audio {

using SoundLibrary = std::map<std::string, Clip>;

SoundLibrary Synthesise(const SoundRecipes& recipes);
// Reads the recipes of `soundFolder` (the game data's sound/ folder) and makes every clip.
std::optional<SoundLibrary> SynthesiseSounds(const std::filesystem::path& soundFolder, std::string& error);

}  // namespace cavetap::audio

namespace cavetap {

// Writes every sound of the game as `dir`/NAME.wav; false with `error` set when
// the recipes cannot be read or a file cannot be written.
bool WriteSoundAssets(const std::filesystem::path& dataFolder, const std::filesystem::path& dir, std::string& error);

}  // namespace cavetap
