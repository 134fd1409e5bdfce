// Every data file is checked before a game starts, through the program: a file
// that is wrong, or far larger than any data file of the game, stops the start
// with the file and the reason, and the saved game is left as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "desktop/stored_keys.h"
#include "engine/text_file.h"
#include "scene/game_data.h"
#include "test_support.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;

TEST(DataCheck, AWrongOrOversizedDataFileStopsTheStartAndLeavesTheSavedGame) {
  const fs::path folder = fs::temp_directory_path() / ("cavetap_data_check_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const fs::path data = folder / "data", store = folder / "store.db";
  fs::create_directories(folder);
  fs::copy(GameData::DefaultFolder(), data, fs::copy_options::recursive);
  const std::string console = "CAVETAP_DATA_DIR='" + data.string() + "' '" + std::string(CAVETAP_BINARY) +
                              "' console --clock 2026-12-24T10:00:00 --store '" + store.string() + "'";
  ASSERT_EQ(testing::RunCommand("printf 'set Gold 100\\nframes 1\\n' | " + console).status, 0);
  const auto keys = [&] { return testing::StoredKeys(store); };
  const auto before = keys();
  ASSERT_FALSE(before.empty());

  // A file grown past the bound with blanks: still valid, so only its size refuses it.
  const auto grown = [](const std::string& text) { return text + std::string(kMostDataFileBytes, ' ') + "\n"; };
  const auto negative = [](const std::string& text) {
    nlohmann::json tuning = nlohmann::json::parse(text, nullptr, true, true);
    tuning["buildings"][4][1] = -500;
    return tuning.dump();
  };
  const struct {
    const char* file;
    std::function<std::string(const std::string&)> spoil;
    std::string said;
  } cases[] = {
      {"tuning.jsonc", negative, "buildings[4] startCost must not be below 0, not -500"},
      {"tuning.jsonc", grown, "tuning.jsonc is larger than 16 MB, far more than a data file of the game"},
      {"services.json", grown, "services.json is larger than 16 MB"},
      {"layout.jsonc", grown, "layout.jsonc is larger than 16 MB"},
      {"lang/en.json", grown, "en.json is larger than 16 MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.said);
    const fs::path file = data / c.file;
    const std::string text = *ReadTextFile(file);
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << c.spoil(text); }
    const auto run = testing::RunCommand("printf 'get Gold\\n' | " + console);
    EXPECT_EQ(run.status, 1) << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output.substr(0, 2000);
    EXPECT_EQ(run.output.find("100\n"), std::string::npos) << "no command ran";
    EXPECT_EQ(keys(), before) << "the Time stamp and every other key as the last game left them";
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }
  }
  const auto good = testing::RunCommand("printf 'get Gold\\n' | " + console);
  EXPECT_EQ(good.status, 0) << good.output;
  fs::remove_all(folder);
}

}  // namespace
}  // namespace cavetap
