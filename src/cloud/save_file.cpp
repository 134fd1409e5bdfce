/*
 * Wraps a cloud record in a checked text file, unwraps it again and does the disk work.
 * SaveFileText and ReadSaveFile are a pair: the first writes the length and checksum that the
 * second verifies before ParseCloudRecord sees the record. WriteFileWhole and ReadFileWhole move
 * plain bytes and know nothing of the format, so a caller joins the two halves. Failures come back
 * as short texts that say what went wrong.
 */
#include "cloud/save_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/decimal.h"
#include "engine/words.h"

namespace cavetap {
namespace {

// Fills the digits from the right and keeps leading zeros, as ParseHex8 insists on eight: 0x2a
// becomes "0000002a".
std::string Hex8(std::uint32_t value) {
  char text[9];
  for (int i = 7; i >= 0; --i) {
    text[i] = "0123456789abcdef"[value & 0xf];
    value >>= 4;
  }
  return std::string(text, 8);
}

bool LooksBinary(std::string_view bytes) {
  for (const char c : bytes) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters, so UTF-8 text would be refused.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n' && c != '\r' && c != '\t') || byte == 0x7f) return true;
  }
  return false;
}

// The value of "NAME=VALUE" in `word`, or an empty view.
std::string_view Setting(std::string_view word, std::string_view name) {
  // A name with nothing after the equals sign is treated like a missing one: "length=" gives an
  // empty view, "length=2051" gives "2051".
  if (word.size() <= name.size() + 1 || !word.starts_with(name) || word[name.size()] != '=') return {};
  return word.substr(name.size() + 1);
}

std::optional<std::uint32_t> ParseHex8(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // Eight hex digits always fit 32 bits; the pointer check refuses a text that stops being hex
  // midway, such as "12g45678".
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

SaveFileError Refused(std::string message) { return SaveFileError{std::move(message)}; }

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      // Each entry is the effect of eight one-bit steps on a byte, so the loop below needs one
      // lookup per byte. For n = 128, seven shifts leave 1 and the eighth step gives 0xedb88320.
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  std::uint32_t crc = 0xffffffffu;
  for (const char c : bytes) crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xff] ^ (crc >> 8);
  return crc ^ 0xffffffffu;
}

SaveSummary Summarize(const CloudRecord& record) {
  // Fields 1, 2 and 10 are Gem, Gold and GroundLevel; the characters' level
  // and bought flag follow the buildings' pairs after field 21.
  constexpr std::size_t kFirstCharacter = 21 + 2 * kCloudRecordBuildings;
  SaveSummary summary;
  summary.gems = static_cast<std::int32_t>(record.fields[0]);
  summary.gold = record.fields[1];
  summary.caves = static_cast<std::int32_t>(record.fields[9]);
  for (std::int32_t n = 0; n < kCloudRecordCharacters; ++n) {
    // The first character has its level at index 111 (21 + 2 * 45) and its flag at 112; the last
    // has its flag at 486, just before the event characters' flags.
    if (record.fields[kFirstCharacter + 2 * static_cast<std::size_t>(n) + 1] == 1) ++summary.charactersBought;
  }
  return summary;
}

std::optional<std::string> WriteFileWhole(const std::filesystem::path& file, const std::string& text) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  // A new file of a name no one else uses, in the same folder, made here and
  // nowhere else (never through a link someone placed), the player's alone to read.
  std::string partial = file.string() + ".XXXXXX.partial";
  // The call replaces the X's inside partial itself, so the rename and unlink below use the real
  // name; the number is the length of the suffix after them. The same folder keeps the rename
  // within one file system.
  const int fd = ::mkstemps(partial.data(), static_cast<int>(std::string_view(".partial").size()));
  if (fd < 0) return "it cannot be written (" + std::string(std::strerror(errno)) + ")";
  bool written = true;
  for (std::size_t at = 0; written && at < text.size();) {
    const ssize_t wrote = ::write(fd, text.data() + at, text.size() - at);
    // A signal cut in before anything was written, so the same offset is tried again.
    if (wrote < 0 && errno == EINTR) continue;
    written = wrote > 0;
    if (written) at += static_cast<std::size_t>(wrote);
  }
  // The data is flushed before the rename, so the final name does not point at unwritten contents.
  // The error code is kept now because close and unlink may overwrite errno.
  const int code = written ? (::fsync(fd) == 0 ? 0 : errno) : errno;
  ::close(fd);
  if (!written || code != 0) {
    ::unlink(partial.c_str());
    return "it cannot be written (" + std::string(std::strerror(code)) + ")";
  }
  if (::rename(partial.c_str(), file.c_str()) != 0) {
    const int renameCode = errno;
    ::unlink(partial.c_str());
    return "it cannot be put in place (" + std::string(std::strerror(renameCode)) + ")";
  }
  // The rename itself reaches the disk.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return std::nullopt;
}

std::optional<std::string> ReadFileWhole(const std::filesystem::path& file, std::string& problem,
                                         std::uintmax_t most) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    problem = std::filesystem::exists(file, error) ? "it is not a file" : "there is no such file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problem = "it cannot be opened (" + std::string(std::strerror(errno)) + ")";
    return std::nullopt;
  }
  // Read no more than the bound and one byte: a larger file is no saved game, whatever it grows to.
  std::string bytes(static_cast<std::size_t>(most) + 1, '\0');
  // Reaching the end early sets the fail and end bits, not the bad one, so a short file is the
  // normal case and gcount tells its size.
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) {
    problem = "it cannot be read";
    return std::nullopt;
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > most) {
    problem = "it is larger than " + std::to_string(most / (1024 * 1024)) + " MB, far more than a saved game";
    return std::nullopt;
  }
  return bytes;
}

std::filesystem::path DefaultSaveFilePath() {
  constexpr const char* kName = "cavetap-save.txt";
  // A relative path is passed over here, as it is for the config folder and the entries read
  // below.
  if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents != nullptr && *documents == '/') {
    return std::filesystem::path(documents) / kName;
  }
  const char* homeText = std::getenv("HOME");
  const std::filesystem::path home = homeText != nullptr && *homeText != '\0' ? homeText : ".";
  const char* configText = std::getenv("XDG_CONFIG_HOME");
  const std::filesystem::path config =
      configText != nullptr && *configText == '/' ? std::filesystem::path(configText) : home / ".config";
  // A line such as XDG_DOCUMENTS_DIR="$HOME/Dokumente".
  std::ifstream dirs(config / "user-dirs.dirs");
  // A missing file yields no lines, so the search falls through to Documents under the home
  // folder.
  for (std::string line; std::getline(dirs, line);) {
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    if (!line.starts_with(kKey) || !line.ends_with('"')) continue;
    std::string folder = line.substr(kKey.size(), line.size() - kKey.size() - 1);
    // The 5 is the length of "$HOME": with home "/home/u", "$HOME/Dokumente" becomes
    // "/home/u/Dokumente".
    if (folder.starts_with("$HOME")) folder = home.string() + folder.substr(5);
    if (folder.starts_with('/')) return std::filesystem::path(folder) / kName;
  }
  return home / "Documents" / kName;
}

std::string SaveFileText(std::string_view record) {
  // Length and checksum cover the record alone, not the newline after it, which ReadSaveFile
  // strips before comparing.
  return std::string(kSaveFileFormat) + " " + std::to_string(kSaveFileVersion) + " length=" +
         std::to_string(record.size()) + " crc32=" + Hex8(Crc32(record)) + "\n" + std::string(record) + "\n";
}

std::variant<CloudRecord, SaveFileError> ReadSaveFile(std::string_view bytes, const CloudRecordLimits& limits) {
  if (bytes.empty()) return Refused("the file is empty");
  if (LooksBinary(bytes)) return Refused("the file is not text: it holds binary data, not a saved game");

  const std::size_t newline = bytes.find('\n');
  std::string_view first = bytes.substr(0, newline);
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  const auto words = SplitWords(first);
  if (words.empty() || words[0] != kSaveFileFormat) {
    // A file cut inside its first line still begins like one.
    if (newline == std::string_view::npos && !first.empty() &&
        (kSaveFileFormat.starts_with(first) || first.starts_with(kSaveFileFormat))) {
      // "cavetap-sa" with no newline ends up here, while the same text followed by a newline is
      // called a foreign file.
      return Refused("the file is cut short: the saved game is missing");
    }
    return Refused("this is not a cavetap save file: it does not begin with \"" + std::string(kSaveFileFormat) + "\"");
  }
  if (words.size() < 2) return Refused("the file is cut short: the saved game is missing");
  const auto version = ParseInt32(words[1]);
  if (!version) return Refused("the first line of the file is damaged: the version is not a number");
  // Checked before the rest of the line, so a file of another version is named as such even if its
  // other words differ.
  if (*version != kSaveFileVersion) {
    return Refused("the file was saved in version " + std::to_string(*version) +
                   " of the save format; this game reads version " + std::to_string(kSaveFileVersion));
  }
  if (newline == std::string_view::npos) return Refused("the file is cut short: the saved game is missing");
  const auto length = words.size() == 4 ? ParseInt32(Setting(words[2], "length")) : std::nullopt;
  const auto crc = words.size() == 4 ? ParseHex8(Setting(words[3], "crc32")) : std::nullopt;
  // A negative length has to stop here, because the cast to size_t below would turn it into a huge
  // number.
  if (!length || *length < 0 || !crc) {
    return Refused("the first line of the file is damaged: it should read \"" + std::string(kSaveFileFormat) + " " +
                   std::to_string(kSaveFileVersion) + " length=N crc32=XXXXXXXX\"");
  }

  std::string_view record = bytes.substr(newline + 1);
  // One line ending is dropped, LF or CRLF, and a missing one is accepted. Further blank lines
  // count as record bytes and make it too long.
  if (record.ends_with('\n')) record.remove_suffix(1);
  if (record.ends_with('\r')) record.remove_suffix(1);
  const auto expected = static_cast<std::size_t>(*length);
  if (record.size() < expected) {
    return Refused("the file is cut short: it holds " + std::to_string(record.size()) + " of the " +
                   std::to_string(expected) + " bytes of the saved game");
  }
  if (record.size() > expected || Crc32(record) != *crc) {
    return Refused("the file was changed or damaged after it was saved: its checksum does not match");
  }
  // A matching checksum shows only that the bytes are unchanged; whether the values are possible
  // is decided here.
  auto parsed = ParseCloudRecord(record, limits);
  if (auto* error = std::get_if<CloudRecordError>(&parsed)) {
    return Refused("the saved game in the file is not valid: " + error->message);
  }
  return std::get<CloudRecord>(std::move(parsed));
}

}  // namespace cavetap
