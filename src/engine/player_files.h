// PlayerFiles: a file the player asked for, handed over. On the desktop the
// file is already where the player finds it; in a browser, whose files live in
// the page, it is downloaded (under its own name) into the player's downloads.
#pragma once

#include <string>

namespace cavetap {

void HandFileToPlayer(const std::string& path);

}  // namespace cavetap
