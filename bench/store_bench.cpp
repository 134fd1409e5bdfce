// The saved state's hot paths: a property read, as every component does many
// times a frame, and the end-of-frame commit to the file on the device.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_support.h"
#include "desktop/sqlite_store.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "scene/game_scene.h"
#include "sim/simulated_services.h"
#include "state/data_controller.h"

namespace cavetap {
namespace {

// 2026-03-01 12:00:00 UTC.
constexpr Ticks kSomeMoment = kUnixEpochTicks + Ticks{1'772'366'400} * kTicksPerSecond;

// The game scene on an in-memory store, launched as the console launches it.
struct LaunchedGame {
  LaunchedGame() : engine(SimulatedServices(), DeviceClock::Simulated(kSomeMoment), {}) {
    engine.AddScene([](Scene& scene) { BuildGameScene(scene, bench::Data()); });
    engine.Launch();
  }
  DataController& data() { return *engine.scene().Find("DataController")->Get<DataController>(); }
  Engine engine;
};

void BM_PropertyRead_Gold(benchmark::State& state) {
  LaunchedGame game;
  DataController& data = game.data();
  data.Gold = 123'456'789'012;  // kept as its decimal text, parsed on every read
  game.engine.RunFrame();
  for (auto _ : state) benchmark::DoNotOptimize(data.Gold.Get());
}
BENCHMARK(BM_PropertyRead_Gold);

void BM_PropertyRead_Gem(benchmark::State& state) {
  LaunchedGame game;
  DataController& data = game.data();
  data.Gem = 1234;
  game.engine.RunFrame();
  for (auto _ : state) benchmark::DoNotOptimize(data.Gem.Get());
}
BENCHMARK(BM_PropertyRead_Gem);

// A frame that changes three values, committed to a store file.
void BM_FrameCommitSqlite(benchmark::State& state) {
  char folder[] = "/tmp/cavetap-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    Log log;
    auto store = SqliteStore::Open(std::filesystem::path(folder) / "save.db", log);
    if (!store) {
      state.SkipWithError("no store");
    } else {
      std::int32_t n = 0;
      for (auto _ : state) {
        ++n;
        store->SetInt("a", n);
        store->SetFloat("b", static_cast<float>(n));
        store->SetText("c", std::to_string(n));
        store->Commit();
      }
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FrameCommitSqlite)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cavetap

BENCHMARK_MAIN();
