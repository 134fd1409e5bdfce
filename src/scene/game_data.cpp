#include "scene/game_data.h"

#include <cstdlib>

namespace cavetap {

std::optional<GameData> GameData::Load(const std::filesystem::path& folder, std::string& error) {
  auto tuning = Tuning::Load(folder / "tuning.jsonc", error);
  if (!tuning) return std::nullopt;
  auto services = ServiceSettings::Load(folder / "services.json", error);
  if (!services) return std::nullopt;
  return GameData{TextTables::Load(folder / "lang"), std::move(*tuning), std::move(*services)};
}

std::filesystem::path GameData::DefaultFolder() {
  if (const char* folder = std::getenv("CAVETAP_DATA_DIR"); folder != nullptr && *folder != '\0') return folder;
  return CAVETAP_DATA_DIR;
}

}  // namespace cavetap
