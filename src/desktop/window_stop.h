// WindowStop: how the window ends when the player does not close it. SIGTERM
// and SIGINT ask the loop to quit the way a close does (quit steps, the store
// synced); should the process still be running a few seconds later, it ends
// there, with every frame's commit already in the store. A display that goes
// away commits the game and ends the process at once, before the windowing
// library's own ending can wait on threads that never answer.
#pragma once

namespace cavetap {

class Engine;

class WindowStop {
 public:
  // Made before the window's libraries start, so that the signals stay ours.
  explicit WindowStop(Engine& engine);
  ~WindowStop();
  WindowStop(const WindowStop&) = delete;
  WindowStop& operator=(const WindowStop&) = delete;

  // Once the display is open: its loss is caught from here on.
  void WatchDisplay();
  // True once a signal asked the game to end.
  static bool Requested();

  // How long a quit may take after a signal before the process ends regardless.
  static constexpr unsigned kMostQuitSeconds = 5;
};

}  // namespace cavetap
