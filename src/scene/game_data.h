// GameData: the game's content, read once when the program starts and shared by
// every load of the scene: the texts of all ten languages, the tuning and the
// settings of the outside services.
#pragma once

#include <cstdint>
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
  // A digest of every byte read from the files, telling this data from any
  // other that was read (a mark that the layout was checked against the game
  // names it); 0 for data that was not read from files.
  std::uint64_t digest = 0;

  // Reads data/lang/, data/tuning.jsonc and data/services.json under `folder`.
  static std::optional<GameData> Load(const std::filesystem::path& folder, std::string& error);
  // The folder the game reads, the first of FindFolder's places for this program.
  static std::filesystem::path DefaultFolder();

  // Where a data folder may be, in the order they are tried.
  struct Places {
    std::string environment;       // $CAVETAP_DATA_DIR ("" when unset)
    std::filesystem::path program;  // the running program's file ("" when unknown)
    std::filesystem::path built;    // the folder the build names
  };
  // 1. $CAVETAP_DATA_DIR when set and not empty, as it is;
  // 2. data/ beside the program (a copy of the game kept in one folder);
  // 3. share/games/cavetap/ beside the program's folder (installed as /usr/games/cavetap, or unpacked anywhere);
  // 4. the built folder: the source tree's data/, or /usr/share/games/cavetap in the package.
  // A folder beside the program counts only when it holds tuning.jsonc.
  static std::filesystem::path FindFolder(const Places& places);
};

}  // namespace cavetap
