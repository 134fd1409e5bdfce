/*
 * Walks one arrow through the steps, with the current step kept in data_.TutorialStep. Start sets
 * it to kTutorialSteps, one past the last step, so Advance has no effect until Restart sets it to
 * 0. MoveArrow checks nothing itself and relies on its callers for a valid step.
 */
#include "ui/tutorial.h"

#include <string>

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/required.h"
#include "state/data_controller.h"

namespace cavetap {

Tutorial::Tutorial(DataController& data, const TutorialParts& parts)
    : data_(data), arrows_(RequireAll(parts.arrows, "the tutorial's arrows")) {}

void Tutorial::Start() { data_.TutorialStep = kTutorialSteps; }

void Tutorial::MoveArrow(std::int32_t from) {
  arrows_[static_cast<std::size_t>(from)]->SetActive(false);
  arrows_[static_cast<std::size_t>(from) + 1]->SetActive(true);
  data_.TutorialStep = from + 1;
}

void Tutorial::Advance(std::int32_t from) {
  // With six steps, `from` may be 0 to 4: step 5 has no next arrow, and going on would index past
  // the array.
  if (from < 0 || from + 1 >= kTutorialSteps || data_.TutorialStep != from) return;
  MoveArrow(from);
}

void Tutorial::Restart() {
  data_.TutorialStep = 0;
  arrows_[0]->SetActive(true);
}

void Tutorial::AfterCaveUnlock() {
  if (data_.CavesOpen == 0) return;
  MoveArrow(0);
}

void Tutorial::Expose(Inspector& inspector) {
  auto target = inspector.Expose("Interface", *this);
  for (int i = 0; i < kTutorialSteps; ++i) target.Widget("startbutton" + std::to_string(i), arrows_[i]);
  target.Call("TutoCaveUnlock", [this] { AfterCaveUnlock(); });
}

}  // namespace cavetap
