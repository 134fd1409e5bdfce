// Helpers of the picture tests: a fresh temporary folder, and a recipe folder
// made from the game's palettes plus whatever entries a test writes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scene/game_data.h"

namespace cavetap::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cavetap-art-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A data folder whose art/ holds the game's palettes and the given files (name, text).
inline void WriteArtData(const std::filesystem::path& data, std::initializer_list<std::pair<std::string, std::string>> files) {
  std::filesystem::create_directories(data / "art");
  std::filesystem::copy_file(GameData::DefaultFolder() / "art" / "palettes.jsonc", data / "art" / "palettes.jsonc",
                             std::filesystem::copy_options::overwrite_existing);
  for (const auto& [name, text] : files) std::ofstream(data / "art" / name) << text;
}

}  // namespace cavetap::testing
