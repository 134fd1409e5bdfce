// FramePump: who runs the window's frames. On the desktop a plain loop (the
// frame itself sleeps while nothing moves); in the browser the browser does,
// once per animation frame, with the queued worker jobs run between frames.
#pragma once

#include <functional>

namespace cavetap {

// Whether a frame may sleep until something happens (never in a browser, whose
// page must hand control back after each frame).
struct FrameTurn {
  bool maySleep = true;
};

// Runs `frame` until it returns false, then `finished`. On the desktop this
// returns after `finished`; in the browser it returns at once, and the frames
// (and `finished`) run later, driven by the page.
void PumpFrames(std::function<bool(FrameTurn)> frame, std::function<void()> finished);

}  // namespace cavetap
