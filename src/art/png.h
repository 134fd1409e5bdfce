// PNG files of pictures: 8-bit RGBA, written the same way every time, and read
// back (the reader takes what the writer makes: 8-bit RGBA, not interlaced).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "art/picture.h"

namespace cavetap::art {

std::vector<std::uint8_t> EncodePng(const Picture& picture);
std::optional<Picture> DecodePng(const std::vector<std::uint8_t>& bytes, std::string& error);
// The file's pixels written straight into `out`, which must be of its size; false, with the reason, if not.
bool DecodePngInto(const std::vector<std::uint8_t>& bytes, const PixelsOut& out, std::string& error);

// Writes through a temporary file and a rename, so a reader never sees half a file.
bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error);
// The same with the file's bytes already made by EncodePng.
bool WritePngBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& error);
// A file's bytes; nothing, with the reason, if it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& file, std::string& error);
std::optional<Picture> ReadPng(const std::filesystem::path& file, std::string& error);

}  // namespace cavetap::art
