// The browser runs the frames: one per animation frame (requestAnimationFrame),
// the workers' queued jobs after each, and the page stays responsive between.
// A hidden page gets no animation frames, so the page runs one more itself
// when it is hidden or closed (cavetap_page_frame): what was pressed last is
// played and stored before the saved game is copied.
#include <emscripten.h>

#include <memory>

#include "desktop/frame_pump.h"
#include "engine/worker.h"

namespace cavetap {
namespace {

struct Pump {
  std::function<bool(FrameTurn)> frame;
  std::function<void()> finished;
};

// The pump whose frames run, or null.
Pump*& Running() {
  static Pump* running = nullptr;
  return running;
}

void OneFrame(void* state) {
  auto* pump = static_cast<Pump*>(state);
  const bool going = pump->frame(FrameTurn{.maySleep = false});
  Worker::RunQueuedJobs();
  // The page counts the frames (its tests wait on them).
  EM_ASM({ Module.cavetapFrames = (Module.cavetapFrames || 0) + 1; });
  if (going) return;
  emscripten_cancel_main_loop();
  Running() = nullptr;
  pump->finished();
  delete pump;
}

}  // namespace

void PumpFrames(std::function<bool(FrameTurn)> frame, std::function<void()> finished) {
  auto* pump = new Pump{std::move(frame), std::move(finished)};
  Running() = pump;
  emscripten_set_main_loop_arg(&OneFrame, pump, 0, /*simulate_infinite_loop=*/0);
}

}  // namespace cavetap

extern "C" {

// One frame now, outside the browser's animation frames (nothing once the game has ended).
EMSCRIPTEN_KEEPALIVE void cavetap_page_frame() {
  if (auto* pump = cavetap::Running()) cavetap::OneFrame(pump);
}

}
