// Memory over a long session: the real scene tapped twice a second for many
// hours of simulated play, as a console bot would. The resident memory at the
// end should be within a few megabytes of the start: nothing a session does
// (the sounds it plays, the lines it logs) may pile up unread.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "bench_support.h"
#include "console/console_driver.h"

namespace cavetap {
namespace {

constexpr int kFramesPerHour = 216'000;  // at 60 frames a second
constexpr int kFramesBetweenTaps = 30;

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The process's peak resident memory so far (getrusage; kilobytes on Linux).
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_TappingSessionMemory(benchmark::State& state) {
  const auto hours = state.range(0);
  for (auto _ : state) {
    ConsoleDriver game(ConsoleOptions{}, bench::Data());
    std::ostringstream ignored;
    game.Execute("set FirstlangsChecks 2", ignored);
    game.Execute("set GroundLevel 1", ignored);
    game.Execute("restart 0", ignored);
    Engine& engine = game.engine();
    engine.RunFrame();
    const double start = ResidentMegabytes();
    const double peakAtStart = PeakMegabytes();
    for (std::int64_t frame = 0; frame < hours * kFramesPerHour; ++frame) {
      if (frame % kFramesBetweenTaps == 0) {
        engine.input().Press(540, 960);
        engine.input().Release(540, 960);
      }
      engine.RunFrame();
    }
    state.counters["start_MB"] = start;
    state.counters["growth_MB"] = ResidentMegabytes() - start;
    state.counters["peak_start_MB"] = peakAtStart;
    state.counters["peak_end_MB"] = PeakMegabytes();
    state.counters["plays_kept"] = static_cast<double>(engine.audio().TakePlays().size());
  }
}
BENCHMARK(BM_TappingSessionMemory)->Arg(20)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace cavetap
