/*
 * Checks how TextTables loads one JSON file per language, falls back to English and reports what
 * is wrong. Most tests write a small folder of their own, load it, then compare both the texts on
 * show and the lines of Problems. Those lines come in a fixed order, with a file's own fault ahead
 * of the names it lacks, and the comparisons rely on it. The last test loads the shipped folder
 * instead and accepts languages that have no file yet.
 */
#include "lang/text_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lang/game_texts.h"
#include "scene/game_data.h"

namespace cavetap {
namespace {

using Lines = std::vector<std::string>;

// A data/lang folder of its own, filled by the test, one file per language code.
class TextTablesTest : public ::testing::Test {
 protected:
  // The process id and test name keep tests that run at the same time out of each other's folders.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("cavetap-texts-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());

  void SetUp() override { Empty(); }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void Empty() const {
    // Also clears what an earlier run may have left; removing a folder that does not exist is no
    // error.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void Write(std::string_view code, std::string_view content) const {
    // The temporary stream closes at the end of the statement, so the content is on disk before a
    // test calls Load. Binary mode keeps the bytes as given.
    std::ofstream(folder / (std::string(code) + ".json"), std::ios::binary) << content;
  }
  // Every language but English holds `content`.
  void WriteOthers(std::string_view content) const {
    for (int language = 1; language < kLanguageCount; ++language) Write(kLanguageCodes[language], content);
  }
  std::string File(std::string_view code) const { return (folder / (std::string(code) + ".json")).string(); }
};

TEST_F(TextTablesTest, AnEntryMissingOrEmptyShowsEnglishAndIsListed) {
  Write("en", R"({"persec": " / sec", "cave": "Cave", "mon1": "Moss Sprout"})");
  WriteOthers(R"({"persec": "x", "cave": "x", "mon1": "x"})");
  // Must follow WriteOthers, which has just written this file too; the later write replaces it
  // whole, so ko has no mon1 at all.
  Write("ko", R"({"persec": " / 초", "cave": "동굴"})");
  Write("ja", R"({"persec": "", "cave": "洞窟", "mon1": "苔"})");
  const TextTables tables = TextTables::Load(folder);

  EXPECT_EQ(tables["persec"][1], " / 초");
  EXPECT_EQ(tables["mon1"][1], "Moss Sprout");
  EXPECT_EQ(tables["persec"][2], " / sec");
  EXPECT_EQ(tables["mon1"][2], "苔");
  EXPECT_EQ(tables["cave"][9], "x");
  // A missing entry and an empty one both show English but are reported in different words, in
  // language order: ko is 1, ja is 2.
  EXPECT_EQ(tables.Problems({"persec", "cave", "mon1"}), (Lines{"ko: mon1 is missing", "ja: persec is empty"}));
  EXPECT_EQ(tables.Problems({"cave"}), Lines{}) << "only the names asked about are checked";
}

TEST_F(TextTablesTest, AnUnreadableFileIsListedAndItsLanguageShowsEnglish) {
  struct Case {
    const char* content;  // nullptr: no file at all
    const char* problem;
  };
  const Case cases[] = {
      {nullptr, "cannot be read"},
      {R"({"persec": "x", )", "is not a JSON object of texts"},
      {R"(["persec", "x"])", "is not a JSON object of texts"},
      {"", "is not a JSON object of texts"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty folder, so no file of the case before can hide a fault.
    Empty();
    Write("en", R"({"persec": " / sec"})");
    WriteOthers(R"({"persec": "x"})");
    // WriteOthers has already created the French file, so the case without one has to delete it.
    if (c.content == nullptr) std::filesystem::remove(File("fr"));
    else Write("fr", c.content);
    const TextTables tables = TextTables::Load(folder);
    EXPECT_EQ(tables["persec"][3], " / sec") << c.problem;
    // The language after the broken one keeps its own text, so the damage stays within one file.
    EXPECT_EQ(tables["persec"][4], "x") << c.problem;
    // A file that cannot be used gives two kinds of line: one for the file, then one for each name
    // asked about.
    EXPECT_EQ(tables.Problems({"persec"}), (Lines{File("fr") + " " + c.problem, "fr: persec is missing"}))
        << c.problem;
  }
}

TEST_F(TextTablesTest, AValueThatIsNoTextIsListedAndTheRestOfItsFileIsKept) {
  Write("en", R"({"persec": " / sec", "cave": "Cave"})");
  WriteOthers(R"({"persec": "x", "cave": "x"})");
  // The number 5 counts as no entry: German shows the English persec and lists it as missing,
  // while cave beside it still loads.
  Write("de", R"({"persec": 5, "cave": "Höhle"})");
  const TextTables tables = TextTables::Load(folder);
  EXPECT_EQ(tables["persec"][5], " / sec");
  EXPECT_EQ(tables["cave"][5], "Höhle");
  EXPECT_EQ(tables.Problems({"persec", "cave"}),
            (Lines{File("de") + " holds a value that is not a text (persec)", "de: persec is missing"}));
}

TEST_F(TextTablesTest, EnglishNamesEveryTable) {
  Write("en", R"({"persec": " / sec", "cave": ""})");
  WriteOthers(R"({"persec": "x", "cave": "x", "mon188": "x"})");
  const TextTables tables = TextTables::Load(folder);
  EXPECT_FALSE(tables.Has("mon188")) << "a name English lacks is no table, whatever the others hold";
  // Looking up an unknown name yields an empty text, not a failure.
  EXPECT_EQ(tables["mon188"][1], "");
  // An empty English entry still makes a table, so another language's own text is shown.
  EXPECT_EQ(tables["cave"][1], "x");
  EXPECT_EQ(tables.Problems({"persec", "cave", "mon188"}), (Lines{"en: cave is empty", "en: mon188 is missing"}))
      << "a name English lacks is listed once, not once per language";

  std::filesystem::remove(File("en"));
  const TextTables noEnglish = TextTables::Load(folder);
  EXPECT_EQ(noEnglish.Problems({"persec"}), (Lines{File("en") + " cannot be read", "en: persec is missing"}));
}

TEST(TextTables, ShippedEnglishIsCompleteAndEveryOtherLanguageFallsBackUntilTranslated) {
  const auto folder = GameData::DefaultFolder() / "lang";
  const TextTables tables = TextTables::Load(folder);
  const std::vector<std::string> needed = GameTexts::NeededTextNames();
  for (const std::string& name : needed) {
    EXPECT_TRUE(tables.Has(name) && !tables[name][0].empty()) << name << " is missing or empty in en.json";
  }

  // A language whose file is not written yet shows English and lists its file and
  // every needed name; nothing is ever listed about English.
  const Lines problems = tables.Problems(needed);
  std::size_t untranslated = 0;
  for (int language = 1; language < kLanguageCount; ++language) {
    const std::string code(kLanguageCodes[language]);
    // Languages with a file are skipped, since a translation may be partly or fully done and both
    // are allowed here.
    if (std::filesystem::exists(folder / (code + ".json"))) continue;
    ++untranslated;
    const auto mentions = std::count_if(problems.begin(), problems.end(), [&](const std::string& line) {
      return line.starts_with(code + ": ") && line.ends_with(" is missing");
    });
    // The count is signed and size() is not, hence the cast.
    EXPECT_EQ(mentions, static_cast<std::ptrdiff_t>(needed.size())) << code;
    EXPECT_EQ(tables["mon188"][language], tables["mon188"][0]) << code;
  }
  // Each absent file adds one line for itself and one per needed name: two absent files and 300
  // names give at least 602. Unfinished translations may add more, so this is a lower bound.
  EXPECT_GE(problems.size(), untranslated * (needed.size() + 1));
  for (const std::string& line : problems) {
    // English can turn up in two ways, by its code at the start of a line or by its file's path,
    // so both are looked for.
    EXPECT_FALSE(line.starts_with("en: ") || line.find("en.json") != std::string::npos) << line;
  }
}

}  // namespace
}  // namespace cavetap
