/*
 * Advances play time by frames and hands out the fixed steps due; a step's time is its count times
 * its length, so rounding errors don't pile up.
 */
#include "engine/frame_clock.h"

#include "engine/constants.h"

namespace cavetap {

void FrameClock::BeginFrame(double frameSeconds) {
  frameSeconds_ = frameSeconds;
  now_ += frameSeconds;
  ++frames_;
}

bool FrameClock::BeginFixedStepIfDue() {
  const double next = static_cast<double>(fixedSteps_ + 1) * fixedSeconds_;
  // With 0.02 s steps and 1/60 s frames, the first frame runs no step and the second runs one.
  if (next > now_ + kTimeSlackSeconds) {
    inFixedStep_ = false;
    return false;
  }
  ++fixedSteps_;
  inFixedStep_ = true;
  return true;
}

}  // namespace cavetap
