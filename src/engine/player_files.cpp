/*
 * Passes the path straight through, with no copy and no size limit applied.
 */
#include "engine/player_files.h"

namespace cavetap {

std::string HandFileToPlayer(const std::string& path) { return path; }

void ChooseFileToRead(const std::string& path, std::uintmax_t, std::function<void(const ChosenFile&)> chosen) {
  chosen(ChosenFile{path, path});
}

}  // namespace cavetap
