// Japanese, Korean and Chinese texts on the game's own screens: no line starts
// with a character its script forbids there, none ends with an opening
// bracket, and a Korean word breaks only when it is wider than its line.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "console/console_view.h"
#include "engine/game_object.h"
#include "test_support.h"
#include "toolkit/label.h"
#include "view/layout_book.h"
#include "view/rich_text.h"

namespace cavetap {
namespace {

// Plays the game to each listed screen in Korean, Japanese and Traditional Chinese, takes the
// wrapping labels found there and checks how their lines break. Expand turns a screen's short
// script into the full console script; Faults sets a text and reports its bad breaks, decoding
// UTF-8 lines to whole characters for the comparison. The test first gathers the box sizes seen on
// the screens, then sets the texts from AllTexts in those boxes, so the screen pass must come
// first.
std::u32string Decode(std::string_view text) {
  std::u32string decoded;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    // The shift leaves just the payload bits of the lead byte. For EA B0 80 the length is 3 and
    // the mask 0x0F, so the code grows from 0xA to 0x2B0 to 0xAC00, the first Hangul syllable.
    char32_t code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
    // The second condition keeps a sequence cut off at the end of the text from reading past it.
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
      code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
    }
    decoded += code;
    at += length;
  }
  return decoded;
}

// What readers of Japanese and Chinese never see at the start of a line, and at its end.
constexpr std::u32string_view kNoStart =
    U"。、，．！？」』）】〕〉》：；・ーゝゞ々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!?,.:;)]…";
// Like the list above, this is UTF-32, so one find compares a whole character and not single bytes
// of it.
constexpr std::u32string_view kNoEnd = U"「『（【〔〈《([“";

// Covers the precomposed syllables only; separate jamo letters do not count as Hangul here.
bool IsHangul(char32_t code) { return code >= 0xAC00 && code <= 0xD7A3; }

// Three keys for one language: index is written to Unusystems by Expand, code names the JSON file
// and picks the font face, and select is the LocalManage call used for the intro.
struct Language {
  int index;
  const char* code;
  const char* select;
};
constexpr Language kLanguages[] = {{1, "ko", "LanguageKr"}, {2, "ja", "LanguageJp"}, {8, "zh-Hant", "LanguageCht"}};

// The screens, each reached from a fresh game in the language.
constexpr const char* kScreens[] = {
    "",  // the intro's pages follow
    "FIELD",
    "FIELD\ncall Interface.Createpn\nwait 1",
    "FIELD\ncall Interface.Createpn\ncall Interface.Unitpa\nwait 1",
    "FIELD\ncall Interface.Createpn\ncall Interface.Unitpa\nwait 1\ncall Unitbutton[1].Expanel\nwait 1",
    "FIELD\ncall Interface.Createpn\ncall Interface.Unitpa\nwait 1\nEVENTS\nwait 2",
    "FIELD\ncall Interface.Createpn\ncall Interface.Skillpn\nwait 1",
    "FIELD\ncall Interface.Shoppn\nwait 1",
    "FIELD\ncall Interface.Dailypn\nwait 1",
    "FIELD\ncall Interface.Settingpn\nwait 1",
    "FIELD\ncall Interface.Gamereset\nwait 1",
    "FIELD\ncall Interface.Exitpn\nwait 1",
    "FIELD\ncall Interface.FindGetgem\nwait 1",
};

// Works on its own copy of the script and replaces only the first occurrence of each placeholder,
// so a screen may use FIELD and EVENTS once each. A script without them, such as the empty one,
// comes back unchanged.
std::string Expand(std::string script, const Language& language) {
  auto replace = [&](std::string_view what, const std::string& with) {
    if (const auto at = script.find(what); at != std::string::npos) script.replace(at, what.size(), with);
  };
  // The language is set before the reload, and the calls that unlock the ground follow it, so the
  // screen's own lines run in the reloaded game.
  replace("FIELD", "set Unusystems " + std::to_string(language.index) +
                       "\nset FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 1\n"
                       "call UnlockAnim.BottonFc\nwait 1");
  std::string wheels;
  for (int i = 0; i < 16; ++i) wheels += "wheel 540 600 -100\n";
  replace("EVENTS", wheels);
  return script;
}

// Every text of a language, count words' forms included.
std::vector<std::string> AllTexts(const std::string& code) {
  // A file that is missing or is not valid JSON makes the parse throw, which fails the test
  // instead of leaving it with no texts.
  std::ifstream file(GameData::DefaultFolder() / "lang" / (code + ".json"));
  const nlohmann::json texts = nlohmann::json::parse(file);
  std::vector<std::string> all;
  for (const auto& [name, value] : texts.items()) {
    if (value.is_string()) all.push_back(value.get<std::string>());
    if (value.is_object()) {
      for (const auto& [form, text] : value.items()) all.push_back(text.get<std::string>());
    }
  }
  return all;
}

class ScriptLines : public ::testing::TestWithParam<Language> {
 protected:
  // A fatal failure here keeps the test body from running, so Faults can dereference fonts_
  // without checking it.
  void SetUp() override {
    std::string error;
    auto fonts = FontBook::Open(error);
    ASSERT_TRUE(fonts) << error;
    fonts_.emplace(std::move(*fonts));
  }

  // The faults in how a text is set in a box, one line each.
  std::vector<std::string> Faults(const std::string& text, float size, const TextStyle& style) {
    const auto runs = ParseRichText(text, size, Color{255, 255, 255, 255});
    const SetText set = SetLines(*fonts_, runs, style);
    // The word is later measured in bold at the largest run size, after the scale SetLines chose.
    // That leans towards a wide measurement, so a split is reported only when the word fits even
    // then. A size of 40 at scale 0.8 is opened as 32.
    float largest = size;
    for (const TextRun& run : runs) largest = std::max(largest, run.size);
    TTF_Font* bold = fonts_->Get(style.face, true, static_cast<int>(largest * set.scale + 0.5f));
    std::vector<std::string> faults;
    // Looks at the joins between neighbouring lines, so a text set on one line has no faults.
    // Joins flagged in broken, or beside an empty line, are passed over.
    for (std::size_t i = 0; i + 1 < set.lines.size(); ++i) {
      const std::u32string line = Decode(set.lines[i]), next = Decode(set.lines[i + 1]);
      if (line.empty() || next.empty() || set.broken[i]) continue;
      if (kNoStart.find(next.front()) != std::u32string_view::npos) faults.push_back("starts with: " + set.lines[i + 1]);
      if (kNoEnd.find(line.back()) != std::u32string_view::npos) faults.push_back("ends with: " + set.lines[i]);
      // Hangul on either side is enough to go on, so a syllable parted from a following digit or
      // Latin letter is examined too.
      if (!IsHangul(line.back()) && !IsHangul(next.front())) continue;
      if (line.back() == U' ') continue;
      // A Korean word broken: only when it is wider than the line by itself.
      const std::string& before = set.lines[i];
      const std::string& after = set.lines[i + 1];
      // Joins the two halves of the word again: "나는 학" followed by "교에 간다" gives "학교에". Searching
      // bytes is enough, because a space byte never occurs inside a longer UTF-8 character. With
      // no space, the whole line is taken.
      const std::size_t start = before.rfind(' ') == std::string::npos ? 0 : before.rfind(' ') + 1;
      const std::string word = before.substr(start) + after.substr(0, after.find(' '));
      int width = 0, height = 0;
      TTF_SizeUTF8(bold, word.c_str(), &width, &height);
      if (static_cast<float>(width) <= style.boxWidth) faults.push_back("splits the word " + word);
    }
    return faults;
  }

  // Empty until SetUp has opened the fonts.
  std::optional<FontBook> fonts_;
};

TEST_P(ScriptLines, NoLineStartsOrEndsWhereItsScriptForbidsInAnyTextOnAnyBox) {
  // A set, so labels sharing the same width, height, size and smallest size add one box to the
  // second pass.
  const Language& language = GetParam();
  // The boxes that wrap text on the screens, and the texts shown in them.
  std::set<std::tuple<float, float, float, float>> boxes;
  std::size_t shown = 0;
  for (const char* screen : kScreens) {
    ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
    std::string script = Expand(screen, language);
    // The empty entry stands for the intro, which is reached by choosing the language there
    // instead of through FIELD.
    if (*screen == '\0') script = std::string("call LocalManage.") + language.select + "\nwait 2";
    std::string error;
    auto console = ConsoleView::Open(game.engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
    ASSERT_TRUE(console) << error;
    const int pages = *screen == '\0' ? 3 : 1;
    testing::Script(game, script);
    for (int page = 0; page < pages; ++page) {
      // The first page is already up after the script, so Nexts is called only before the second
      // and third.
      if (page > 0) testing::Script(game, "call IntroScript.Nexts\nwait 2");
      ASSERT_EQ(console->view().Sync(), std::nullopt);
      console->view().Prepare(0);
      for (const auto& setting : console->view().renderer().LabelSettings()) {
        if (!setting.style.wrap || setting.style.boxWidth <= 0) continue;
        boxes.emplace(setting.style.boxWidth, setting.style.boxHeight, setting.size, setting.style.minSize);
        const std::string& text = setting.object->Get<Label>()->text;
        ++shown;
        // Faults are added as non-fatal failures, so one run lists them for all the screens.
        for (const std::string& fault : Faults(text, setting.size, setting.style)) {
          ADD_FAILURE() << language.code << ", on the screen \"" << screen << "\": " << setting.object->name()
                        << " " << fault;
        }
      }
    }
  }
  // Guards against passing with nothing checked, for instance if the scripts no longer reached
  // their screens.
  EXPECT_GT(shown, 50u) << language.code;
  // Every text of the language in every such box: a text shown elsewhere, or later, is set right too.
  const std::optional<FontFace> face = FaceForCode(language.code);
  ASSERT_TRUE(face);
  for (const std::string& text : AllTexts(language.code)) {
    // The names must follow the order used in emplace above: all four values are floats, so a swap
    // would still compile.
    for (const auto& [width, height, size, smallest] : boxes) {
      const TextStyle style{*face, 1, HorizontalAlign::Left, VerticalAlign::Top, true, width, height, smallest};
      for (const std::string& fault : Faults(text, size, style)) {
        ADD_FAILURE() << language.code << ", in a box " << width << "x" << height << " at size " << size << ": "
                      << fault;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScriptLines, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           std::string name = info.param.code;
                           // GoogleTest does not accept a hyphen in a parameter name, so "zh-Hant"
                           // becomes "zhHant".
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace cavetap
