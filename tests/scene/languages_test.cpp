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

// Numbers are grouped and count words agree with their number as each language
// writes them.
TEST(Languages, NumbersAndCountWordsReadAsTheLanguageWritesThem) {
  struct Case {
    int language;
    const char* gold;       // 15000 gold in the status panel
    const char* big;        // 1234567 taps in the records
    const char* recharges;  // an event character's milestone of 3 recharges
    const char* skill;      // the tap skill at 1002 times
  };
  const Case cases[] = {
      {0, "15,000", "1,234,567", "Skill Recharges\\n3 times", "Collect tap gold 1002 times"},
      {3, "15\u00A0000", "1\u00A0234\u00A0567", "Recharges\\n3 fois", "Récolte ton or/tape 1002 fois"},
      {4, "15.000", "1.234.567", "Recargas\\n3 veces", "Cobra tu oro/toque 1002 veces"},
      {7, "15\u00A0000", "1\u00A0234\u00A0567", "Перезарядки\\n3 раза", "Собрать золото за тап 1002 раза"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(kLanguageCodes[c.language]));
    ConsoleDriver game(testing::GameAt("2026-03-01T12:00:00"), testing::Data());
    Script(game, "set Unusystems " + std::to_string(c.language) +
                     "\nset FirstlangsChecks 2\nset ClickCounter 1234567\nset SkillUp2 2\nreload\nwait 1");
    EXPECT_TRUE(Contains(Ask(game, "text InstateManager.totalTx"), std::string(" ") + c.gold + "\\n"));
    EXPECT_TRUE(Contains(Ask(game, "text Interface.counterTx"), std::string(" : ") + c.big + "\\n"));
    EXPECT_EQ(Ask(game, "text Lockunit[Moth].infotx"), c.recharges);
    EXPECT_EQ(Ask(game, "text SkillManager.skillclickInfo"), c.skill);
  }
}

}  // namespace
}  // namespace cavetap
