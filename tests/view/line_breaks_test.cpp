#include "view/line_breaks.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "view/fonts.h"
#include "view/rich_text.h"

namespace cavetap {
namespace {

constexpr Color kWhite{255, 255, 255, 255};

// The text with its breaks drawn in: "|" where a line may break, "~" inside a
// word that breaks only when it is wider than the line, "/" a line break.
std::string Marked(std::string_view text, std::string_view language) {
  const std::vector<LineBreak> breaks = FindLineBreaks(text, language);
  std::string marked;
  for (std::size_t i = 0; i < text.size(); ++i) {
    marked += text[i];
    if (breaks[i] == LineBreak::Allowed) marked += '|';
    if (breaks[i] == LineBreak::WithinWord) marked += '~';
    if (breaks[i] == LineBreak::Required) marked += '/';
  }
  return marked;
}

TEST(LineBreaks, EachScriptBreaksWhereItsReadersExpect) {
  struct Case {
    const char* language;
    const char* text;
    const char* marked;
  };
  const Case cases[] = {
      // Japanese: never before closing punctuation, small kana or the long-vowel mark.
      {"ja", "増えます。", "増|え|ま|す。"},
      {"ja", "ラッキーな", "ラッ~キー|な"},
      {"ja", "ランダムボックス", "ラ~ン~ダ~ム~ボッ~ク~ス"},
      {"ja", "ミッション！？", "ミッ~ショ~ン！？"},
      {"ja", "ちょっと、", "ちょっ|と、"},
      // ... nor after an opening bracket; a middle dot parts katakana words.
      {"ja", "「開く」（強化）", "「開|く」|（強|化）"},
      {"ja", "タップ・プレイ", "タッ~プ・|プ~レ~イ"},
      {"ja", "はい？　さあ", "は|い？　|さ|あ"},  // an ideographic space ends its line as a space does
      // Chinese: the same rules for its punctuation.
      {"zh-Hant", "建造：洞窟、角色與技能。", "建|造：|洞|窟、|角|色|與|技|能。"},
      {"zh-Hant", "「你好」！再見", "「你|好」！|再|見"},
      // Korean: between words at spaces; between syllables only as a last resort.
      {"ko", "해제하세요. 골드", "해~제~하~세~요. |골~드"},
      {"ko", "골드100개", "골~드~100~개"},
      {"ko", "(보석) 구매", "(보~석) |구~매"},
      // Latin text breaks after spaces and hyphens, never at a no-break space.
      {"", "two words", "two |words"},
      {"", "Raiz-Mundo", "Raiz-|Mundo"},
      {"fr", "Charger\u00a0?", "Charger\u00a0?"},
      {"", "1,234,567 gold", "1,234,567 |gold"},
      {"", "one\ntwo", "one\n/two"},
      {"", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Marked(c.text, c.language), c.marked) << c.language << ": " << c.text;
}

TEST(LineBreaks, BrokenUtf8BreaksNothingApart) {
  // A cut sequence and a stray continuation byte: one entry per byte, and no break inside a character.
  const std::string text = "ab\xE3\x81 \x82" "c\xE3\x81\x82";
  const std::vector<LineBreak> breaks = FindLineBreaks(text, "ja");
  ASSERT_EQ(breaks.size(), text.size());
  EXPECT_EQ(breaks[text.size() - 2], LineBreak::None);
  EXPECT_EQ(breaks[text.size() - 3], LineBreak::None);
}

class SettingLines : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto fonts = FontBook::Open(error);
    ASSERT_TRUE(fonts) << error;
    fonts_.emplace(std::move(*fonts));
  }
  int Width(FontFace face, const std::string& text, bool bold = false) {
    int width = 0, height = 0;
    TTF_SizeUTF8(fonts_->Get(face, bold, kSize), text.c_str(), &width, &height);
    return width;
  }
  std::vector<std::string> Lines(FontFace face, const std::string& text, int width) {
    const TextStyle style{face, 1, HorizontalAlign::Left, VerticalAlign::Top, true, static_cast<float>(width), 0};
    return SetLines(*fonts_, ParseRichText(text, kSize, kWhite), style).lines;
  }
  static constexpr int kSize = 30;
  std::optional<FontBook> fonts_;
};

TEST_F(SettingLines, ALineThatWouldEndBeforeAForbiddenCharacterTakesTheCharacterBeforeAlong) {
  // Each box is exactly as wide as `fits`: breaking right after it is the fault.
  struct Case {
    FontFace face;
    const char* text;
    const char* fits;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {FontFace::Japanese, "タップごとの稼ぎが増えます。", "タップごとの稼ぎが増えます",
       {"タップごとの稼ぎが増え", "ます。"}},
      {FontFace::Japanese, "ゴールドを獲得。ラッキーな", "ゴールドを獲得。ラッキ", {"ゴールドを獲得。", "ラッキーな"}},
      {FontFace::Japanese, "無料でランダムボックス", "無料でランダムボ", {"無料で", "ランダムボックス"}},
      {FontFace::Japanese, "ボックスのミッション報酬", "ボックスのミッショ", {"ボックスの", "ミッション報酬"}},
      {FontFace::Japanese, "開ける「箱」", "開ける「", {"開ける", "「箱」"}},
      {FontFace::TraditionalChinese, "每次點擊都能賺更多。", "每次點擊都能賺更多", {"每次點擊都能賺", "更多。"}},
      {FontFace::TraditionalChinese, "解鎖了「洞窟」", "解鎖了「", {"解鎖了", "「洞窟」"}},
      {FontFace::Korean, "목표를 달성하거나 보석으로 해제하세요.", "목표를 달성하거나 보석으로 해제하세",
       {"목표를 달성하거나 보석으로 ", "해제하세요."}},
      {FontFace::Korean, "골드를 왕창 벌고", "골드를 왕", {"골드를 ", "왕창 벌고"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.face, c.text, Width(c.face, c.fits)), c.lines) << c.text;
  }
}

TEST_F(SettingLines, AParagraphsLastLineNeverHoldsOneShortPieceAlone) {
  struct Case {
    FontFace face;
    const char* text;
    const char* fits;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      // The word before comes down to keep it company.
      {FontFace::Default, "Lights the tunnels for all of it.", "Lights the tunnels for all of", {"Lights the tunnels for all ", "of it."}},
      {FontFace::Japanese, "くっついた分はいただきます。", "くっついた分はいただきま", {"くっついた分はいただき", "ます。"}},
      // Each paragraph on its own; a short paragraph of one line stays as it is.
      {FontFace::Default, "Lights the tunnels for all of it.\nYes.", "Lights the tunnels for all of",
       {"Lights the tunnels for all ", "of it.", "Yes."}},
      // A long last piece is company enough, and a word never splits for it.
      {FontFace::Default, "Lights the tunnels for everybody", "Lights the tunnels for", {"Lights the tunnels for ", "everybody"}},
      {FontFace::Korean, "골드를 왕창 벌고 미션을 클리어하세요", "골드를 왕창 벌고 미션을 클리", {"골드를 왕창 벌고 미션을 ", "클리어하세요"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.face, c.text, Width(c.face, c.fits)), c.lines) << c.text;
  }
}

TEST_F(SettingLines, AKoreanWordWiderThanTheLineBreaksBetweenSyllables) {
  const std::string word = "캐릭터해제하세요";
  const int width = Width(FontFace::Korean, "캐릭터해제");
  const auto lines = Lines(FontFace::Korean, "골드 " + word, width);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "골드 ");
  EXPECT_EQ(lines[1] + lines[2], word);
  for (const std::string& line : lines) EXPECT_LE(Width(FontFace::Korean, line), width) << line;
}

TEST_F(SettingLines, MarkupIsNoBreakAndStaysWithItsText) {
  // A change of style inside a word keeps the word whole; the styles still apply to their letters.
  const std::string text = "<b>스킬</b>을 사서 <color=#FFDC00>골드</color>를 왕창 벌고";
  const int width = Width(FontFace::Korean, "스킬을 사서 골드를", true) + 1;
  EXPECT_EQ(Lines(FontFace::Korean, text, width), (std::vector<std::string>{"스킬을 사서 골드를 ", "왕창 벌고"}));
  const auto runs = ParseRichText(text, kSize, kWhite);
  ASSERT_GE(runs.size(), 2u);
  EXPECT_TRUE(runs[0].bold);
  EXPECT_EQ(runs[0].text, "스킬");
  // Closing punctuation in a run of its own still never starts a line.
  EXPECT_EQ(Lines(FontFace::Japanese, "稼ぎが増えます<b>。</b>", Width(FontFace::Japanese, "稼ぎが増えます")),
            (std::vector<std::string>{"稼ぎが増えま", "す。"}));
  // Line breaks in the text stay where they are, an empty line included.
  EXPECT_EQ(Lines(FontFace::Japanese, "一行\n\n<size=20>三行</size>", 1000),
            (std::vector<std::string>{"一行", "", "三行"}));
}

}  // namespace
}  // namespace cavetap
