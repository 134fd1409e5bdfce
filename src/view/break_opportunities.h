// Where the platform's line-breaking rules let a line break, before
// FindLineBreaks (view/line_breaks.h) lays the game's own rules for spaces and
// for Korean and katakana words over them. The desktop asks Debian's
// libunibreak (break_opportunities.cpp); the web page, built without it, has
// the rules its texts need written out (break_opportunities_web.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cavetap {

// A character of a UTF-8 text: the index of its last byte, and its code.
struct TextCharacter {
  std::size_t last;
  char32_t code;
};

enum class BreakOpportunity : std::uint8_t { None, Allowed, Required };

// One entry per character of `text` (`characters`, in order): whether the
// line may or must break after it; the last character's entry is None.
// `language` is as FindLineBreaks takes it.
std::vector<BreakOpportunity> FindBreakOpportunities(std::string_view text,
                                                     const std::vector<TextCharacter>& characters,
                                                     std::string_view language);

// Classes of characters that both sets of rules look at.
inline bool IsHangul(char32_t code) {
  return (code >= 0x1100 && code <= 0x11FF) || (code >= 0x3130 && code <= 0x318F) ||
         (code >= 0xA960 && code <= 0xA97F) || (code >= 0xAC00 && code <= 0xD7FF);
}
inline bool IsBreakingSpace(char32_t code) { return code == ' ' || code == 0x3000; }

}  // namespace cavetap
