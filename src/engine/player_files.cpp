#include "engine/player_files.h"

namespace cavetap {

void HandFileToPlayer(const std::string&) {}

}  // namespace cavetap
