#include "engine/frame_clock.h"

namespace cavetap {
namespace {
// Frame and step times are sums of inexact binary fractions (1/60, 0.02); a
// step that is due "exactly" must not slip to the next frame by a rounding hair.
constexpr double kSlack = 1e-9;
}  // namespace

void FrameClock::BeginFrame(double frameSeconds) {
  frameSeconds_ = frameSeconds;
  now_ += frameSeconds;
  ++frames_;
}

bool FrameClock::BeginFixedStepIfDue() {
  const double next = static_cast<double>(fixedSteps_ + 1) * fixedSeconds_;
  if (next > now_ + kSlack) {
    inFixedStep_ = false;
    return false;
  }
  ++fixedSteps_;
  inFixedStep_ = true;
  return true;
}

}  // namespace cavetap
