// In a browser there are no signals to take and no display to lose: the page
// ends the game when it closes, and every frame's commit is already kept.
#include "desktop/window_stop.h"

namespace cavetap {

WindowStop::WindowStop(Engine&) {}
WindowStop::~WindowStop() = default;
void WindowStop::WatchDisplay() {}
bool WindowStop::Requested() { return false; }
void WindowStop::Quitting() {}

}  // namespace cavetap
