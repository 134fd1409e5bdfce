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
#include "lang/plural_rules.h"
#include "test_support.h"

namespace cavetap {
namespace {

using BinaryRun = testing::ProgramRun;

// Runs the game's binary with `environment` (assignments for `env`) and `arguments`.
BinaryRun RunBinary(const std::string& environment, const std::string& arguments) {
  // `env` changes the variables for this one run and leaves the test process alone. It also takes
  // "-u NAME", which removes a variable.
  return testing::RunCommand("env " + environment + " " + CAVETAP_BINARY + " " + arguments);
}

TEST(CheckTexts, TheShippedTextsAreCompleteInEveryLanguage) {
  // A data folder set in the caller's environment would be checked in place of the shipped one, so
  // the variable is removed first.
  const auto run = RunBinary("-u CAVETAP_DATA_DIR", "check-texts");
  EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
  EXPECT_EQ(run.output, "All texts are there in every language.\n");
}

class CheckTextsOnOwnData : public ::testing::Test {
 protected:
  // The process id keeps test processes that run side by side out of each other's folders.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("cavetap-check-texts-" + std::to_string(::getpid()));
  const std::filesystem::path shipped = CAVETAP_DATA_DIR;

  // Every language a copy of the English texts, each count word in the forms
  // the language needs.
  void SetUp() override {
    // A run that was broken off may have left a folder under the same process id.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "lang");
    std::filesystem::copy_file(shipped / "tuning.jsonc", folder / "tuning.jsonc");
    const nlohmann::json english = nlohmann::json::parse(std::ifstream(shipped / "lang" / "en.json"));
    for (int language = 0; language < kLanguageCount; ++language) {
      nlohmann::json texts = english;
      for (auto& [name, value] : texts.items()) {
        // A plain string is a text with no count in it and is copied as it is; only objects hold
        // plural forms.
        if (!value.is_object()) continue;
        nlohmann::json forms = nlohmann::json::object();
        for (PluralCategory category : PluralCategoriesOf(language)) {
          // Every form the language needs gets the English "other" text, so a language that needs
          // one, few and many gets three equal copies. The markup then matches, and the data
          // passes until a test spoils it.
          forms[std::string(kPluralCategoryNames[static_cast<int>(category)])] = value["other"];
        }
        value = forms;
      }
      Write(kLanguageCodes[language], texts);
    }
  }
  void Write(std::string_view code, const nlohmann::json& texts) const {
    // The stream is a temporary, so the file is flushed and closed when the statement ends and is
    // complete before the program reads it.
    std::ofstream(folder / "lang" / (std::string(code) + ".json")) << texts.dump();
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
  nlohmann::json korean = nlohmann::json::parse(std::ifstream(folder / "lang" / "ko.json"));
  // A key that is gone and a key with an empty text are reported in different words.
  korean.erase("persec");
  korean["mon12"] = "";
  Write("ko", korean);

  const auto run = CheckTexts();
  EXPECT_EQ(run.status, 1);
  // The whole output is compared, so a complaint about any other language would fail the test too.
  // The lines do not follow the written file, where the keys are sorted and mon12 comes before
  // persec.
  EXPECT_EQ(run.output, "ko: persec is missing\nko: mon12 is empty\n");
}

TEST_F(CheckTextsOnOwnData, ListsMarkupThatDiffersFromTheEnglish) {
  nlohmann::json german = nlohmann::json::parse(std::ifstream(folder / "lang" / "de.json"));
  german["savewn"] = "Dein Cloud-Spielstand wird überschrieben.";                  // tags dropped
  german["explain1"] = "<b>Gebäude</b> und <color=#FFDC00>Höhlen</b>\n\n\n\n";  // a tag swapped
  Write("de", german);

  const auto run = CheckTexts();
  EXPECT_EQ(run.status, 1);
  // Only the tags are compared, in the order they stand in the text, so translated words between
  // them do not matter. A text with no tags at all is reported as "none".
  EXPECT_EQ(run.output,
            "de: savewn has the markup none where English has <color=#FF5A3C></color>\n"
            "de: explain1 has the markup <b></b><color=#FFDC00></b> where English has "
            "<b></b><b></b><color=#FFDC00></color>\n");
}

TEST_F(CheckTextsOnOwnData, ListsCountWordsShortOfTheFormsTheirLanguageNeeds) {
  const auto read = [&](std::string_view code) {
    return nlohmann::json::parse(std::ifstream(folder / "lang" / (std::string(code) + ".json")));
  };
  nlohmann::json russian = read("ru"), english = read("en"), korean = read("ko"), french = read("fr");
  russian["timess"] = {{"one", " раз"}, {"few", " раза"}, {"other", " раза"}};  // "other" is allowed, unused
  // With only "one" given, two forms are lacking and the message names both; "timess" above lacks
  // just "many", because its "other" does not stand in for it.
  russian["btclick"] = {{"one", "раз"}};
  english["btclick"]["few"] = "times";
  korean["timess"] = " 회";
  // Each form is compared by itself, so the report names "one" and passes over "other", which has
  // no tags.
  french["timess"] = {{"one", " <b>fois</b>"}, {"other", " fois"}};
  Write("ru", russian);
  Write("en", english);
  Write("ko", korean);
  Write("fr", french);

  const auto run = CheckTexts();
  EXPECT_EQ(run.status, 1);
  // The lines are grouped by language, in an order that is not the order of the writes above.
  EXPECT_EQ(run.output,
            "en: btclick has the form few that en never uses\n"
            "ko: timess has one text where English has plural forms\n"
            "fr: timess (one) has the markup <b></b> where English has none\n"
            "ru: timess lacks the form many\n"
            "ru: btclick lacks the forms few, many\n");
}

TEST(CheckTexts, TakesNoArguments) {
  const auto run = RunBinary("", "check-texts now");
  // Status 2 means a wrong command line and is kept apart from 1, which means that the texts have
  // problems.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("usage: cavetap"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace cavetap
