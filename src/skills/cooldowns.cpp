/*
 * Runs the skills' cool-downs, each as a coroutine counting a timer in DataController up from 0 to
 * its length. Every cool-down must be described before Start, which resumes those with a nonzero
 * timer and finishes the rest at once; Run starts one later. Both go through Count, where running_
 * keeps a cool-down from being counted twice.
 */
#include "skills/cooldowns.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/decimal.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "state/data_controller.h"
#include "toolkit/button.h"
#include "toolkit/if_set.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

// Per cool-down: its saved timer and the console's name of its length.
struct CooldownEntry {
  SavedFloat DataController::*timer;
  const char* lengthName;
};
// The position is the cool-down's index, shared with seconds, describe_ and the Cooldown values:
// keep the constructor's list in the same order.
const CooldownEntry kCooldownTable[kCooldownCount] = {
    {&DataController::VideoOffersCooldownLeft, "coolAdblock"}, {&DataController::ShopBonusCooldownLeft, "coolShop"},
    {&DataController::RandomBoxCooldownLeft, "coolCount0"},     {&DataController::TimeSkillCooldownLeft, "coolCount1"},
    {&DataController::TapSkillCooldownLeft, "coolCount2"},        {&DataController::RechargeCooldownLeft, "coolCount4"},
};

}  // namespace

// A missing Button or Image is passed over, so an object may have just one of them.
void SetButton(GameObject& button, bool enabled, Color color) {
  if (auto* control = button.Get<Button>()) control->interactable = enabled;
  if (auto* image = button.Get<Image>()) image->color = color;
}

Cooldowns::Cooldowns(DataController& data)
    : seconds{data.rules().cooldowns.adBlock,   data.rules().cooldowns.shop,     data.rules().cooldowns.randomBox,
              data.rules().cooldowns.timeSkill, data.rules().cooldowns.tapSkill, data.rules().cooldowns.recharge},
      data_(data) {}

void Cooldowns::Describe(Cooldown which, std::function<CooldownSteps()> describe) {
  describe_[static_cast<std::size_t>(which)] = std::move(describe);
}

void Cooldowns::Start() {
  // Each cool-down resumes where it stands, or shows itself idle.
  for (std::size_t i = 0; i < kCooldownCount; ++i) {
    // Caught here for all cool-downs, since calling an empty std::function would throw without
    // saying which one it was.
    if (!describe_[i]) throw std::logic_error("the cool-down " + std::to_string(i) + " was never described");
    CooldownSteps steps = describe_[i]();
    SavedFloat& timer = data_.*kCooldownTable[i].timer;
    if (timer != 0) {
      StartSequence(Count(i, std::move(steps)));
    } else {
      timer = 0;
      if (steps.finish) steps.finish();
    }
  }
}

void Cooldowns::Run(Cooldown which) {
  const auto index = static_cast<std::size_t>(which);
  StartSequence(Count(index, describe_[index]()));
}

Task Cooldowns::Count(std::size_t index, CooldownSteps steps) {
  // One sequence per cool-down: a second start while it runs changes nothing.
  if (std::find(running_.begin(), running_.end(), index) != running_.end()) co_return;
  running_.push_back(index);
  // The destructor takes the index out again however the coroutine ends, even if it is destroyed
  // while suspended; otherwise this cool-down could not start again.
  struct Running {
    std::vector<std::size_t>& all;
    std::size_t index;
    ~Running() { std::erase(all, index); }
  } running{running_, index};

  SavedFloat& timer = data_.*kCooldownTable[index].timer;
  // Read once: a change to seconds during the count applies from the next start.
  const float length = static_cast<float>(seconds[index]);
  if (steps.entry) steps.entry();

  const float stored = timer;
  // With a length of 60, a timer of 0 starts fresh and 20 resumes with 40 left; 75 or -3 skips the
  // wait and goes straight to finish.
  const bool valid = stored == 0 || (stored > 0 && stored <= length);
  if (stored == 0) {
    if (steps.freshStart) steps.freshStart();
  } else if (valid && steps.resume) {
    steps.resume();
  }
  if (valid) {
    // The timer is read anew at every step: the recharge skill may move it to its end.
    while (!(timer > length)) {
      ShowCountdown(steps.labels, length, timer);
      co_await NextFixedStep();
      timer = timer + static_cast<float>(engine().time().DeltaTime());
    }
  }
  // Zero marks the cool-down idle, both for Start and for the fresh-start test above.
  timer = 0;
  if (steps.finish) steps.finish();
}

void Cooldowns::ShowCountdown(const std::vector<Label*>& labels, float length, float timer) {
  // The loop in Count calls this only while timer is at most length, so left is not negative. A
  // length of 300 and a timer of 174.5 leave 125.5: 2 minutes and 5 seconds, rounded down.
  const float left = length - timer;
  const auto minutes = static_cast<std::int64_t>(std::floor(left / 60));
  const auto secondsLeft = static_cast<std::int64_t>(std::floor(std::fmod(left, 60.0f)));
  const std::string text = FormatTwoDigits(minutes) + ":" + FormatTwoDigits(secondsLeft);
  for (Label* label : labels) SetText(label, text);
}

void Cooldowns::Expose(Inspector& inspector) {
  auto target = inspector.Expose("SkillManager", *this);
  for (std::size_t i = 0; i < kCooldownCount; ++i) target.Fields({{kCooldownTable[i].lengthName, &seconds[i]}});
}

}  // namespace cavetap
