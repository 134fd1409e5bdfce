// GameData: the game's content, read once when the program starts and shared by
// every load of the scene: the texts of all ten languages, the tuning and the
// settings of the outside services.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "lang/text_tables.h"
#include "scene/service_settings.h"
#include "scene/tuning.h"

namespace cavetap {

struct GameData {
  TextTables texts;
  Tuning tuning;
  ServiceSettings services;

  // Reads data/lang/, data/tuning.jsonc and data/services.json under `folder`.
  static std::optional<GameData> Load(const std::filesystem::path& folder, std::string& error);
  // $CAVETAP_DATA_DIR, else the data folder of the source tree the game was built from.
  static std::filesystem::path DefaultFolder();
};

}  // namespace cavetap
