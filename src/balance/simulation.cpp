#include "balance/simulation.h"

#include <cmath>
#include <numeric>

#include "balance/balance_bot.h"
#include "balance/shop.h"
#include "console/console_driver.h"
#include "engine/device_clock.h"
#include "scene/game_data.h"
#include "sim/simulated_ad_service.h"

namespace cavetap {
namespace {

constexpr std::int64_t kFramesPerSecond = 60;  // the engine's own frame rate, the grid the bot plays on
constexpr std::int64_t kFramesPerMinute = 60 * kFramesPerSecond;
constexpr std::int64_t kFramesPerHour = 60 * kFramesPerMinute;
constexpr double kMilestoneHours[] = {1, 10, 100, 1000};

// Where the bot taps: the middle of the cave floor on the default screen.
constexpr float kTapX = 540, kTapY = 900;

// The device's local time when the simulated player starts: a Monday morning.
constexpr const char* kStartTime = "2027-01-04T09:00:00";

}  // namespace

const char* StrategyName(Strategy strategy) {
  switch (strategy) {
    case Strategy::Greedy: return "greedy";
    case Strategy::Idle: return "idle";
    case Strategy::Active: return "active";
    case Strategy::Patient: return "patient";
  }
  return "?";
}

std::optional<Strategy> ParseStrategy(const std::string& name) {
  for (Strategy s : {Strategy::Greedy, Strategy::Idle, Strategy::Active, Strategy::Patient}) {
    if (name == StrategyName(s)) return s;
  }
  return std::nullopt;
}

SimulationReport Simulate(const SimulationOptions& options, const GameData& data,
                          const std::function<void(double seconds)>& progress) {
  ConsoleOptions console;
  console.seed = options.seed;
  console.clock = ParseLocalIso(kStartTime);
  console.unseen = true;
  ConsoleDriver game(console, data);
  Engine& engine = game.engine();

  const bool tapping = options.strategy != Strategy::Idle && options.tapsPerSecond > 0;
  // Engine frames between taps, and the longest frame that still lands on every
  // tap and on every second (the income tick).
  const std::int64_t framesPerTap =
      tapping ? std::max<std::int64_t>(1, std::llround(kFramesPerSecond / options.tapsPerSecond)) : 0;
  std::int64_t coarse = tapping ? std::gcd(framesPerTap, kFramesPerSecond) : kFramesPerSecond;
  coarse = std::gcd(coarse, static_cast<std::int64_t>(std::max(1, options.mostFramesPerStep)));

  std::int64_t frame = 0;
  auto runFrame = [&](std::int64_t step) {
    engine.SetFrameSeconds(static_cast<double>(step) / kFramesPerSecond);
    engine.RunFrame();
    frame += step;
  };
  auto press = [&](const char* operation) {
    const auto* member = engine.scene().inspector().Find(operation);
    const auto* call = member != nullptr ? std::get_if<Inspector::Operation>(member) : nullptr;
    if (call != nullptr) (*call)(std::nullopt);
  };
  // The first start, as a new player goes through it, frame by frame (the
  // intro fades out in steps of 0.05 s): the language choice at one second
  // (the scene reloads at the end of that frame, on a whole second, so every
  // second of the new scene ends on a frame however long the frames are),
  // the intro's three pages a second apart once it shows, then the manual is
  // closed and play begins.
  const struct {
    std::int64_t at;
    const char* operation;
  } kFirstStart[] = {{1, "LocalManage.LanguageEn"}, {3, "IntroScript.Nexts"}, {4, "IntroScript.Nexts"},
                     {5, "IntroScript.Nexts"}, {6, "Interface.MenualButton"}};
  for (const auto& step : kFirstStart) {
    while (frame + 1 < step.at * kFramesPerSecond) runFrame(1);
    press(step.operation);
    runFrame(1);
  }
  while (frame % kFramesPerSecond != 0) runFrame(1);

  Shop shop(engine.scene());
  BalanceBot bot(shop, options.strategy, options.tapsPerSecond,
                 options.videos ? dynamic_cast<SimulatedAdService*>(&engine.ads()) : nullptr);
  std::int32_t caves = shop.CavesOpen();
  bot.Act(static_cast<double>(frame) / kFramesPerSecond);

  SimulationReport report;
  for (; caves < shop.CavesOpen(); ++caves) report.caveSeconds[caves] = static_cast<double>(frame) / kFramesPerSecond;
  const auto lastFrame = static_cast<std::int64_t>(std::llround(options.hours * kFramesPerHour));
  std::size_t nextMilestone = 0;
  while (frame < lastFrame) {
    const double now = static_cast<double>(frame) / kFramesPerSecond;
    const std::int64_t step = bot.BurstRunning(now) || frame % coarse != 0 ? 1 : coarse;
    if (tapping && (frame + step) % framesPerTap == 0) {
      engine.input().Press(kTapX, kTapY);
      engine.input().Release(kTapX, kTapY);
    }
    runFrame(step);
    const double played = static_cast<double>(frame) / kFramesPerSecond;
    bot.Act(played);

    for (const std::int32_t open = shop.CavesOpen(); caves < open && caves < kStageCount; ++caves) {
      report.caveSeconds[caves] = played;
    }
    if (frame % kFramesPerMinute == 0) {
      // The bot listens to what was played, as the console's `sounds` does, so the record stays short.
      engine.audio().TakePlays();
      report.minutes.push_back({frame / kFramesPerMinute, shop.Gold(), shop.GoldPerSecond(), shop.GoldPerClick(),
                                shop.CavesOpen(), bot.purchases(), shop.RowsAtTop()});
      if (frame % kFramesPerHour == 0 && progress) progress(played);
    }
    while (nextMilestone < std::size(kMilestoneHours) &&
           frame >= static_cast<std::int64_t>(kMilestoneHours[nextMilestone] * kFramesPerHour)) {
      report.milestones.push_back({kMilestoneHours[nextMilestone], shop.GoldPerSecond(), shop.GoldPerClick()});
      ++nextMilestone;
    }
  }
  report.simulatedHours = static_cast<double>(frame) / kFramesPerHour;
  report.refusedPurchases = bot.refused();
  report.videos = bot.videos();
  return report;
}

}  // namespace cavetap
