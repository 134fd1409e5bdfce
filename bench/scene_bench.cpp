// The game scene at its heaviest: a save in which every cave is open and every
// building, character and event character is bought. What the player waits for
// when the game opens or a language change reloads it, and what a frame costs
// when the income tick rewrites the status panel and the mission rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "field/stages.h"
#include "lang/languages.h"
#include "scene/game_scene.h"
#include "sim/simulated_services.h"
#include "state/data_controller.h"

namespace cavetap {
namespace {

// 2026-03-01 12:00:00 UTC.
constexpr Ticks kSomeMoment = kUnixEpochTicks + Ticks{1'772'366'400} * kTicksPerSecond;
constexpr int kFramesPerSecond = 60;

// Every producer row bought at level 5, all nine caves open, the intro seen.
std::vector<std::pair<std::string, StoredValue>> EverythingBought() {
  std::vector<std::pair<std::string, StoredValue>> keys;
  auto bought = [&](const std::string& prefix) {
    keys.emplace_back(prefix + "_isPurchased", std::int32_t{1});
    keys.emplace_back(prefix + "_level", std::int32_t{5});
  };
  for (int b = 0; b < kBuildingCount; ++b) bought(std::to_string(b) + std::to_string(b) + "build");
  for (int k = 0; k < kCharacterCount; ++k) bought(std::to_string(k));
  for (const EventCharacterTuning& lock : bench::Data().tuning.eventCharacters) bought(lock.name);
  keys.emplace_back("groundLevel", std::int32_t{9});
  keys.emplace_back("stagemode", std::int32_t{0});  // the cave with the most characters on the field
  keys.emplace_back("firstlangscheck", std::int32_t{2});
  keys.emplace_back("tutorialcheck", std::int32_t{0});
  keys.emplace_back("gold", std::string("1000000000000"));
  keys.emplace_back("GoldPER", std::string("123456789"));
  return keys;
}

std::unique_ptr<Engine> FullGame() {
  static const auto keys = EverythingBought();
  auto engine = std::make_unique<Engine>(SimulatedServices([](Log&) {
                                           auto store = std::make_unique<MemoryStore>();
                                           for (const auto& [key, value] : keys) store->Set(key, value);
                                           store->Commit();
                                           return store;
                                         }),
                                         DeviceClock::Simulated(kSomeMoment), EngineOptions{});
  engine->AddScene([](Scene& scene) { BuildGameScene(scene, bench::Data()); });
  return engine;
}

// Opening the game: building the scene, then every wake and start step.
void BM_FullSceneLaunch(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = FullGame();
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
  auto engine = FullGame();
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
  auto engine = FullGame();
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
  auto engine = FullGame();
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
