// The web page's break opportunities, for a build without libunibreak: the
// rules the game's texts need, written out. A line breaks after a space, after
// a hyphen inside a word, and between the characters of Japanese, Chinese and
// Korean, never before closing punctuation, a small kana, the long-vowel mark
// or an iteration mark, and never after an opening bracket.
#include <algorithm>
#include <array>

#include "view/break_opportunities.h"

namespace cavetap {
namespace {

// Characters written without spaces between words: each may end a line.
bool IsIdeographic(char32_t code) {
  return (code >= 0x2E80 && code <= 0x2FFF) || (code >= 0x3040 && code <= 0x30FF) ||
         (code >= 0x3190 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF) ||
         (code >= 0xFF01 && code <= 0xFFEF) || (code >= 0x20000 && code <= 0x3FFFF) || IsHangul(code);
}

// No line starts with these: closing punctuation, small kana, the long-vowel mark
// and the iteration marks (々, ゝ, ヽ), which repeat the character before them.
bool NeverStartsALine(char32_t code) {
  static constexpr std::array<char32_t, 56> kCodes = {
      U'!', U')', U',', U'.', U':', U';', U'?', U']', U'}', U'%', 0x2019, 0x201D, 0x2026, 0x00BB,
      0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301C, 0x301E, 0x301F,
      0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096,
      0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB,
      0x30FC, 0xFF01, 0xFF09, 0xFF0C};
  static constexpr std::array<char32_t, 10> kMore = {0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF60,
                                                     0x3005, 0x309D, 0x309E, 0x30FD, 0x30FE};
  return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end() ||
         std::find(kMore.begin(), kMore.end(), code) != kMore.end() || (code >= 0x31F0 && code <= 0x31FF);
}

// No line ends with these: opening brackets and quotes.
bool NeverEndsALine(char32_t code) {
  static constexpr std::array<char32_t, 18> kCodes = {U'(', U'[', U'{', 0x2018, 0x201C, 0x00AB, 0x3008, 0x300A,
                                                      0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301D,
                                                      0xFF08, 0xFF3B, 0xFF5B};
  return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

bool IsLetter(char32_t code) {
  return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0x24F) ||
         (code >= 0x370 && code <= 0x52F);
}

}  // namespace

std::vector<BreakOpportunity> FindBreakOpportunities(std::string_view, const std::vector<TextCharacter>& characters,
                                                     std::string_view) {
  std::vector<BreakOpportunity> opportunities(characters.size(), BreakOpportunity::None);
  for (std::size_t i = 0; i + 1 < characters.size(); ++i) {
    const char32_t before = characters[i].code, after = characters[i + 1].code;
    if (before == '\n') {
      opportunities[i] = BreakOpportunity::Required;
      continue;
    }
    if (NeverStartsALine(after) || NeverEndsALine(before)) continue;
    const bool hyphen = before == '-' && i > 0 && IsLetter(characters[i - 1].code) && IsLetter(after);
    const bool ideographic = (IsIdeographic(before) || IsIdeographic(after)) && !IsBreakingSpace(before);
    if (IsBreakingSpace(before) || hyphen || ideographic) opportunities[i] = BreakOpportunity::Allowed;
  }
  return opportunities;
}

}  // namespace cavetap
