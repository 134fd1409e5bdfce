// An hour of play on simulated time, the console's default game: what a bot or
// an end-to-end test pays for a long session, tapping or idle; and the same
// hour as a player has it, every frame walked and drawn where it changed by the
// software renderer at the window's size, the taps going through the view.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "console/console_driver.h"
#include "console/console_view.h"
#include "view/layout_book.h"

namespace cavetap {
namespace {

constexpr int kFramesPerHour = 216'000;  // at 60 frames a second
constexpr int kFramesBetweenTaps = 30;

// Runs an hour of play on a fresh console game past its first start, with its
// first cave open (and its celebration closed), a building and a character bought; `tapping`: a tap every half second. The
// game keeps its store in memory, or in a new file `store`.
double PlayAnHour(bool tapping, const std::optional<std::filesystem::path>& store, bool drawn = false) {
  if (store) std::filesystem::remove(*store);
  ConsoleOptions options;
  options.store = store;
  if (drawn) options.screen = {540, 960};
  ConsoleDriver game(options, bench::Data());
  std::ostringstream answers;
  for (const char* line : {"set FirstlangsChecks 2", "reload", "call InstateManager.GroundUnlock1",
                           "call UnlockAnim.BottonFc", "frames 60",
                           "call Buildbutton[0].PurchaseBuild", "call Unitbutton[0].PurchaseCha", "frames 60"}) {
    if (!game.Execute(line, answers)) std::abort();
  }
  // The first character's detail opens with its purchase; the player closes it.
  if (game.Execute("press Canvas/DetailPanel/Close", answers)) game.Execute("wait 1", answers);
  Engine& engine = game.engine();
  std::unique_ptr<ConsoleView> console;
  if (drawn) {
    std::string error;
    console = ConsoleView::Open(engine, LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
    if (!console || console->Update()) std::abort();
    console->view().Draw();
  }
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kFramesPerHour; ++frame) {
    if (tapping && frame % kFramesBetweenTaps == 0) {
      if (drawn) {
        // The middle of the cave floor, in the picture's pixels from the top left.
        console->view().PointerDown(270, 560, frame / 60.0);
        console->view().PointerUp(270, 560, frame / 60.0);
      } else {
        engine.input().Press(540, 960);
        engine.input().Release(540, 960);
      }
    }
    engine.RunFrame();
    if (drawn) {
      SceneView& view = console->view();
      if (view.Sync()) std::abort();
      if (view.Prepare(static_cast<float>(engine.time().DeltaTime()))) view.Draw();
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(engine.store().size());
  std::ostringstream taps;
  game.Execute("get ClickCounter", taps);
  if (tapping && std::stoll(taps.str()) < kFramesPerHour / kFramesBetweenTaps) {
    std::fprintf(stderr, "only %s taps counted\n", taps.str().c_str());
    std::abort();  // every tap counts
  }
  return seconds;
}

// An hour of tapping twice a second against an idle hour, side by side, on a
// store in memory (0) or in a file (1). On a file each tap frame commits its
// gold, so about 2.5 times the idle hour is the floor there.
void BM_HourOfTapping(benchmark::State& state) {
  std::optional<std::filesystem::path> store;
  if (state.range(0) == 1) {
    store = std::filesystem::temp_directory_path() / ("cavetap-bench-hour-" + std::to_string(::getpid()) + ".db");
  }
  double tapping = 0, idle = 0;
  for (auto _ : state) {
    const double idleHour = PlayAnHour(false, store);
    const double tappingHour = PlayAnHour(true, store);
    idle += idleHour;
    tapping += tappingHour;
    state.SetIterationTime(tappingHour);
  }
  state.counters["idle_ms"] = benchmark::Counter(idle / static_cast<double>(state.iterations()) * 1e3);
  state.counters["ratio"] = benchmark::Counter(tapping / idle);
  if (store) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(store->string() + suffix);
  }
}
BENCHMARK(BM_HourOfTapping)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The hour of tapping through the view, drawn, against its idle hour drawn the same way.
void BM_HourOfTappingInView(benchmark::State& state) {
  double tapping = 0, idle = 0;
  for (auto _ : state) {
    const double idleHour = PlayAnHour(false, std::nullopt, true);
    const double tappingHour = PlayAnHour(true, std::nullopt, true);
    idle += idleHour;
    tapping += tappingHour;
    state.SetIterationTime(tappingHour);
  }
  state.counters["idle_ms"] = benchmark::Counter(idle / static_cast<double>(state.iterations()) * 1e3);
  state.counters["ratio"] = benchmark::Counter(tapping / idle);  // target: at most 3
}
BENCHMARK(BM_HourOfTappingInView)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace cavetap
