/*
 * Builds the store's path from the environment: an unset or relative XDG_DATA_HOME gives way to
 * HOME, and an unset or empty HOME to the working directory.
 */
#include "desktop/store_location.h"

#include <cstdlib>

namespace cavetap {

std::filesystem::path DefaultStorePath() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (dataHome != nullptr && *dataHome == '/') {
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home != nullptr && *home != '\0' ? home : ".") / ".local" / "share";
  }
  return base / "cavetap" / "store.db";
}

}  // namespace cavetap
