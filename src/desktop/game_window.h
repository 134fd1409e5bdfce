// GameWindow: the game played in a real window. It opens a portrait window
// ("cavetap", 540x960 unless told otherwise, resizable, HiDPI-aware, its size
// and place remembered between runs), draws the scene through the view, and
// runs the engine's frame loop on real time: fixed steps catch up with the
// time that passed, a stalled frame is cut short, the picture is presented
// only when it changed, and while nothing moves the loop sleeps until the next
// event or the game's next tick. The store is committed when the window loses
// focus or is hidden; closing it, SIGINT and SIGTERM quit the game the way it
// always quits (its quit steps run and the store is synced). The renderer is
// chosen as desktop/renderer_choice.h says, and the choice is said in the log,
// which the window echoes to standard error.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "desktop/renderer_choice.h"
#include "engine/camera.h"

namespace cavetap {

class Engine;
class LayoutBook;
class SpriteBank;

struct WindowOptions {
  std::optional<ScreenSize> size;         // --window WxH; empty: the remembered size, else 540x960
  bool fullscreen = false;                // --fullscreen
  RendererChoice renderer = RendererChoice::Automatic;  // --renderer software|accelerated
  RendererProbe* probe = nullptr;         // what the automatic choice goes by, started early
  std::filesystem::path geometryFile;     // where the window's size and place are kept
  // --frame-times FILE: a line for each drawn frame, the milliseconds it took
  // from its events to its picture sent to the screen (for the figures).
  std::filesystem::path frameTimes;
  // --frame-step SECONDS: each frame plays this much of the game's time,
  // whatever the clock says, so that the same frames make the same picture
  // (the page's tests compare its two renderers so); 0: the time that passed.
  double frameStep = 0;
};

// Why no window can open: no display to open it on. Nothing when one can.
std::optional<std::string> MissingDisplay();

// Plays the launched game until it quits; the exit status (0, or 1 with `error` set).
int RunGameWindow(Engine& engine, const LayoutBook& layout, const WindowOptions& options, std::string& error,
                  SpriteBank* sprites = nullptr);

}  // namespace cavetap
