/*
 * Runs the frames in a blocking loop, then calls `finished` once.
 */
#include "desktop/frame_pump.h"

namespace cavetap {

void PumpFrames(std::function<bool(FrameTurn)> frame, std::function<void()> finished) {
  while (frame(FrameTurn{.maySleep = true})) {
  }
  finished();
}

}  // namespace cavetap
