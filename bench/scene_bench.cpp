// The game scene at its heaviest: a save in which every cave is open and every
// building, character and event character is bought. What the player waits for
// when the game opens or a language change reloads it, and what a frame costs
// when the income tick rewrites the status panel and the mission rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_support.h"
#include "engine/game_object.h"
#include "lang/languages.h"
#include "state/data_controller.h"

namespace cavetap {
namespace {

constexpr int kFramesPerSecond = 60;

// Opening the game: building the scene, then every wake and start step.
void BM_FullSceneLaunch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = bench::FullGame();
    state.ResumeTiming();
    engine->Launch();
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FullSceneLaunch)->Unit(benchmark::kMillisecond);

// A scene reload, as a language change ends: the old scene goes, the new one wakes and starts.
void BM_FullSceneReload(benchmark::State& state) {
  auto engine = bench::FullGame();
  engine->Launch();
  for (auto _ : state) {
    engine->LoadScene(0);
    engine->RunFrame();
  }
}
BENCHMARK(BM_FullSceneReload)->Unit(benchmark::kMillisecond);

// The frame in which the income tick fires, once a second: the tick adds the
// income and rewrites the status panel and the seven mission rows.
void BM_IncomeTick(benchmark::State& state) {
  auto engine = bench::FullGame();
  engine->Launch();
  DataController& data = *engine->scene().Find("DataController")->Get<DataController>();
  for (auto _ : state) {
    state.PauseTiming();
    for (int frame = 1; frame < kFramesPerSecond; ++frame) engine->RunFrame();
    const std::int64_t before = data.Gold;
    state.ResumeTiming();
    engine->RunFrame();
    state.PauseTiming();
    if (data.Gold == before) {
      state.SkipWithError("the income tick did not fire in the timed frame");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_IncomeTick)->Unit(benchmark::kMicrosecond);

// A frame between two ticks, for comparison.
void BM_FrameWithoutTick(benchmark::State& state) {
  auto engine = bench::FullGame();
  engine->Launch();
  std::int64_t framesRun = 0;  // the tick fires in every 60th frame
  for (auto _ : state) {
    if ((framesRun + 1) % kFramesPerSecond == 0) {
      state.PauseTiming();
      engine->RunFrame();
      ++framesRun;
      state.ResumeTiming();
    }
    engine->RunFrame();
    ++framesRun;
  }
}
BENCHMARK(BM_FrameWithoutTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cavetap
