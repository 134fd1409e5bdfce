// Reading a whole text file at once, as the game reads its data files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace cavetap {

// The most bytes a data file may hold: the largest the game has is well under 1 MB.
inline constexpr std::uintmax_t kMostDataFileBytes = 16 * 1024 * 1024;

// The file's bytes, or nothing when it cannot be read or is larger than kMostDataFileBytes.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);
// The same, with what is wrong, to follow the file's name: "cannot be read" or
// "is larger than 16 MB, far more than a data file of the game".
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& problem);

}  // namespace cavetap
