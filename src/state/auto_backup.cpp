/*
 * Runs one endless sequence that sleeps until the next backup moment and then has the store make
 * the copy.
 */
#include "state/auto_backup.h"

#include <string>

#include "engine/engine.h"
#include "engine/inspector.h"

namespace cavetap {

void AutoBackup::Start() {
  startedAt_ = engine().time().Now();
  StartSequence(Schedule());
}

Task AutoBackup::Schedule() {
  double at = 0;
  for (const Moment& moment : kFirstCopies) {
    // The moments count from the start, so each wait is a difference: 60, 240 and 900 seconds,
    // then 2400 up to the hour.
    co_await WaitSeconds(moment.playSeconds - at);
    at = moment.playSeconds;
    Take(moment.kind);
  }
  co_await WaitSeconds(kHourSeconds - at);
  for (;;) {
    Take(kHourlyKind);
    co_await WaitSeconds(kHourSeconds);
  }
}

void AutoBackup::Take(std::string_view kind) {
  std::string error;
  // An empty file name with an empty error counts as neither success nor failure. A success arms
  // the warning again.
  const auto file = engine().store().BackUp(kind, engine().time().Now() - startedAt_, error);
  if (!file.empty()) {
    ++taken;
    reported_ = false;
  } else if (!error.empty() && !reported_) {
    engine().log().Warning("No backup of the saved game could be made: " + error);
    reported_ = true;
  }
}

void AutoBackup::Expose(Inspector& inspector) { inspector.Expose("AutoBackup", *this).Field("taken", taken); }

}  // namespace cavetap
