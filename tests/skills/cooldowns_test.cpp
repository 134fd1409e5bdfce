// A cool-down that no part described stops the game's start with its number,
// instead of running with nothing to do when it starts or ends.
#include "skills/cooldowns.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "state/data_controller.h"
#include "scene_parts.h"

namespace cavetap {
namespace {

TEST(CooldownsParts, AnUndescribedCoolDownStopsTheStart) {
  for (std::size_t left = 0; left <= kCooldownCount; ++left) {
    SCOPED_TRACE(left);
    int finished = 0;
    auto engine = testing::MakeEngine([left, &finished](Scene& scene) {
      auto& data = testing::AddData(scene);
      auto& cooldowns = scene.CreateObject("SkillPage").Add<Cooldowns>(data);
      for (std::size_t i = 0; i < kCooldownCount; ++i) {
        if (i == left) continue;
        cooldowns.Describe(static_cast<Cooldown>(i), [&finished] { return CooldownSteps{{}, {}, {}, {}, [&finished] { ++finished; }}; });
      }
    });
    if (left == kCooldownCount) {
      engine->Launch();
      EXPECT_EQ(finished, static_cast<int>(kCooldownCount)) << "a new game shows every cool-down idle";
    } else {
      try {
        engine->Launch();
        ADD_FAILURE() << "the start went on";
      } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()), "the cool-down " + std::to_string(left) + " was never described");
      }
    }
  }
}

}  // namespace
}  // namespace cavetap
