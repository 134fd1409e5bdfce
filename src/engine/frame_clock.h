// FrameClock: play time as the frame loop sees it. Frames advance it by their
// length; fixed steps of a constant length (0.02 s by default) catch up with
// it before each frame's update, as many as are due. Every timed sequence reads
// this one clock, so all of them agree on what "now" is within a frame.
#pragma once

#include <cstdint>

#include "engine/constants.h"

namespace cavetap {

class FrameClock {
 public:

  explicit FrameClock(double fixedSeconds = kDefaultFixedSeconds) : fixedSeconds_(fixedSeconds) {}

  // Seconds of play since launch, as of the current frame (or fixed step).
  double Now() const { return inFixedStep_ ? FixedNow() : now_; }
  // Length of the step being run: a fixed step's inside the fixed steps, else the frame's.
  double DeltaTime() const { return inFixedStep_ ? fixedSeconds_ : frameSeconds_; }
  double FixedDeltaTime() const { return fixedSeconds_; }
  bool inFixedStep() const { return inFixedStep_; }

  // Frames and fixed steps begun so far; the first frame is number 1.
  std::uint64_t frameIndex() const { return frames_; }
  std::uint64_t fixedIndex() const { return fixedSteps_; }

  // Driven by the frame loop.
  void BeginFrame(double frameSeconds);
  // Begins the next fixed step if one is due by the frame's time.
  bool BeginFixedStepIfDue();
  void EndFixedSteps() { inFixedStep_ = false; }

 private:
  double FixedNow() const { return static_cast<double>(fixedSteps_) * fixedSeconds_; }

  double fixedSeconds_;
  double frameSeconds_ = 0;
  double now_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t fixedSteps_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace cavetap
