// Where a line of text may break: the platform's break opportunities (the
// Unicode line-breaking rules of Debian's libunibreak on the desktop, the
// rules the texts need written out in the web page; view/break_opportunities.h),
// strict as readers of Japanese and Chinese expect them (no line starts with a
// small kana or the long-vowel mark), and on top of them the game's own: no
// line starts with a space, and a Korean word, or a word written in katakana,
// breaks only when it is wider than the line by itself.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace cavetap {

enum class LineBreak : std::uint8_t {
  None,        // the line never breaks here
  Allowed,     // between words, or between characters of a script written without spaces
  WithinWord,  // inside a word that is wider than the line by itself
  Required,    // a line break in the text
};

// One entry per byte of the UTF-8 text: the break after that byte (None inside
// a character). `language` is a code as in data/lang ("ja", "ko", "zh-Hant";
// empty for none); it settles the characters whose class depends on it.
std::vector<LineBreak> FindLineBreaks(std::string_view text, std::string_view language);

}  // namespace cavetap
