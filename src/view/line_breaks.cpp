#include "view/line_breaks.h"

#include "view/break_opportunities.h"

namespace cavetap {
namespace {

// A letter of a word written in katakana, its long-vowel mark and small kana
// included; the middle dot that parts such words is not one.
bool IsKatakanaLetter(char32_t code) {
  return (code >= 0x30A1 && code <= 0x30FA) || (code >= 0x30FC && code <= 0x30FF) ||
         (code >= 0x31F0 && code <= 0x31FF) || (code >= 0xFF66 && code <= 0xFF9F);
}

std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// The text's characters; a broken sequence counts as one character per byte.
std::vector<TextCharacter> Characters(std::string_view text) {
  std::vector<TextCharacter> characters;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = SequenceLength(lead);
    char32_t code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
      if ((next & 0xC0) != 0x80) {
        length = 1;
        code = 0xFFFD;
        break;
      }
      code = (code << 6) | (next & 0x3Fu);
    }
    characters.push_back({at + length - 1, code});
    at += length;
  }
  return characters;
}

}  // namespace

std::vector<LineBreak> FindLineBreaks(std::string_view text, std::string_view language) {
  std::vector<LineBreak> breaks(text.size(), LineBreak::None);
  if (text.empty()) return breaks;
  const std::vector<TextCharacter> characters = Characters(text);
  const std::vector<BreakOpportunity> opportunities = FindBreakOpportunities(text, characters, language);
  for (std::size_t i = 0; i + 1 < characters.size(); ++i) {
    const char32_t before = characters[i].code, after = characters[i + 1].code;
    const std::size_t at = characters[i].last;
    if (opportunities[i] == BreakOpportunity::Required) {
      breaks[at] = LineBreak::Required;
      continue;
    }
    // A line never starts with a space: the space stays at the end of the line before.
    if (opportunities[i] != BreakOpportunity::Allowed || IsBreakingSpace(after)) continue;
    const bool korean = !IsBreakingSpace(before) && (IsHangul(before) || IsHangul(after));
    const bool katakana = IsKatakanaLetter(before) && IsKatakanaLetter(after);
    breaks[at] = korean || katakana ? LineBreak::WithinWord : LineBreak::Allowed;
  }
  return breaks;
}

}  // namespace cavetap
