#include "view/line_breaks.h"

#include <linebreak.h>
#include <linebreakdef.h>

#include <algorithm>
#include <mutex>
#include <string>

namespace cavetap {
namespace {

// The library's class table, searched for the one class it leaves loose:
// sorted ranges, closed by an entry of no class.
std::size_t PropertyCount() {
  static const std::size_t count = [] {
    std::size_t n = 0;
    while (lb_prop_default[n].prop != LBP_Undefined) ++n;
    return n;
  }();
  return count;
}

// A small kana or the long-vowel mark ("conditional Japanese starters"). The
// library lets a line start with them, as loose typesetting does; readers
// of Japanese and Chinese expect the strict rule, which never does.
bool IsConditionalStarter(char32_t code) {
  if (code < 0x3000) return false;
  const LineBreakProperties* begin = lb_prop_default;
  const LineBreakProperties* end = lb_prop_default + PropertyCount();
  const auto* at = std::upper_bound(begin, end, static_cast<utf32_t>(code),
                                    [](utf32_t c, const LineBreakProperties& range) { return c < range.start; });
  if (at == begin) return false;
  --at;
  return code <= at->end && at->prop == LBP_CJ;
}

bool IsHangul(char32_t code) {
  return (code >= 0x1100 && code <= 0x11FF) || (code >= 0x3130 && code <= 0x318F) ||
         (code >= 0xA960 && code <= 0xA97F) || (code >= 0xAC00 && code <= 0xD7FF);
}

// A letter of a word written in katakana, its long-vowel mark and small kana
// included; the middle dot that parts such words is not one.
bool IsKatakanaLetter(char32_t code) {
  return (code >= 0x30A1 && code <= 0x30FA) || (code >= 0x30FC && code <= 0x30FF) ||
         (code >= 0x31F0 && code <= 0x31FF) || (code >= 0xFF66 && code <= 0xFF9F);
}

bool IsSpace(char32_t code) { return code == ' ' || code == 0x3000; }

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

// The text's characters; a broken sequence counts as one character per byte.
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

// The library's name for a language whose characters it settles.
const char* LibraryLanguage(std::string_view language) {
  if (language.starts_with("ja")) return "ja";
  if (language.starts_with("ko")) return "ko";
  if (language.starts_with("zh")) return "zh";
  return nullptr;
}

}  // namespace

std::vector<LineBreak> FindLineBreaks(std::string_view text, std::string_view language) {
  std::vector<LineBreak> breaks(text.size(), LineBreak::None);
  if (text.empty()) return breaks;
  static std::once_flag initialised;
  std::call_once(initialised, [] { init_linebreak(); });
  std::vector<char> found(text.size());
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), LibraryLanguage(language),
                      found.data());
  const std::vector<Character> characters = Characters(text);
  for (std::size_t i = 0; i + 1 < characters.size(); ++i) {
    const Character& before = characters[i];
    const Character& after = characters[i + 1];
    const char kind = found[before.last];
    if (kind == LINEBREAK_MUSTBREAK) {
      breaks[before.last] = LineBreak::Required;
      continue;
    }
    if (kind != LINEBREAK_ALLOWBREAK || IsConditionalStarter(after.code) || IsSpace(after.code)) continue;
    const bool korean = !IsSpace(before.code) && (IsHangul(before.code) || IsHangul(after.code));
    const bool katakana = IsKatakanaLetter(before.code) && IsKatakanaLetter(after.code);
    breaks[before.last] = korean || katakana ? LineBreak::WithinWord : LineBreak::Allowed;
  }
  return breaks;
}

}  // namespace cavetap
