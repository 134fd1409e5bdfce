// Shared by the benchmarks: the game's data, read once, the game at its
// heaviest, and the side-by-side measure of a subject against its peer.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "field/stages.h"
#include "scene/game_data.h"
#include "scene/game_scene.h"
#include "sim/simulated_services.h"

namespace cavetap::bench {

inline const GameData& Data() {
  static const GameData data = [] {
    std::string error;
    auto loaded = GameData::Load(GameData::DefaultFolder(), error);
    if (!loaded) {
      std::fprintf(stderr, "the game's data cannot be read: %s\n", error.c_str());
      std::abort();
    }
    return std::move(*loaded);
  }();
  return data;
}

// 2026-03-01 12:00:00 UTC.
inline constexpr Ticks kSomeMoment = kUnixEpochTicks + Ticks{1'772'366'400} * kTicksPerSecond;

// Every producer row bought at level 5, all nine caves open, the intro seen.
inline std::vector<std::pair<std::string, StoredValue>> EverythingBought() {
  std::vector<std::pair<std::string, StoredValue>> keys;
  auto bought = [&](const std::string& prefix) {
    keys.emplace_back(prefix + "_isPurchased", std::int32_t{1});
    keys.emplace_back(prefix + "_level", std::int32_t{5});
  };
  for (int b = 0; b < kBuildingCount; ++b) bought(std::to_string(b) + std::to_string(b) + "build");
  for (int k = 0; k < kCharacterCount; ++k) bought(std::to_string(k));
  for (const EventCharacterTuning& lock : Data().tuning.eventCharacters) bought(lock.name);
  keys.emplace_back("groundLevel", std::int32_t{9});
  keys.emplace_back("stagemode", std::int32_t{0});  // the cave with the most characters on the field
  keys.emplace_back("firstlangscheck", std::int32_t{2});
  keys.emplace_back("tutorialcheck", std::int32_t{0});
  keys.emplace_back("gold", std::string("1000000000000"));
  keys.emplace_back("GoldPER", std::string("123456789"));
  return keys;
}

// The game scene on that save, not launched yet.
inline std::unique_ptr<Engine> FullGame() {
  static const auto keys = EverythingBought();
  auto engine = std::make_unique<Engine>(SimulatedServices([](Log&) {
                                           auto store = std::make_unique<MemoryStore>();
                                           for (const auto& [key, value] : keys) store->Set(key, value);
                                           store->Commit();
                                           return store;
                                         }),
                                         DeviceClock::Simulated(kSomeMoment), EngineOptions{});
  engine->AddScene([](Scene& scene) { BuildGameScene(scene, Data()); });
  return engine;
}

// Runs `subject` and its `peer` in turn, each `batch` times an iteration, in
// the same run (register the benchmark with ->UseManualTime(): an iteration's
// time is its batch of the subject). Reports the time of one call of each,
// "call_ns" and "peer_ns", and "ratio", the subject's total time over the peer's.
template <typename Subject, typename Peer>
void SideBySide(benchmark::State& state, int batch, Subject&& subject, Peer&& peer) {
  using Clock = std::chrono::steady_clock;
  const auto time = [batch](auto& work) {
    const auto start = Clock::now();
    for (int i = 0; i < batch; ++i) work();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  double subjectSeconds = 0, peerSeconds = 0;
  for (auto _ : state) {
    const double peerTime = time(peer);
    const double subjectTime = time(subject);
    peerSeconds += peerTime;
    subjectSeconds += subjectTime;
    state.SetIterationTime(subjectTime);
  }
  const double calls = static_cast<double>(state.iterations()) * batch;
  state.counters["call_ns"] = benchmark::Counter(subjectSeconds / calls * 1e9);
  state.counters["peer_ns"] = benchmark::Counter(peerSeconds / calls * 1e9);
  state.counters["ratio"] = benchmark::Counter(peerSeconds > 0 ? subjectSeconds / peerSeconds : 0);
}

}  // namespace cavetap::bench
