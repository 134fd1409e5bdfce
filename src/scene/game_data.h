// GameData: the game's content, read once when the program starts and shared by
// every load of the scene: the texts of all ten languages and the tuning.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "lang/text_tables.h"
#include "scene/tuning.h"

namespace cavetap {

struct GameData {
  TextTables texts;
  Tuning tuning;

  // Reads data/lang/ and data/tuning.jsonc under `folder`.
  static std::optional<GameData> Load(const std::filesystem::path& folder, std::string& error);
  // $CAVETAP_DATA_DIR, else the data folder of the source tree the game was built from.
  static std::filesystem::path DefaultFolder();
};

}  // namespace cavetap
