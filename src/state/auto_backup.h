// AutoBackup: the running game's backups. After 1, 5 and 20 minutes of play
// and then every hour, it asks the store to keep a copy of the saved game
// (KeyValueStore::BackUp keeps the last few of each kind). The play time counts
// from the moment the game scene started. A copy that cannot be made is
// reported in the log once, and the next moment tries again.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/component.h"

namespace cavetap {

class AutoBackup : public Component {
 public:
  struct Moment {
    double playSeconds;
    std::string_view kind;
  };
  static constexpr std::array<Moment, 3> kFirstCopies = {{{60, "1min"}, {300, "5min"}, {1200, "20min"}}};
  static constexpr double kHourSeconds = 3600;
  static constexpr std::string_view kHourlyKind = "hourly";

  // Copies made so far by this scene.
  std::int32_t taken = 0;

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  Task Schedule();
  void Take(std::string_view kind);

  double startedAt_ = 0;
  bool reported_ = false;
};

}  // namespace cavetap
