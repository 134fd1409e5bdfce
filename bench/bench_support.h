// Shared by the benchmarks: the game's data, read once, and the side-by-side
// measure of a subject against its peer.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scene/game_data.h"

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
