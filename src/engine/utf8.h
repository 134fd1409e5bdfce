// UTF-8: the encoding of texts that leave the game as bytes (the cloud record).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cavetap {

// The bytes as UTF-8 text; each ill-formed sequence becomes U+FFFD.
std::string DecodeUtf8(const std::vector<std::uint8_t>& bytes);

// The text's bytes (a std::string already holds UTF-8).
std::vector<std::uint8_t> EncodeUtf8(const std::string& text);

}  // namespace cavetap
