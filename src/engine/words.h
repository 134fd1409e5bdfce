// Words: a line of text split at its spaces and tabs, as the console's
// commands and the save file's first line are read.
#pragma once

#include <string_view>
#include <vector>

namespace cavetap {

// The words of `line` in order, without the spaces and tabs between them.
std::vector<std::string_view> SplitWords(std::string_view line);

}  // namespace cavetap
