// Reading a whole text file at once, as the game reads its data files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace cavetap {

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

}  // namespace cavetap
