// The picture: one full frame of the field with the build panel open on the
// character page, drawn by the software renderer at 1080x1920, against one
// copy of a full-screen texture with the same renderer (the floor of any
// frame); a frame in which nothing changed against the full frame; launching
// to the first drawn frame against launching the console on the same store; a
// first launch with an empty art cache against a warm one;
// and the process's peak memory once all ten languages' fonts are in use.
// Each benchmark reports its ratio to its peer as the counter "ratio".
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "bench_support.h"
#include "console/console_driver.h"
#include "console/console_view.h"
#include "lang/languages.h"
#include "view/layout_book.h"
#include "view/layout_mark.h"

namespace cavetap {
namespace {

using Clock = std::chrono::steady_clock;

ConsoleOptions Options() {
  ConsoleOptions options;
  options.clock = ParseLocalIso("2026-12-22T18:00:00");
  return options;
}

void Run(ConsoleDriver& game, const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out;
  game.Run(in, out);
}

// A played game with the build panel open on its character page.
std::unique_ptr<ConsoleDriver> GameWithCharacterPage() {
  auto game = std::make_unique<ConsoleDriver>(Options(), bench::Data());
  Run(*game, "set FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 3\n"
             "call Interface.Createpn\ncall Interface.Unitpa\nwait 1\n");
  return game;
}

// The view of a game as a launch shows it: its layout checked unless the
// player's cache holds the mark that it passed before.
std::unique_ptr<ConsoleView> Shown(std::unique_ptr<ConsoleView> view, const std::string& error) {
  if (!view) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
  view->view().KeepLayoutMark(LayoutMark::DefaultFile(), bench::Data().digest);
  view->Update();
  return view;
}

std::unique_ptr<ConsoleView> ViewOf(ConsoleDriver& game) {
  std::string error;
  auto view = ConsoleView::Open(game.engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
  return Shown(std::move(view), error);
}

// A launch as the window's: the view opens beside the game's build, then shows it.
struct Launched {
  std::unique_ptr<ConsoleDriver> game;
  std::unique_ptr<ConsoleView> view;
};
Launched Launch() {
  const ConsoleOptions options = Options();
  auto opening = ConsoleView::Begin(LayoutBook::DefaultFile(GameData::DefaultFolder()), options.screen);
  Launched launched;
  launched.game = std::make_unique<ConsoleDriver>(options, bench::Data());
  std::string error;
  launched.view = Shown(ConsoleView::Finish(std::move(opening), launched.game->engine(), error), error);
  return launched;
}

// One full-screen texture with the software renderer at 1080x1920, copied
// over the whole output: the floor of any frame.
class FullScreenCopy {
 public:
  FullScreenCopy() {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(source, nullptr, 0x80336699);
    texture_ = SDL_CreateTextureFromSurface(renderer_, source);
    SDL_FreeSurface(source);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  }
  ~FullScreenCopy() {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
  }
  FullScreenCopy(const FullScreenCopy&) = delete;
  FullScreenCopy& operator=(const FullScreenCopy&) = delete;
  // Seconds one copy takes.
  double Time() {
    const auto start = Clock::now();
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderFlush(renderer_);
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

 private:
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

double FullScreenCopySeconds() {
  FullScreenCopy copy;
  constexpr int kCopies = 40;
  double seconds = 0;
  for (int i = 0; i < kCopies; ++i) seconds += copy.Time();
  return seconds / kCopies;
}

double FullFrameSeconds(ConsoleView& view, int frames) {
  const auto start = Clock::now();
  for (int i = 0; i < frames; ++i) {
    view.view().renderer().Invalidate();
    view.view().Prepare(0);
    view.view().Draw();
  }
  return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

// A frame drawn whole, each beside a copy of the full-screen texture.
void BM_FullFrame(benchmark::State& state) {
  auto game = GameWithCharacterPage();
  auto view = ViewOf(*game);
  FullScreenCopy copy;
  double spent = 0, floor = 0;
  for (auto _ : state) {
    floor += copy.Time();
    const auto start = Clock::now();
    view->view().renderer().Invalidate();
    view->view().Prepare(0);
    view->view().Draw();
    const double frame = std::chrono::duration<double>(Clock::now() - start).count();
    spent += frame;
    state.SetIterationTime(frame);
  }
  state.counters["copy_ms"] = benchmark::Counter(floor / static_cast<double>(state.iterations()) * 1e3);
  state.counters["ratio"] = spent / floor;  // target: at most 4
}
BENCHMARK(BM_FullFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FullScreenCopy(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FullScreenCopySeconds());
}
BENCHMARK(BM_FullScreenCopy)->Unit(benchmark::kMillisecond);

// A frame whose picture did not change: the walk finds nothing new and nothing is drawn.
void BM_UnchangedFrame(benchmark::State& state) {
  auto game = GameWithCharacterPage();
  auto view = ViewOf(*game);
  view->view().Draw();
  const double full = FullFrameSeconds(*view, 10);
  double spent = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const bool changed = view->view().Prepare(0);
    if (changed) view->view().Draw();
    spent += std::chrono::duration<double>(Clock::now() - start).count();
    ++frames;
  }
  state.counters["ratio"] = spent / static_cast<double>(frames) / full;  // target: under 0.02
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

// From nothing to the first drawn frame, against the console's launch alone,
// side by side: each iteration is one launch of each.
void BM_LaunchToFirstFrame(benchmark::State& state) {
  double console = 0, spent = 0;
  for (auto _ : state) {
    {
      const auto start = Clock::now();
      ConsoleDriver game(Options(), bench::Data());
      console += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const auto start = Clock::now();
    const Launched launched = Launch();
    launched.view->view().Draw();
    const double launch = std::chrono::duration<double>(Clock::now() - start).count();
    spent += launch;
    state.SetIterationTime(launch);
  }
  state.counters["console_ms"] = benchmark::Counter(console / static_cast<double>(state.iterations()) * 1e3);
  state.counters["ratio"] = spent / console;  // target: at most 3
}
BENCHMARK(BM_LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same launch with nothing in the art cache (the first launch on a
// machine: every picture of the first screen made), against a warm one, side
// by side: each iteration is one cold launch and one warm launch.
void BM_ColdLaunchToFirstFrame(benchmark::State& state) {
  const char* before = std::getenv("XDG_CACHE_HOME");
  const std::string kept = before != nullptr ? before : "";
  const auto folder = std::filesystem::temp_directory_path() / ("cavetap-bench-cold-" + std::to_string(::getpid()));
  const auto launch = [](const std::filesystem::path& cache) {
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    const auto start = Clock::now();
    const Launched launched = Launch();
    launched.view->view().Draw();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  launch(folder / "warm");  // fills the warm cache
  double cold = 0, warm = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(folder / "cold");
    const double coldLaunch = launch(folder / "cold");
    warm += launch(folder / "warm");
    cold += coldLaunch;
    state.SetIterationTime(coldLaunch);
  }
  if (before != nullptr) {
    ::setenv("XDG_CACHE_HOME", kept.c_str(), 1);
  } else {
    ::unsetenv("XDG_CACHE_HOME");
  }
  std::filesystem::remove_all(folder);
  state.counters["warm_ms"] = benchmark::Counter(warm / static_cast<double>(state.iterations()) * 1e3);
  state.counters["ratio"] = cold / warm;  // target: at most 2
}
BENCHMARK(BM_ColdLaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Every language's face and texts drawn once; the counter is the peak resident memory in megabytes.
void BM_AllLanguagesPeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    auto game = GameWithCharacterPage();
    auto view = ViewOf(*game);
    for (int language = 0; language < kLanguageCount; ++language) {
      Run(*game, "set Unusystems " + std::to_string(language) + "\nreload\ncall Interface.Createpn\n"
                 "call Interface.Unitpa\nwait 1\n");
      view->Update();
      view->view().Draw();
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_AllLanguagesPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace cavetap
