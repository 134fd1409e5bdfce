// WindowStop: how the window ends when the player does not close it. SIGTERM
// and SIGINT ask the loop to quit the way a close does (quit steps, the store
// synced); should the loop not take the request within a few seconds, or the
// quit then not end within half a minute, the process ends there, with every
// frame's commit already in the store. A display that goes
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
  // The loop has taken the request and quits now: it is given kMostQuitSeconds.
  static void Quitting();

  // How long the loop may take to see a signal's request, and then to quit,
  // before the process ends regardless. Generous: a build with the sanitizers
  // quits many times slower than a player's, and only a hang must end here.
  static constexpr unsigned kMostNoticeSeconds = 30;
  static constexpr unsigned kMostQuitSeconds = 90;
};

}  // namespace cavetap
