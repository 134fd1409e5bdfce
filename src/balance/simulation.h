// Simulation: a bot plays the real game scene, headless and on simulated
// time, for a number of hours with one strategy, and reports the pacing: when
// each cave opened, gold per second and per tap at 1, 10, 100 and 1000 hours,
// and one sample a minute. It plays on the engine's 60-frames-a-second grid
// but runs only the frames in which something can happen (a tap, the income
// tick), in longer frames; every timed rule of the game counts seconds, so
// the results are those of a run frame by frame (a test holds it to that).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "field/stages.h"

namespace cavetap {

struct GameData;

enum class Strategy {
  Greedy,   // taps, buys the best gold per second per gold it can afford
  Idle,     // buys the same way, never taps
  Active,   // the greedy tapper who also uses the skills and claims the daily missions
  Patient,  // taps, and waits for the best buy when waiting is quicker
};

struct SimulationOptions {
  double hours = 1;
  Strategy strategy = Strategy::Greedy;
  double tapsPerSecond = 2;  // ignored by the idle player
  bool videos = false;       // also watches every rewarded video it is offered
  std::uint32_t seed = 1;
  // Engine frames (of 1/60 s) per simulated frame at most; 1 runs every frame.
  int mostFramesPerStep = 60;
};

struct SimulationSample {
  std::int64_t minute;
  std::int64_t gold;
  std::int64_t goldPerSecond;
  std::int64_t goldPerClick;
  std::int32_t caves;
  std::int64_t purchases;  // buttons pressed that bought something, so far
  std::int32_t rowsAtTop;  // shop rows at their top level
};

struct SimulationReport {
  std::array<std::optional<double>, kStageCount> caveSeconds{};  // play time at which each cave opened
  struct Milestone {
    double hours;
    std::int64_t goldPerSecond;
    std::int64_t goldPerClick;
  };
  std::vector<Milestone> milestones;  // at 1, 10, 100 and 1000 hours, those the run reached
  std::vector<SimulationSample> minutes;
  double simulatedHours = 0;
  std::int64_t refusedPurchases = 0;  // offers the game refused halfway (should stay 0)
  std::int64_t videos = 0;            // rewarded videos watched to the end
};

// Runs the simulation; `progress` (if set) hears the play time now and then.
SimulationReport Simulate(const SimulationOptions& options, const GameData& data,
                          const std::function<void(double seconds)>& progress = {});

const char* StrategyName(Strategy strategy);
std::optional<Strategy> ParseStrategy(const std::string& name);

}  // namespace cavetap
