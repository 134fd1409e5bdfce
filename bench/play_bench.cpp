// An hour of play on simulated time, the console's default game: what a bot or
// an end-to-end test pays for a long session, tapping or idle.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "console/console_driver.h"

namespace cavetap {
namespace {

constexpr int kFramesPerHour = 216'000;  // at 60 frames a second
constexpr int kFramesBetweenTaps = 30;

// Runs an hour of play on a fresh console game with its first cave open, a
// building and a character bought; `tapping`: a tap every half second. The
// game keeps its store in memory, or in a new file `store`.
double PlayAnHour(bool tapping, const std::optional<std::filesystem::path>& store) {
  if (store) std::filesystem::remove(*store);
  ConsoleOptions options;
  options.store = store;
  ConsoleDriver game(options, bench::Data());
  std::ostringstream answers;
  for (const char* line : {"call InstateManager.GroundUnlock1", "call Buildbutton[0].PurchaseBuild",
                           "call Unitbutton[0].PurchaseCha", "frames 60"}) {
    if (!game.Execute(line, answers)) std::abort();
  }
  Engine& engine = game.engine();
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kFramesPerHour; ++frame) {
    if (tapping && frame % kFramesBetweenTaps == 0) {
      engine.input().Press(540, 960);
      engine.input().Release(540, 960);
    }
    engine.RunFrame();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(engine.store().size());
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

}  // namespace
}  // namespace cavetap
