// An hour of play on simulated time, the console's default game: what a bot or
// an end-to-end test pays for a long session.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "console/console_driver.h"

namespace cavetap {
namespace {

constexpr int kFramesPerHour = 216'000;  // at 60 frames a second
constexpr int kFramesBetweenTaps = 30;

void BM_SimulatedHour(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ConsoleDriver game(ConsoleOptions{}, bench::Data());
    Engine& engine = game.engine();
    state.ResumeTiming();
    for (int frame = 0; frame < kFramesPerHour; ++frame) {
      if (frame % kFramesBetweenTaps == 0) {
        engine.input().Press(540, 960);
        engine.input().Release(540, 960);
      }
      engine.RunFrame();
    }
    benchmark::DoNotOptimize(engine.store().size());
  }
  state.SetItemsProcessed(state.iterations() * kFramesPerHour);
}
BENCHMARK(BM_SimulatedHour)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace cavetap
