#include "engine/utf8.h"

namespace cavetap {

std::string DecodeUtf8(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  text.reserve(bytes.size());
  const std::size_t size = bytes.size();
  for (std::size_t i = 0; i < size;) {
    const std::uint8_t lead = bytes[i];
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    std::size_t good = length == 0 ? 0 : 1;  // bytes of a well-formed start
    while (good > 0 && good < length && i + good < size) {
      const std::uint8_t next = bytes[i + good];
      if (next < (good == 1 ? low : 0x80) || next > (good == 1 ? high : 0xBF)) break;
      ++good;
    }
    if (length > 0 && good == length) {
      text.append(reinterpret_cast<const char*>(&bytes[i]), length);
      i += length;
    } else {
      text += "\xEF\xBF\xBD";
      i += good > 0 ? good : 1;
    }
  }
  return text;
}

std::vector<std::uint8_t> EncodeUtf8(const std::string& text) { return {text.begin(), text.end()}; }

std::string_view FirstCharacters(std::string_view text, std::size_t most) {
  // A character starts at every byte that does not continue one (10xxxxxx).
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (characters == most) return text.substr(0, at);
    ++characters;
  }
  return text;
}

std::string Excerpt(std::string_view text, std::size_t most) {
  const std::string_view shown = FirstCharacters(text, most);
  return std::string(shown) + (shown.size() < text.size() ? "..." : "");
}

std::string Quote(std::string_view text, std::size_t most) {
  const std::string_view shown = FirstCharacters(text, most);
  return "\"" + std::string(shown) + "\"" + (shown.size() < text.size() ? "..." : "");
}

}  // namespace cavetap
