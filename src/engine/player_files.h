// PlayerFiles: a file the player asked for, handed over, and a file the player
// picks to be read. On the desktop the files are already where the player finds
// them. In a browser, whose page has files of its own, a file handed over is
// downloaded (under its own name) into the player's downloads, and a file to be
// read is chosen in the browser's file chooser and copied into the page first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace cavetap {

// Hands `path` to the player; what the player knows it by (the path on the
// desktop, the downloaded file's name in a browser).
std::string HandFileToPlayer(const std::string& path);

// A file to be read: where the game reads it, and what the player knows it by.
struct ChosenFile {
  std::string path;
  std::string name;
};

// Asks the player for a file to read. On the desktop it is `path` itself, and
// `chosen` runs at once. In a browser the file chooser opens, and once the
// player has picked a file its first `most` bytes and one more (so that a file
// too large is still seen to be) are copied into the page and `chosen` runs,
// between frames, with the copy; a chooser closed without a pick runs nothing.
// A second ask replaces the first one's `chosen`.
void ChooseFileToRead(const std::string& path, std::uintmax_t most, std::function<void(const ChosenFile&)> chosen);

}  // namespace cavetap
