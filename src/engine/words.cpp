/*
 * Splits a line into views of its own characters, so the words last only as long as the text
 * behind the line.
 */
#include "engine/words.h"

namespace cavetap {

std::vector<std::string_view> SplitWords(std::string_view line) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && blank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !blank(line[at])) ++at;
    // Trailing blanks leave an empty stretch, which is no word.
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

}  // namespace cavetap
