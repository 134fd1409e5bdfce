// The command line's save commands, on the saved game in the default place or
// the one `--store PATH` names:
//   cavetap export FILE             write the game to a save file
//   cavetap import FILE [--yes]     show what the file would change, ask, back up, load it
//   cavetap backups                 list the backups, newest first: N PLAYTIME GOLD FILE
//   cavetap restore N               back up the game, then bring back backup N
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace cavetap {

// Runs `arguments` (the command's name first) when it is one of the save
// commands: the exit status (0 done, 1 refused or failed, 2 not understood).
// Nothing when the first argument names another command.
std::optional<int> RunSaveCommand(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                                  std::ostream& err);

// One usage line per save command, each ending in a newline.
std::string SaveCommandsUsage();

}  // namespace cavetap
