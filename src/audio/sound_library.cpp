/*
 * Renders the recipes into one map of clips by name and writes each clip out as a WAV file, with
 * nothing rendered or written unless the recipes load whole.
 */
#include "audio/sound_library.h"

#include <fstream>

#include "audio/wav.h"

namespace cavetap::audio {

SoundLibrary Synthesise(const SoundRecipes& recipes) {
  SoundLibrary library;
  for (const auto& [name, recipe] : recipes.effects) library.emplace(name, RenderEffect(recipe));
  for (const auto& [name, song] : recipes.songs) library.emplace(name, RenderSong(song));
  return library;
}

std::optional<SoundLibrary> SynthesiseSounds(const std::filesystem::path& soundFolder, std::string& error) {
  const auto recipes = LoadSoundRecipes(soundFolder.string(), error);
  if (!recipes) return std::nullopt;
  return Synthesise(*recipes);
}

}  // namespace cavetap::audio

namespace cavetap {

bool WriteSoundAssets(const std::filesystem::path& dataFolder, const std::filesystem::path& dir, std::string& error) {
  const auto library = audio::SynthesiseSounds(dataFolder / "sound", error);
  if (!library) return false;
  std::error_code made;
  // A folder that cannot be made is noticed below: the files in it fail to open, and the check
  // after flush reports the first of them. Files already written stay in place when a later one
  // fails.
  std::filesystem::create_directories(dir, made);
  for (const auto& [name, clip] : *library) {
    const auto path = dir / (name + ".wav");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = audio::EncodeWav(clip);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) {
      error = path.string() + " cannot be written";
      return false;
    }
  }
  return true;
}

}  // namespace cavetap
