// The save file: the cloud record behind a first line that names the format,
// its version, the record's length in bytes and its CRC-32, so that a file a
// player carries around (or edits, or half-copies) is either taken whole or
// refused whole with a message that says what is wrong with it:
//
//   cavetap-save 1 length=2051 crc32=1c291ca3
//   15|250000|...|0
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cloud/cloud_record.h"

namespace cavetap {

inline constexpr std::string_view kSaveFileFormat = "cavetap-save";
inline constexpr std::int32_t kSaveFileVersion = 1;

// The file's text for a cloud record.
std::string SaveFileText(std::string_view record);

// Why a file is refused.
struct SaveFileError {
  std::string message;
};

// The record that `bytes` carry, or why they are not a save file: the same
// checks as a cloud load, the rows' levels within `limits` too.
std::variant<CloudRecord, SaveFileError> ReadSaveFile(std::string_view bytes, const CloudRecordLimits& limits);

// Writes `text` as the file `file`, whole or not at all: a new file (0600) of
// a name of its own in the same folder, pushed to the disk, then renamed over
// the old one, and the rename pushed too. Nothing, or why it failed.
std::optional<std::string> WriteFileWhole(const std::filesystem::path& file, const std::string& text);

// The most bytes a save file may hold: a saved game is a few kilobytes.
inline constexpr std::uintmax_t kMostSaveFileBytes = 4 * 1024 * 1024;

// The bytes of `file`, or nothing and why in `problem` ("there is no such
// file", "it is larger than 4 MB ..."); no more than `most` bytes are read.
std::optional<std::string> ReadFileWhole(const std::filesystem::path& file, std::string& problem,
                                         std::uintmax_t most = kMostSaveFileBytes);

// What a player reads to know one game from another.
struct SaveSummary {
  std::int64_t gold = 0;
  std::int32_t gems = 0;
  std::int32_t caves = 0;             // caves unlocked
  std::int32_t charactersBought = 0;  // of the 188 characters
};
SaveSummary Summarize(const CloudRecord& record);

// The one save file the game's settings write and read: "cavetap-save.txt"
// in the user's documents folder ($XDG_DOCUMENTS_DIR, the documents folder
// named in ~/.config/user-dirs.dirs, else ~/Documents).
std::filesystem::path DefaultSaveFilePath();

// The CRC-32 (the zlib and PNG one) of `bytes`.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace cavetap
