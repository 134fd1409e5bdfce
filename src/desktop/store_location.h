// Where the saved game lives on the desktop: $XDG_DATA_HOME/cavetap/, else
// ~/.local/share/cavetap/.
#pragma once

#include <filesystem>

namespace cavetap {

std::filesystem::path DefaultStorePath();

}  // namespace cavetap
