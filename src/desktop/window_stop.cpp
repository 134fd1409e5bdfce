#include "desktop/window_stop.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "engine/engine.h"

namespace cavetap {
namespace {

// A signal handler and the display library's error handler are plain
// functions that take no context, so what they need lives here, set only
// while a window is open.
std::atomic<bool> stopRequested{false};
Engine* playing = nullptr;

void Write(const char* text) {
  const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void OnStopSignal(int) {
  stopRequested.store(true);
  ::alarm(WindowStop::kMostNoticeSeconds);  // the loop is given this long to see it
}

void OnQuitOverdue(int) {
  Write("cavetap: the game took too long to close; every played frame is saved\n");
  ::_exit(1);
}

// Xlib's handler for a lost connection: called on the thread that was using
// the display, between frames, with every frame's commit already made.
int OnLostDisplay(void*) {
  Write("cavetap: the display went away; the game is saved and closes\n");
  if (playing != nullptr) playing->Quit();  // the quit steps, committed and synced
  ::_exit(1);
}

}  // namespace

WindowStop::WindowStop(Engine& engine) {
  playing = &engine;
  stopRequested.store(false);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  action.sa_handler = OnQuitOverdue;
  sigaction(SIGALRM, &action, nullptr);
}

WindowStop::~WindowStop() {
  playing = nullptr;
  // The rest of the way out is short; the alarm, if set, still stands guard over it.
}

void WindowStop::WatchDisplay() {
  // The display library is the one the window's library loaded; none is loaded by us.
  void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(xlib, "XSetIOErrorHandler"))) set(OnLostDisplay);
  ::dlclose(xlib);  // it stays loaded: the window's library holds it
}

bool WindowStop::Requested() { return stopRequested.load(); }

void WindowStop::Quitting() {
  if (Requested()) ::alarm(kMostQuitSeconds);
}

}  // namespace cavetap
