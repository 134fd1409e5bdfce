// UTF-8: the encoding of texts that leave the game as bytes (the cloud record).
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/constants.h"

namespace cavetap {

// The bytes as UTF-8 text; each ill-formed sequence becomes U+FFFD.
std::string DecodeUtf8(const std::vector<std::uint8_t>& bytes);

// The text's bytes (a std::string already holds UTF-8).
std::vector<std::uint8_t> EncodeUtf8(const std::string& text);

// How much of an outside text a message quotes: kMostQuotedCharacters.

// The first `most` characters of the text, cut on a character boundary.
std::string_view FirstCharacters(std::string_view text, std::size_t most);

// The text for a message: past `most` characters it is cut on a character
// boundary and "..." follows; a byte that is no UTF-8 character and a control
// character show as \xNN, so a message never carries raw bytes.
std::string Excerpt(std::string_view text, std::size_t most = kMostQuotedCharacters);
// The same in double quotes, the "..." after the closing one.
std::string Quote(std::string_view text, std::size_t most = kMostQuotedCharacters);

}  // namespace cavetap
