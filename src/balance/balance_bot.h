// BalanceBot: a player of one strategy. After every frame it looks at the shop
// and presses what its strategy buys: the greedy and idle players the offer
// with the most gold per second per gold among those they can afford; the
// patient player waits for a dearer offer when that pays back sooner, counting
// the wait to afford it;
// the active player also buys and uses the skills and claims the daily
// missions. Taps are the simulation's business; the bot only says how much a
// tap is worth to it.
#pragma once

#include <cstdint>
#include <vector>

#include "balance/shop.h"
#include "balance/simulation.h"

namespace cavetap {

class SimulatedAdService;

class BalanceBot {
 public:
  // With `ads`, the active player also watches rewarded videos: the fifteen a
  // day the daily mission counts, one every 96 minutes, each time the best one
  // on offer.
  BalanceBot(Shop& shop, Strategy strategy, double tapsPerSecond, SimulatedAdService* ads = nullptr);

  // Looks at the game after a frame at play time `now` and buys what it wants.
  void Act(double now);
  // True while a skill's burst pays out: those pay in steps of a few hundredths of a second.
  bool BurstRunning(double now) const { return now < burstUntil_; }

  std::int64_t purchases() const { return purchases_; }
  std::int64_t refused() const { return refused_; }
  std::int64_t videos() const { return videos_; }

 private:
  struct SkillOffer;
  void Plan();
  const Shop::Offer* Choose(std::int64_t gold) const;
  void UseSkills(double now);
  void BuySkills(std::int64_t gold);
  void ClaimMissions();
  void WatchVideos(double now);

  Shop& shop_;
  Strategy strategy_;
  double tapsPerSecond_;
  std::vector<Shop::Offer> offers_;  // best first
  double cheapest_ = 0;  // the cheapest offer's price
  bool planned_ = false;
  double burstUntil_ = 0;
  double nextLook_ = 0;
  SimulatedAdService* ads_;
  std::int32_t videoDay_ = -1;
  int videosToday_ = 0;
  double nextVideo_ = 0;
  std::int64_t purchases_ = 0;
  std::int64_t refused_ = 0;
  std::int64_t videos_ = 0;
};

}  // namespace cavetap
