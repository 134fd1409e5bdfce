#include "engine/utf8.h"

#include <gtest/gtest.h>

namespace cavetap {
namespace {

TEST(Utf8, AnExcerptCutsOnACharacterBoundary) {
  const std::string euro = "\xE2\x82\xAC";
  struct Case {
    std::string text;
    std::size_t most;
    std::string excerpt;
  };
  const Case cases[] = {
      {"short", 80, "short"},
      {std::string(80, 'x'), 80, std::string(80, 'x')},
      {std::string(81, 'x'), 80, std::string(80, 'x') + "..."},
      {"a" + euro + euro, 2, "a" + euro + "..."},
      {euro + euro, 2, euro + euro},
      {"", 0, ""},
      {"ab", 0, "..."},
      // A stray continuation byte belongs to the character before it, and shows escaped.
      {"a\x82\x82" "b", 1, "a\\x82\\x82..."},
      // Bytes that are no character, and control characters, never reach a message raw.
      {"ok\xFF\xFE", 80, "ok\\xff\\xfe"},
      {"tab\there\x1B[2J", 80, "tab\\x09here\\x1b[2J"},
      {"\xE2\x82", 80, "\\xe2\\x82"},  // a character cut short
      {"\xC0\xAF" + euro, 80, "\\xc0\\xaf" + euro},  // an overlong slash

  };
  for (const Case& c : cases) {
    EXPECT_EQ(Excerpt(c.text, c.most), c.excerpt) << c.text;
    const bool cut = c.excerpt.ends_with("...") && !c.text.ends_with("...");
    EXPECT_EQ(Quote(c.text, c.most),
              "\"" + c.excerpt.substr(0, c.excerpt.size() - (cut ? 3 : 0)) + "\"" + (cut ? "..." : ""));
  }
}

}  // namespace
}  // namespace cavetap
