// Backups: rotating copies of the saved game, in a folder beside it. Each copy
// is made with SQLite's online backup from the live store, so it holds one
// whole committed state, and is written under a temporary name that is renamed
// into place only once the copy is complete and on disk: a crash or a kill
// leaves a copy whole or absent, never torn. Each kind of copy keeps its last
// few; older ones make room.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace cavetap {

class Backups {
 public:
  // The kinds of copy and how many of each are kept: the running game's
  // copies after 1, 5 and 20 minutes and every hour of play, and the copies
  // the command line takes before it imports or restores.
  struct Kind {
    std::string_view name;
    int kept;
  };
  static constexpr std::array<Kind, 6> kKinds = {{
      {"1min", 3}, {"5min", 3}, {"20min", 3}, {"hourly", 6}, {"before-import", 3}, {"before-restore", 3},
  }};

  // The backups of the store at `storePath`: the folder "<name>-backups" beside it.
  explicit Backups(const std::filesystem::path& storePath);
  const std::filesystem::path& folder() const { return folder_; }

  // Copies the open database `source` as a copy of `kind` taken at
  // `playSeconds` of play (negative: not in play), then removes the oldest
  // copies of that kind beyond the number kept. The new copy's file, or an
  // empty path and why in `error`.
  std::filesystem::path Take(sqlite3* source, std::string_view kind, double playSeconds, std::string& error) const;

  struct Copy {
    int number = 0;            // 1 is the newest
    std::string kind;
    double playSeconds = -1;   // negative: not taken in play
    std::optional<std::int64_t> gold;  // the stored gold; none when the game had none yet
    std::filesystem::path file;
  };
  // Every copy that reads as a whole saved game, newest first; a damaged one is left out.
  std::vector<Copy> List() const;

  // "N PLAYTIME GOLD FILE": play time as H:MM:SS ("-" when not in play), gold in digits ("-" when none).
  static std::string Describe(const Copy& copy);

 private:
  std::filesystem::path folder_;
};

}  // namespace cavetap
