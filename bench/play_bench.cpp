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
#include "engine/engine.h"
#include "sim/simulated_services.h"
#include "view/layout_book.h"

namespace cavetap {
namespace {

constexpr int kFramesPerHour = 216'000;  // at 60 frames a second
constexpr int kFramesPerMinute = 3'600;
constexpr int kFramesBetweenTaps = 30;

// A fresh console game past its first start, with its first cave open (and
// its celebration closed), a building and a character bought. The game keeps
// its store in memory, or in a new file `store`; `drawn`: at the window's size.
std::unique_ptr<ConsoleDriver> FirstCaveGame(const std::optional<std::filesystem::path>& store, bool drawn) {
  if (store) std::filesystem::remove(*store);
  ConsoleOptions options;
  options.store = store;
  if (drawn) options.screen = {540, 960};
  auto game = std::make_unique<ConsoleDriver>(options, bench::Data());
  std::ostringstream answers;
  for (const char* line : {"set FirstlangsChecks 2", "reload", "call InstateManager.GroundUnlock1",
                           "call UnlockAnim.BottonFc", "frames 60",
                           "call Buildbutton[0].PurchaseBuild", "call Unitbutton[0].PurchaseCha", "frames 60"}) {
    if (!game->Execute(line, answers)) std::abort();
  }
  // The first character's detail opens with its purchase; the player closes it.
  if (game->Execute("press Canvas/DetailPanel/Close", answers)) game->Execute("wait 1", answers);
  return game;
}

// Plays `frames` frames of `game`; `tapping`: a tap every half second, through
// the view's hit test when there is a `console` view (each frame then drawn
// where it changed). Returns the seconds it took.
double PlayFrames(Engine& engine, int frames, bool tapping, ConsoleView* console = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < frames; ++frame) {
    if (tapping && frame % kFramesBetweenTaps == 0) {
      if (console != nullptr) {
        // The middle of the cave floor, in the picture's pixels from the top left.
        console->view().PointerDown(270, 560, frame / 60.0);
        console->view().PointerUp(270, 560, frame / 60.0);
      } else {
        engine.input().Press(540, 960);
        engine.input().Release(540, 960);
      }
    }
    engine.RunFrame();
    if (console != nullptr) {
      SceneView& view = console->view();
      if (view.Sync()) std::abort();
      if (view.Prepare(static_cast<float>(engine.time().DeltaTime()))) view.Draw();
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(engine.store().size());
  return seconds;
}

std::int64_t TapsCounted(ConsoleDriver& game) {
  std::ostringstream taps;
  game.Execute("get ClickCounter", taps);
  return std::stoll(taps.str());
}

// Runs an hour of play on a fresh first-cave game; `tapping`: a tap every half second.
double PlayAnHour(bool tapping, const std::optional<std::filesystem::path>& store, bool drawn = false) {
  const auto game = FirstCaveGame(store, drawn);
  std::unique_ptr<ConsoleView> console;
  if (drawn) {
    std::string error;
    console = ConsoleView::Open(game->engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
    if (!console || console->Update()) std::abort();
    console->view().Draw();
  }
  const std::int64_t tapsBefore = TapsCounted(*game);
  const double seconds = PlayFrames(game->engine(), kFramesPerHour, tapping, console.get());
  if (tapping && TapsCounted(*game) - tapsBefore < kFramesPerHour / kFramesBetweenTaps) {
    std::fprintf(stderr, "only %lld taps counted\n", static_cast<long long>(TapsCounted(*game) - tapsBefore));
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

// The frame loop alone: an engine over an empty scene, the peer of a game's frames.
std::unique_ptr<Engine> BareEngine() {
  auto engine = std::make_unique<Engine>(SimulatedServices(), DeviceClock::Simulated(kUnixEpochTicks), EngineOptions{});
  engine->AddScene([](Scene&) {});
  engine->Launch();
  return engine;
}

double RunBareFrames(Engine& engine, int frames) {
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < frames; ++frame) engine.RunFrame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A minute of play frame by frame, as the player has it between presses: the
// first cave idle (0) or tapped twice a second (1), or the game at its heaviest
// idle on its first cave of 26 characters (2); one game played minute after
// minute, against a minute of the frame loop over an empty scene timed beside
// it in each iteration (ten of them: a bare frame is short, and a longer run
// of them is timed more steadily). "frame_ns" is a played frame, "peer_ns" a
// bare one, "ratio" what the game's own work makes of a frame.
void BM_MinuteOfPlay(benchmark::State& state) {
  const bool tapping = state.range(0) == 1;
  std::unique_ptr<ConsoleDriver> firstCave;
  std::unique_ptr<Engine> heaviest;
  if (state.range(0) == 2) {
    heaviest = bench::FullGame();
    heaviest->Launch();
  } else {
    firstCave = FirstCaveGame(std::nullopt, false);
  }
  Engine& engine = heaviest ? *heaviest : firstCave->engine();
  const auto bare = BareEngine();
  PlayFrames(engine, kFramesPerMinute, tapping);  // past the purchases' first effects
  const std::int64_t tapsBefore = firstCave ? TapsCounted(*firstCave) : 0;
  double played = 0, peer = 0;
  for (auto _ : state) {
    const double peerMinute = RunBareFrames(*bare, 10 * kFramesPerMinute) / 10;
    const double minute = PlayFrames(engine, kFramesPerMinute, tapping);
    peer += peerMinute;
    played += minute;
    state.SetIterationTime(minute);
  }
  const double frames = static_cast<double>(state.iterations()) * kFramesPerMinute;
  if (tapping && TapsCounted(*firstCave) - tapsBefore < static_cast<std::int64_t>(frames) / kFramesBetweenTaps) {
    state.SkipWithError("a tap went uncounted");
  }
  state.counters["frame_ns"] = benchmark::Counter(played / frames * 1e9);
  state.counters["peer_ns"] = benchmark::Counter(peer / frames * 1e9);
  state.counters["ratio"] = benchmark::Counter(peer > 0 ? played / peer : 0);
}
BENCHMARK(BM_MinuteOfPlay)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
}  // namespace cavetap
