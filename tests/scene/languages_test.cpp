// Each of the ten languages, chosen at the first start, shows up in the status
// panel, the daily missions and the shop's character rows.
#include <gtest/gtest.h>

#include "lang/languages.h"
#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

// The console's view of a text: newlines as "\n".
std::string Shown(const std::string& text) { return EscapeLine(text); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Languages, TheFirstStartInEachLanguageShowsItsTexts) {
  const char* operations[] = {"LanguageEn", "LanguageKr", "LanguageJp",  "LanguageFr", "LanguageEs",
                              "LanguageDe", "LanguagePo", "LanguageRu", "LanguageCht", "LanguageId"};
  const TextTables& texts = testing::Data().texts;
  for (int language = 0; language < kLanguageCount; ++language) {
    SCOPED_TRACE(std::string(kLanguageCodes[language]));
    auto text = [&](const char* table) { return Shown(texts[table][language]); };
    ConsoleDriver game(testing::GameAt("2026-03-01T12:00:00"), testing::Data());
    Script(game, std::string("call LocalManage.") + operations[language] + "\nframes 1\nwait 1");
    EXPECT_EQ(Ask(game, "get Unusystems"), std::to_string(language));

    const std::string status = Ask(game, "text InstateManager.totalTx");
    EXPECT_TRUE(Contains(status, "1" + text("perclick"))) << status;
    EXPECT_TRUE(Contains(status, "0" + text("persec"))) << status;

    const std::string taps = Ask(game, "text InstateManager.rewtx[0]");
    EXPECT_TRUE(Contains(taps, text("clicktxss") + "\\n0 / 2500")) << taps;
    EXPECT_TRUE(Contains(taps, text("clickqs"))) << taps;
    EXPECT_TRUE(Contains(Ask(game, "text InstateManager.rewtx[5]"), text("clearqs")));

    const std::string row = Ask(game, "text Unitbutton[1].infotx");
    EXPECT_TRUE(Contains(row, text("cost") + " : ")) << row;
    EXPECT_TRUE(Contains(row, text("huLg") + " " + text("structure") + " 1")) << row;
    EXPECT_TRUE(Contains(row, text("mon1") + " Lv.1")) << row;
    EXPECT_EQ(Ask(game, "text InstateManager.stageInfo"), "Lv.1 " + text("huLg"));
  }
}

}  // namespace
}  // namespace cavetap
