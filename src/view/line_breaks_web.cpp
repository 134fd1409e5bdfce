// Where a line may break, for the web page, which is built without
// libunibreak: the rules the game's texts need, written out. A line breaks
// after a space, after a hyphen inside a word, and between the characters of
// Japanese and Chinese, never before closing punctuation, a small kana, the
// long-vowel mark or an iteration mark and never after an opening bracket; a
// Korean word, or a word in katakana, breaks only when it is wider than the
// line by itself.
#include <algorithm>
#include <array>

#include "view/line_breaks.h"

namespace cavetap {
namespace {

bool IsHangul(char32_t code) {
  return (code >= 0x1100 && code <= 0x11FF) || (code >= 0x3130 && code <= 0x318F) ||
         (code >= 0xA960 && code <= 0xA97F) || (code >= 0xAC00 && code <= 0xD7FF);
}

bool IsKatakanaLetter(char32_t code) {
  return (code >= 0x30A1 && code <= 0x30FA) || (code >= 0x30FC && code <= 0x30FF) ||
         (code >= 0x31F0 && code <= 0x31FF) || (code >= 0xFF66 && code <= 0xFF9F);
}

// Characters written without spaces between words: each may end a line.
bool IsIdeographic(char32_t code) {
  return (code >= 0x2E80 && code <= 0x2FFF) || (code >= 0x3040 && code <= 0x30FF) ||
         (code >= 0x3190 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF) ||
         (code >= 0xFF01 && code <= 0xFFEF) || (code >= 0x20000 && code <= 0x3FFFF) || IsHangul(code);
}

bool IsSpace(char32_t code) { return code == ' ' || code == 0x3000; }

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

std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

struct Character {
  std::size_t last;  // the index of its last byte
  char32_t code;
};

std::vector<Character> Characters(std::string_view text) {
  std::vector<Character> characters;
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

std::vector<LineBreak> FindLineBreaks(std::string_view text, std::string_view) {
  std::vector<LineBreak> breaks(text.size(), LineBreak::None);
  const std::vector<Character> characters = Characters(text);
  for (std::size_t i = 0; i + 1 < characters.size(); ++i) {
    const char32_t before = characters[i].code, after = characters[i + 1].code;
    const std::size_t at = characters[i].last;
    if (before == '\n') {
      breaks[at] = LineBreak::Required;
      continue;
    }
    if (IsSpace(after) || NeverStartsALine(after) || NeverEndsALine(before)) continue;
    const bool allowed = IsSpace(before) || (before == '-' && i > 0 && IsLetter(characters[i - 1].code) && IsLetter(after)) ||
                         ((IsIdeographic(before) || IsIdeographic(after)) && !IsSpace(before));
    if (!allowed) continue;
    const bool korean = !IsSpace(before) && (IsHangul(before) || IsHangul(after));
    const bool katakana = IsKatakanaLetter(before) && IsKatakanaLetter(after);
    breaks[at] = korean || katakana ? LineBreak::WithinWord : LineBreak::Allowed;
  }
  return breaks;
}

}  // namespace cavetap
