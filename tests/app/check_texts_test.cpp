// `cavetap check-texts`, run as the program itself.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "lang/languages.h"
#include "test_support.h"

namespace cavetap {
namespace {

using BinaryRun = testing::ProgramRun;

// Runs the game's binary with `environment` (assignments for `env`) and `arguments`.
BinaryRun RunBinary(const std::string& environment, const std::string& arguments) {
  return testing::RunCommand("env " + environment + " " + CAVETAP_BINARY + " " + arguments);
}

TEST(CheckTexts, TheShippedTextsAreCompleteInEveryLanguage) {
  const auto run = RunBinary("-u CAVETAP_DATA_DIR", "check-texts");
  EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
  EXPECT_EQ(run.output, "All texts are there in every language.\n");
}

class CheckTextsOnOwnData : public ::testing::Test {
 protected:
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("cavetap-check-texts-" + std::to_string(::getpid()));
  const std::filesystem::path shipped = CAVETAP_DATA_DIR;

  // Every language a copy of the English texts.
  void SetUp() override {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "lang");
    std::filesystem::copy_file(shipped / "tuning.jsonc", folder / "tuning.jsonc");
    for (std::string_view code : kLanguageCodes) {
      std::filesystem::copy_file(shipped / "lang" / "en.json", folder / "lang" / (std::string(code) + ".json"));
    }
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  BinaryRun CheckTexts() { return RunBinary("CAVETAP_DATA_DIR=" + folder.string(), "check-texts"); }
};

TEST_F(CheckTextsOnOwnData, PassesWhenEveryLanguageHasEveryText) {
  const auto run = CheckTexts();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "All texts are there in every language.\n");
}

TEST_F(CheckTextsOnOwnData, ListsExactlyWhatOneLanguageLacks) {
  const auto file = folder / "lang" / "ko.json";
  nlohmann::json korean = nlohmann::json::parse(std::ifstream(file));
  korean.erase("persec");
  korean["mon12"] = "";
  std::ofstream(file) << korean.dump();

  const auto run = CheckTexts();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "ko: persec is missing\nko: mon12 is empty\n");
}

TEST_F(CheckTextsOnOwnData, ListsMarkupThatDiffersFromTheEnglish) {
  const auto file = folder / "lang" / "de.json";
  nlohmann::json german = nlohmann::json::parse(std::ifstream(file));
  german["savewn"] = "Dein Cloud-Spielstand wird überschrieben.";                  // tags dropped
  german["explain1"] = "<b>Gebäude</b> und <color=#FFDC00>Höhlen</b>\n\n\n\n";  // a tag swapped
  std::ofstream(file) << german.dump();

  const auto run = CheckTexts();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output,
            "de: savewn has the markup none where English has <color=#FF5A3C></color>\n"
            "de: explain1 has the markup <b></b><color=#FFDC00></b> where English has "
            "<b></b><b></b><color=#FFDC00></color>\n");
}

TEST(CheckTexts, TakesNoArguments) {
  const auto run = RunBinary("", "check-texts now");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("usage: cavetap"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace cavetap
