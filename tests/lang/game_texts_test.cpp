/*
 * Checks how the game picks its language and fills its texts, from the first start with the
 * language panel to a saved choice. The games run on data whose Japanese and Indonesian entries
 * carry their own table's name, so an answer such as "ja persec" proves both the language and the
 * table. FirstlangsChecks links the tests: it is 1 until a language is chosen, 3 while the intro
 * is due and 2 once it has been seen. Choosing stores the index at once, but the texts follow only
 * with the reload a frame later.
 */
#include "lang/game_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "scene_parts.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

// Index 9 is also the last of the ten languages, so the tests that use it cover the upper end of
// the range.
constexpr int kJapanese = 2;
constexpr int kIndonesian = 9;

// The shipped data with a Japanese and an Indonesian entry in every table, so
// that the text on show tells which entry the language index picked.
const GameData& Translated() {
  // Built on first use and then shared by all the tests, hence const. It works on a copy, which
  // leaves the shipped data as it was.
  static const GameData data = [] {
    GameData translated = testing::Data();
    for (const std::string& name : GameTexts::NeededTextNames()) {
      translated.texts.Set(name, kJapanese, "ja " + name);
      translated.texts.Set(name, kIndonesian, "id " + name);
    }
    for (const std::string& name : GameTexts::NeededCountWordNames()) {
      // Only the last of the four forms is filled. It is the one read back later as ".other".
      translated.texts.SetForms(name, kJapanese, {"", "", "", "ja " + name});
      translated.texts.SetForms(name, kIndonesian, {"", "", "", "id " + name});
    }
    return translated;
  }();
  return data;
}

// Each test has its own game on the translated data, at noon UTC. SetUp reads the log once, so
// Warnings() reports only what is logged after the start.
class GameTextsTest : public ::testing::Test {
 protected:
  testing::TimeZone utc{"UTC"};
  ConsoleDriver game{testing::GameAt("2026-03-01T12:00:00"), Translated()};
  void SetUp() override { Script(game, "log"); }

  // The warnings logged since the last look.
  std::string Warnings() {
    // Reading the log also empties it, so each call returns only new lines. Other entries are
    // dropped, and no warnings at all give an empty string.
    std::istringstream log(Script(game, "log"));
    std::string warnings;
    for (std::string line; std::getline(log, line);) {
      if (line.starts_with("warning: ")) warnings += line + "\n";
    }
    return warnings;
  }
  float volume() { return game.engine().audio().volume(); }
  // Whether the language panel is still in the scene, shown or not.
  bool LanguagePanelExists() { return game.engine().scene().Find("LoadingLang") != nullptr; }
};

TEST_F(GameTextsTest, AFreshGameIsSilentInEnglishWithTheLanguagePanel) {
  EXPECT_EQ(Script(game, "get Unusystems\nget FirstlangsChecks"), "0\n1\n");
  EXPECT_EQ(Ask(game, "field LocalManage.persecFN"), " / sec");
  EXPECT_EQ(Ask(game, "field LocalManage.monF[0]"), "Moss Sprout");
  EXPECT_EQ(volume(), 0.0f);
  // The panel and the poster are both up while the choice is open. The five seconds that follow
  // show that neither the panel nor the silence ends by itself.
  EXPECT_EQ(Script(game, "shown LocalManage.loadingLang\nshown LocalManage.Mainposter"), "true\ntrue\n");
  Script(game, "wait 5");
  EXPECT_EQ(volume(), 0.0f) << "nothing is heard until a language is chosen";
  EXPECT_EQ(Ask(game, "shown LocalManage.loadingLang"), "true");
  EXPECT_EQ(Warnings(), "");
}

TEST_F(GameTextsTest, ChoosingALanguageStoresItAndReloadsIntoTheIntro) {
  Script(game, "call LocalManage.LanguageJp");
  // The choice is in the saved keys before any frame has run, so it does not depend on the reload.
  EXPECT_EQ(Script(game, "key unusystems\nkey firstlangscheck"), "int 2\nint 3\n");
  EXPECT_EQ(Ask(game, "field LocalManage.persecFN"), " / sec") << "the texts change with the reload only";

  Script(game, "frames 1");
  EXPECT_EQ(Ask(game, "field LocalManage.persecFN"), "ja persec");
  // The first and last entries are checked for names and descriptions alike. Indices start at 0
  // and table names at 1, so monF[187] comes from mon188.
  EXPECT_EQ(Ask(game, "field LocalManage.monF[0]"), "ja mon1");
  EXPECT_EQ(Ask(game, "field LocalManage.monF[187]"), "ja mon188");
  EXPECT_EQ(Ask(game, "field LocalManage.minfoF[0]"), "ja minfo1");
  EXPECT_EQ(Ask(game, "field LocalManage.minfoF[187]"), "ja minfo188");
  EXPECT_EQ(Ask(game, "shown LocalManage.Mainposter"), "true");
  EXPECT_EQ(volume(), 0.0f) << "still silent until the intro is on";
  // Straight into the intro, with the reload: the shell placed it and the language panel is gone.
  EXPECT_FALSE(LanguagePanelExists());
  EXPECT_EQ(Ask(game, "count Intro"), "1") << "FirstIntro asks the shell for the intro";
  // Sound returns 0.6 s into the intro, which is 36 frames of 1/60 s: after 35 it is still off,
  // and the next one turns it on.
  Script(game, "frames 35");
  EXPECT_EQ(volume(), 0.0f);
  Script(game, "frames 1");  // 0.6 s later
  EXPECT_EQ(volume(), 1.0f);
  EXPECT_EQ(Script(game, "get Unusystems\nget FirstlangsChecks"), "2\n3\n") << "only the intro's own end marks it seen";
}

TEST_F(GameTextsTest, EveryLanguageControlStoresItsIndex) {
  // Listed in the order of the language indices, since the loop expects each control to store its
  // own position.
  const char* controls[] = {"LanguageEn", "LanguageKr", "LanguageJp", "LanguageFr", "LanguageEs",
                            "LanguageDe", "LanguagePo", "LanguageRu", "LanguageCht", "LanguageId"};
  for (int language = 0; language < kLanguageCount; ++language) {
    // Puts back an unchosen state before each control. German has index 5 itself, so for it only
    // the step from 1 to 3 proves that the control did anything.
    Script(game, "set FirstlangsChecks 1\nset Unusystems 5");
    Script(game, std::string("call LocalManage.") + controls[language] + "\nframes 1");
    EXPECT_EQ(Script(game, "get Unusystems\nget FirstlangsChecks"), std::to_string(language) + "\n3\n")
        << controls[language];
  }
  EXPECT_EQ(Ask(game, "field LocalManage.persecFN"), "id persec");
}

TEST_F(GameTextsTest, QuittingDuringTheIntroShowsItAgainAtTheNextStart) {
  Script(game, "call LocalManage.LanguageJp\nframes 1\nwait 1\nquit");
  // The value 3 is saved with the choice, not at the end of the intro, and so the next start knows
  // that the intro is still due.
  EXPECT_EQ(Ask(game, "key firstlangscheck"), "int 3");

  Script(game, "start");
  EXPECT_EQ(Ask(game, "field LocalManage.persecFN"), "ja persec");
  EXPECT_FALSE(LanguagePanelExists());
  EXPECT_EQ(Ask(game, "count Intro"), "1");
  Script(game, "wait 0.6");
  EXPECT_EQ(volume(), 1.0f);

  // A second interrupted intro changes nothing either: after another restart it is placed again.
  Script(game, "restart 5");
  Script(game, "wait 2.1");
  EXPECT_EQ(Ask(game, "count Intro"), "1") << "still due: only the intro's own end marks it seen";
}

TEST_F(GameTextsTest, OnceTheIntroIsSeenTheStartOnlyRemovesTheLanguagePanel) {
  Script(game, "set Unusystems 2\nset FirstlangsChecks 2");
  // Neither muted at wake nor turned up by an intro: a volume of one half stays as it is.
  game.engine().audio().SetVolume(0.5f);
  Script(game, "reload");
  EXPECT_EQ(Ask(game, "field LocalManage.persecFN"), "ja persec");
  // The reload only hides the language panel. It leaves the scene with the next frame, which is
  // why being shown and existing are checked separately.
  EXPECT_EQ(Script(game, "shown LocalManage.loadingLang\nshown LocalManage.Mainposter"), "false\ntrue\n");
  Script(game, "frames 1");
  EXPECT_FALSE(LanguagePanelExists());
  Script(game, "wait 3");
  EXPECT_EQ(volume(), 0.5f);
  EXPECT_EQ(Ask(game, "count Intro"), "0") << "the shell was not asked to place the intro";
  EXPECT_EQ(Script(game, "get Unusystems\nget FirstlangsChecks"), "2\n2\n");
}

TEST_F(GameTextsTest, ASavedIndexOutsideTheTenLanguagesShowsEnglishWithAWarning) {
  // Takes both neighbours of the valid range 0 to 9 and one value far outside. Each reload must
  // log exactly one warning, and the last character name shows that the fallback reaches the end
  // of the tables.
  for (int language : {-1, 10, 42}) {
    Script(game, "set Unusystems " + std::to_string(language) + "\nreload");
    EXPECT_EQ(Ask(game, "field LocalManage.persecFN"), " / sec") << language;
    EXPECT_EQ(Ask(game, "field LocalManage.monF[187]"), "Primordial One") << language;
    EXPECT_EQ(Warnings(), "warning: The saved language index " + std::to_string(language) +
                              " is not one of the ten languages; English is shown.\n");
  }
  // The highest valid index must be accepted without a warning.
  Script(game, "set Unusystems 9\nreload");
  EXPECT_EQ(Ask(game, "field LocalManage.persecFN"), "id persec");
  EXPECT_EQ(Warnings(), "");
}

TEST_F(GameTextsTest, EveryTableFillsItsOwnCurrentText) {
  // The current text is named after its table: "fn" for four skill tables, "Fn" for
  // a few more, "FN" for the rest.
  const std::set<std::string> lower = {"skillsecF", "skillclickF", "skillcriticalF", "skillcriticalB"};
  const std::set<std::string> mixed = {"warningHidden", "totalgem",  "settingCounter", "unlockCave",  "dragTx",
                                       "createSCS",     "shopMenu",  "hideShow",       "cloudsaveload",
                                       "notYetLocal",   "savedLocal", "tutoTx1",       "tutoTx2",     "tutoTx3",
                                       "tutoTx4",       "tutoTx5",   "tutoTx6"};
  Script(game, "call LocalManage.LanguageJp\nframes 1");
  std::set<std::string> tables;
  for (const GameTexts::TableField& entry : GameTexts::kTables) {
    const std::string table = entry.table;
    tables.insert(table);
    // The field is the table's name plus one of three endings: skillsecF gives skillsecFfn,
    // totalgem gives totalgemFn and persec gives persecFN. A new table with an unusual ending has
    // to be added to one of the two sets above.
    const std::string field = table + (lower.contains(table) ? "fn" : mixed.contains(table) ? "Fn" : "FN");
    EXPECT_EQ(Ask(game, "field LocalManage." + field), "ja " + table);
  }
  // A set keeps a repeated name once, so its size falls short of the list's when a table is listed
  // twice.
  EXPECT_EQ(tables.size(), GameTexts::kTables.size()) << "a table is listed twice";
  for (const GameTexts::CountWordField& entry : GameTexts::kCountWords) {
    const std::string table = entry.table;
    // The set still holds the text tables, so a failed insert means the name is taken, by a text
    // or by an earlier count word.
    EXPECT_TRUE(tables.insert(table).second) << table << " is both a text and a count word";
    EXPECT_EQ(Ask(game, "field LocalManage." + table + "FN.other"), "ja " + table);
  }

  // The list of needed names must hold no duplicates, otherwise the total checked below could come
  // out right with a name missing.
  const std::vector<std::string> needed = GameTexts::NeededTextNames();
  EXPECT_EQ(std::set<std::string>(needed.begin(), needed.end()).size(), needed.size());
  // The specified texts and the notice of unsaved progress, those of the
  // welcome-back summary, the number style, the save file, the window's keys and
  // the intro button's caption, the names and descriptions, the rest, and the
  // texts looked up by name.
  EXPECT_EQ(needed.size() + GameTexts::NeededCountWordNames().size(),
            81u + 16u + 2 * 188u + 8u + GameTexts::kLookedUpTexts.size());
}

TEST_F(GameTextsTest, StageNamesFollowTheStageIndex) {
  Script(game, "call LocalManage.LanguageJp\nframes 1");
  const GameTexts& texts = testing::PartOf<GameTexts>(game, "LocalManage");
  // In cave order, so the position in this list is the stage index.
  const char* tables[] = {"huLg", "deLg", "foLg", "waLg", "stLg", "ncLg", "heLg", "skLg", "abLg"};
  for (int stage = 0; stage < 9; ++stage) {
    // StageName returns a pointer that is null for an unknown stage. The assertion must come
    // first, because the next line reads through it.
    ASSERT_NE(texts.StageName(stage), nullptr) << stage;
    EXPECT_EQ(*texts.StageName(stage), std::string("ja ") + tables[stage]) << stage;
  }
  // Indices on either side of 0 to 8 give null, not the name of a neighbouring stage.
  EXPECT_EQ(texts.StageName(-1), nullptr);
  EXPECT_EQ(texts.StageName(9), nullptr);
}

}  // namespace
}  // namespace cavetap
