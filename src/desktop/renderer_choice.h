// RendererChoice: which of SDL's renderers draws the window. Where OpenGL runs
// on the processor (Mesa's llvmpipe or softpipe, what a machine without a GPU
// has), SDL's direct software path costs a tenth of it, so the automatic
// choice takes that path there and keeps the accelerated renderer on a real
// GPU; `--renderer software|accelerated` overrides it.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace cavetap {

enum class RendererChoice { Automatic, Software, Accelerated };

// "software" or "accelerated"; nothing for any other word.
std::optional<RendererChoice> ParseRendererChoice(std::string_view word);

// Whether an OpenGL driver that calls itself `glRenderer` rasterises on the processor.
bool IsSoftwareOpenGl(std::string_view glRenderer);

// What SDL's default renderer would be on this display: its name and, when it
// draws through OpenGL, the OpenGL driver's name. A short-lived child process
// finds out, so the game's own process never loads a driver it will not use
// (Mesa's software rasteriser keeps a thread per core and tens of megabytes
// once loaded, even after its renderer is gone).
struct DefaultRenderer {
  std::string name;
  std::string openGl;
};

class RendererProbe {
 public:
  // Starts the child. Call it while the process has one thread, as early as
  // possible: the child works while the game loads.
  static RendererProbe Start();
  RendererProbe() = default;
  RendererProbe(RendererProbe&& other) noexcept { *this = std::move(other); }
  RendererProbe& operator=(RendererProbe&& other) noexcept;
  ~RendererProbe();

  // Waits for the child's answer; nothing when there is none (it failed, or never started).
  std::optional<DefaultRenderer> Wait();

 private:
  int child_ = -1;
  int pipe_ = -1;
};

struct ChosenRenderer {
  SDL_Renderer* renderer = nullptr;  // null when nothing can draw (SDL_GetError says why)
  std::string said;                  // the choice and its reason, a line for the log
};

// Makes the window's renderer as chosen; the automatic choice goes by what the
// probe found (without one, it looks at the accelerated renderer it made).
ChosenRenderer CreateWindowRenderer(SDL_Window* window, RendererChoice choice, RendererProbe* probe = nullptr);

}  // namespace cavetap
