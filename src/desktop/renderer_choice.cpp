/*
 * Picks the SDL renderer for the window and words the choice for the log. A forked child can try a
 * hidden window early and send the names of its renderer and OpenGL driver through a pipe;
 * CreateWindowRenderer later waits for them and decides before touching the real window. Without
 * that answer it opens an accelerated renderer on the real window, reads the driver's name there,
 * and swaps it for the software one when OpenGL runs on the processor. A null renderer in the
 * result means that the last attempt failed too.
 */
#include "desktop/renderer_choice.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <utility>

namespace cavetap {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
using GlGetString = const unsigned char* (*)(unsigned);

std::string Lower(std::string_view text) {
  std::string lower(text);
  // std::tolower is undefined for negative values, so each byte passes through unsigned char.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The OpenGL driver's own name, when the renderer draws through OpenGL.
std::string OpenGlName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return {};
  // The prefix takes in "opengl", "opengles" and "opengles2" alike.
  if (std::string_view(info.name).substr(0, 6) != "opengl") return {};
  // glGetString answers only for a current context.
  if (SDL_GL_GetCurrentContext() == nullptr) return {};
  auto getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

std::string RendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr ? info.name : "unknown";
}

SDL_Renderer* Software(SDL_Window* window) { return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE); }

// In the child: the default renderer of a hidden window, as "NAME\nOPENGL\n".
std::string Probe() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return {};
  std::string answer;
  if (SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN)) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
      // Both line ends are sent even when there is no OpenGL name: "metal\n\n" is a full answer,
      // while an empty string means that no renderer opened.
      answer = RendererName(renderer) + "\n" + OpenGlName(renderer) + "\n";
      SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(window);
  }
  return answer;
}

ChosenRenderer Decide(SDL_Window* window, const DefaultRenderer& found) {
  ChosenRenderer chosen;
  // With index -1, SDL lets SDL_RENDER_DRIVER win over the flags, so the probe can get "software"
  // although it asked for an accelerated renderer.
  if (found.name == "software") {
    chosen.renderer = Software(window);
    chosen.said = "the window draws with SDL's software renderer, the one SDL_RENDER_DRIVER names";
  } else if (IsSoftwareOpenGl(found.openGl)) {
    chosen.renderer = Software(window);
    chosen.said = "the window draws with SDL's software renderer: OpenGL here is " + found.openGl +
                  ", which rasterises on the processor";
  } else {
    chosen.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (chosen.renderer == nullptr) {
      chosen.renderer = Software(window);
      chosen.said = "the window draws with SDL's software renderer: no accelerated renderer opens here";
    } else {
      const std::string gl = OpenGlName(chosen.renderer);
      chosen.said = "the window draws with SDL's " + RendererName(chosen.renderer) + " renderer" +
                    (gl.empty() ? "" : " (" + gl + ")");
    }
  }
  return chosen;
}

}  // namespace

// The match is exact, case included: "Software" gives nothing.
std::optional<RendererChoice> ParseRendererChoice(std::string_view word) {
  if (word == "software") return RendererChoice::Software;
  if (word == "accelerated") return RendererChoice::Accelerated;
  return std::nullopt;
}

// Looks for the names of Mesa's processor rasterisers anywhere in the text, in any case. An empty
// name matches neither, so a renderer without OpenGL is kept.
bool IsSoftwareOpenGl(std::string_view glRenderer) {
  const std::string name = Lower(glRenderer);
  return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
}

RendererProbe RendererProbe::Start() {
  RendererProbe probe;
  int ends[2];
  if (::pipe(ends) != 0) return probe;
  // The child has its own copy of the process, so the SDL it starts leaves the parent's untouched.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    // What the libraries say while they look (a display that is not there, a
    // missing runtime folder) is not the player's business: the game says
    // itself what it cannot do, once, and a refusal is not mixed with it.
    if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) {
      ::dup2(quiet, STDERR_FILENO);
      ::close(quiet);
    }
    const std::string answer = Probe();
    // The result can be ignored because Wait takes an answer without both line ends as none.
    const ssize_t written = ::write(ends[1], answer.data(), answer.size());
    static_cast<void>(written);
    ::_exit(0);  // nothing of the parent's is wound down here
  }
  ::close(ends[1]);
  // The parent's write end has to be closed by now: while it stayed open, Wait would never see the
  // end of the pipe.
  if (child < 0) {
    ::close(ends[0]);
    return probe;
  }
  probe.child_ = child;
  probe.pipe_ = ends[0];
  return probe;
}

// Swapping hands this probe's former child and pipe to `other`, whose destructor ends and reaps
// them.
RendererProbe& RendererProbe::operator=(RendererProbe&& other) noexcept {
  std::swap(child_, other.child_);
  std::swap(pipe_, other.pipe_);
  return *this;
}

// The kill comes first so that Wait does not block on a child that is still probing. After an
// earlier Wait both members are -1 and nothing happens.
RendererProbe::~RendererProbe() {
  if (child_ > 0) ::kill(child_, SIGKILL);
  Wait();
}

// Blocks until the child closes its end of the pipe, then reaps it. The answer can be taken once:
// the pipe is -1 afterwards, so a second call returns nothing.
std::optional<DefaultRenderer> RendererProbe::Wait() {
  if (pipe_ < 0) return std::nullopt;
  std::string answer;
  char buffer[256];
  for (ssize_t got = 0; (got = ::read(pipe_, buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      // A signal that interrupts the read is no error; the read is tried again.
      if (errno == EINTR) continue;
      break;
    }
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_);
  pipe_ = -1;
  if (child_ > 0) ::waitpid(child_, nullptr, 0);
  child_ = -1;
  const std::size_t first = answer.find('\n');
  const std::size_t second = first == std::string::npos ? first : answer.find('\n', first + 1);
  if (second == std::string::npos) return std::nullopt;
  // For "opengl\nllvmpipe\n" the line ends are at 6 and 15, so the name is the first 6 characters
  // and the driver the 15 - 6 - 1 = 8 from position 7.
  return DefaultRenderer{answer.substr(0, first), answer.substr(first + 1, second - first - 1)};
}

ChosenRenderer CreateWindowRenderer(SDL_Window* window, RendererChoice choice, RendererProbe* probe) {
  // The software renderer writes straight into the window's own pixels, not
  // through a texture of an OpenGL renderer made for it behind the scenes.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  ChosenRenderer chosen;
  if (choice == RendererChoice::Software) {
    chosen.renderer = Software(window);
    chosen.said = "the window draws with SDL's software renderer, as --renderer asks";
    return chosen;
  }
  if (choice == RendererChoice::Automatic && probe != nullptr) {
    // A probe that failed falls through, and the renderer is tried on the real window instead.
    if (auto found = probe->Wait()) return Decide(window, *found);
  }
  chosen.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (chosen.renderer == nullptr) {
    chosen.renderer = Software(window);
    chosen.said = "the window draws with SDL's software renderer: no accelerated renderer opens here";
    return chosen;
  }
  const std::string name = RendererName(chosen.renderer);
  const std::string gl = OpenGlName(chosen.renderer);
  // An explicit request is kept even when the driver turns out to rasterise on the processor; only
  // the automatic choice goes on to check that.
  if (choice == RendererChoice::Accelerated) {
    chosen.said = "the window draws with SDL's " + name + " renderer" + (gl.empty() ? "" : " (" + gl + ")") +
                  ", as --renderer asks";
    return chosen;
  }
  if (name == "software") {
    chosen.said = "the window draws with SDL's software renderer, the one SDL_RENDER_DRIVER names";
    return chosen;
  }
  if (!IsSoftwareOpenGl(gl)) {
    chosen.said = "the window draws with SDL's " + name + " renderer" + (gl.empty() ? "" : " (" + gl + ")");
    return chosen;
  }
  // OpenGL on the processor: the direct software path does the same for far less.
  SDL_DestroyRenderer(chosen.renderer);
  // The accelerated renderer had to be destroyed first, since SDL allows a window one renderer at
  // a time. `gl` is a copy, so it outlives that renderer.
  chosen.renderer = Software(window);
  chosen.said = "the window draws with SDL's software renderer: OpenGL here is " + gl +
                ", which rasterises on the processor";
  return chosen;
}

}  // namespace cavetap
