// Cooldowns: the six cool-downs of the skill page and the video offers. Each
// keeps its seconds in a saved timer, so that it goes on across a restart, and
// shows what is left as MM:SS; what a cool-down does as it starts, resumes and
// ends is described by the part it belongs to (the skills or the video offers).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"

namespace cavetap {

class DataController;
class GameObject;
class Label;
class SavedFloat;

// In the order they resume when the game starts.
enum class Cooldown : std::uint8_t { VideoOffers, ShopBonus, RandomBox, TimeSkill, TapSkill, Recharge };
inline constexpr std::size_t kCooldownCount = 6;

// What one cool-down does: where its countdown shows, and what it does when it
// starts (each time), starts afresh (its timer was 0), resumes and ends.
struct CooldownSteps {
  std::vector<Label*> labels;
  std::function<void()> entry;
  std::function<void()> freshStart;
  std::function<void()> resume;
  std::function<void()> finish;
};

// A button that a cool-down holds: whether it takes a press, and its colour.
inline constexpr Color kCoolingButton{80, 80, 80, 255};
void SetButton(GameObject& button, bool enabled, Color color);

class Cooldowns : public Component {
 public:
  explicit Cooldowns(DataController& data);
  // The sequences end while the list of running ones they leave is still there.
  ~Cooldowns() override { StopSequences(); }

  // The lengths in seconds, from the game's rules, by cool-down.
  std::array<std::int32_t, kCooldownCount> seconds{};
  std::int32_t& SecondsOf(Cooldown which) { return seconds[static_cast<std::size_t>(which)]; }

  // Each part describes its cool-downs once, as it is made; a cool-down left
  // undescribed stops the game's start.
  void Describe(Cooldown which, std::function<CooldownSteps()> describe);
  // Starts a cool-down; one that already runs goes on as it is.
  void Run(Cooldown which);

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  Task Count(std::size_t index, CooldownSteps steps);
  static void ShowCountdown(const std::vector<Label*>& labels, float length, float timer);

  DataController& data_;
  std::array<std::function<CooldownSteps()>, kCooldownCount> describe_;
  std::vector<std::size_t> running_;  // the cool-downs whose sequence runs
};

}  // namespace cavetap
