#include "engine/utf8.h"

namespace cavetap {

namespace {

// What a lead byte says of its character: its length (0: no character starts
// with this byte) and the range its second byte must fall in.
struct Lead {
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;
};

constexpr Lead ReadLead(std::uint8_t lead) {
  Lead read;
  if (lead < 0x80) {
    read.length = 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    read.length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    read.length = 3;
    if (lead == 0xE0) read.low = 0xA0;
    if (lead == 0xED) read.high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    read.length = 4;
    if (lead == 0xF0) read.low = 0x90;
    if (lead == 0xF4) read.high = 0x8F;
  }
  return read;
}

// How many of the `size` bytes from `at` on (read through `byte`) start the
// character `lead` begins well: its length when it is whole, fewer when it is
// cut short or broken, 0 when no character starts there.
template <typename ByteAt>
std::size_t WellFormed(const Lead& lead, std::size_t at, std::size_t size, ByteAt byte) {
  std::size_t good = lead.length == 0 ? 0 : 1;
  while (good > 0 && good < lead.length && at + good < size) {
    const std::uint8_t next = byte(at + good);
    if (next < (good == 1 ? lead.low : 0x80) || next > (good == 1 ? lead.high : 0xBF)) break;
    ++good;
  }
  return good;
}

}  // namespace

std::string DecodeUtf8(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  text.reserve(bytes.size());
  const std::size_t size = bytes.size();
  for (std::size_t i = 0; i < size;) {
    const Lead lead = ReadLead(bytes[i]);
    const std::size_t good = WellFormed(lead, i, size, [&](std::size_t at) { return bytes[at]; });
    if (lead.length > 0 && good == lead.length) {
      text.append(reinterpret_cast<const char*>(&bytes[i]), lead.length);
      i += lead.length;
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

namespace {

// The length of the well-formed UTF-8 character at `at`, or 0 when the bytes there are none.
std::size_t CharacterAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const Lead lead = ReadLead(byte(at));
  return lead.length > 0 && WellFormed(lead, at, text.size(), byte) == lead.length ? lead.length : 0;
}

// The text as a message may print it: a byte that is no character, or a
// control character, becomes \xNN; everything else stays as it is.
std::string Printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharacterAt(text, at);
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (length == 0 || lead < 0x20 || lead == 0x7F) {
      shown += "\\x";
      shown += "0123456789abcdef"[lead >> 4];
      shown += "0123456789abcdef"[lead & 0xF];
      at += 1;
    } else {
      shown.append(text.substr(at, length));
      at += length;
    }
  }
  return shown;
}

}  // namespace

std::string Excerpt(std::string_view text, std::size_t most) {
  const std::string_view shown = FirstCharacters(text, most);
  return Printable(shown) + (shown.size() < text.size() ? "..." : "");
}

std::string Quote(std::string_view text, std::size_t most) {
  const std::string_view shown = FirstCharacters(text, most);
  std::string quoted = "\"";
  quoted.append(Printable(shown)).append("\"");
  if (shown.size() < text.size()) quoted.append("...");
  return quoted;
}

}  // namespace cavetap
