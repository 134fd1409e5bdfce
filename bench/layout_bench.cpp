// The layout laid over a game just launched, as the view does on its first
// frame, against the launch of that game (the console's launch) beside it in
// each iteration: checked whole, as on a first launch of a new layout, data or
// program, and without the checks, as once the player's cache says that they
// passed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench_support.h"
#include "console/console_driver.h"
#include "engine/scene.h"
#include "view/layout_book.h"

namespace cavetap {
namespace {

using Clock = std::chrono::steady_clock;

const LayoutBook& ShippedLayout() {
  static const LayoutBook book = [] {
    std::string error;
    auto loaded = LayoutBook::Load(LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
    if (!loaded) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    return std::move(*loaded);
  }();
  return book;
}

// Argument 1: checked; 0: taken as checked.
void BM_LayoutApply(benchmark::State& state) {
  LayoutBook book = ShippedLayout();
  if (state.range(0) == 0) book.TakeAsChecked();
  ConsoleOptions options;
  options.clock = ParseLocalIso("2026-12-22T18:00:00");
  double launched = 0, applied = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    ConsoleDriver game(options, bench::Data());
    launched += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    const auto problem = book.Apply(game.engine().scene());
    const double apply = std::chrono::duration<double>(Clock::now() - start).count();
    if (problem) {
      state.SkipWithError(problem->c_str());
      break;
    }
    applied += apply;
    state.SetIterationTime(apply);
  }
  state.counters["launch_ms"] = benchmark::Counter(launched / static_cast<double>(state.iterations()) * 1e3);
  state.counters["ratio"] = launched > 0 ? applied / launched : 0;
}
BENCHMARK(BM_LayoutApply)->ArgName("checked")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cavetap
