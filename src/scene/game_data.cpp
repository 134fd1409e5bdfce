/*
 * Finds the folder of the game's content and reads it into one GameData. Load() stops at the first
 * part with a problem and returns nothing, with the reason in `error`. A single digest runs
 * through all the reads and ends up in the result.
 */
#include "scene/game_data.h"

#include <cstdlib>

namespace cavetap {

std::optional<GameData> GameData::Load(const std::filesystem::path& folder, std::string& error) {
  Digest read;
  auto tuning = Tuning::Load(folder / "tuning.jsonc", error, &read);
  if (!tuning) return std::nullopt;
  auto services = ServiceSettings::Load(folder / "services.json", error, &read);
  if (!services) return std::nullopt;
  auto texts = TextTables::Load(folder / "lang", &read);
  if (const auto& problem = texts.englishProblem()) {
    error = *problem;
    return std::nullopt;
  }
  return GameData{std::move(texts), std::move(*tuning), std::move(*services), read.value()};
}

std::filesystem::path GameData::FindFolder(const Places& places) {
  if (!places.environment.empty()) return places.environment;
  if (!places.program.empty()) {
    const std::filesystem::path folder = places.program.parent_path();
    // A program in /opt/cavetap/bin has /opt/cavetap/bin/data tried first, then
    // /opt/cavetap/share/games/cavetap.
    for (const std::filesystem::path& beside : {folder / "data", folder.parent_path() / "share" / "games" / "cavetap"}) {
      // With the error code, a path that cannot be examined counts as absent instead of throwing.
      std::error_code ignored;
      if (std::filesystem::is_regular_file(beside / "tuning.jsonc", ignored)) return beside;
    }
  }
  return places.built;
}

std::filesystem::path GameData::DefaultFolder() {
  Places places;
  if (const char* folder = std::getenv("CAVETAP_DATA_DIR")) places.environment = folder;
  std::error_code unknown;
  places.program = std::filesystem::read_symlink("/proc/self/exe", unknown);
  if (unknown) places.program.clear();
  places.built = CAVETAP_DATA_DIR;
  return FindFolder(places);
}

}  // namespace cavetap
