// The characters' idle life: breaths and hops on the play clock, each
// character at its own pace, feet kept on the ground; and where they stand.
#include "field/idle_life.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "scene_parts.h"

namespace cavetap {
namespace {

constexpr float kFeet = 0.6f;

TEST(IdleLife, ABreathKeepsTheFeetOnTheGroundAndAHopComesNowAndThen) {
  for (const std::int32_t number : {0, 1, 25, 100, 187}) {
    const IdleLife life(number, kFeet);
    const IdleMotion& motion = life.motion;
    double hopping = 0, highest = 0, shut = 0;
    float tallest = 1, shortest = 1;
    std::set<float> sizes;
    // A minute of play in steps of a tenth of a second.
    for (int step = 0; step < 600; ++step) {
      const auto pose = life.PoseAt(step * 0.1);
      // The feet: lifted by the hop only, whatever the breath does to the height.
      EXPECT_GE(pose.lift, 0) << number;
      if (pose.lift > 0) hopping += 0.1;
      if (pose.eyesShut) shut += 0.1;
      EXPECT_FALSE(pose.eyesShut && (pose.lift > 0 || pose.scaleY != 1)) << number << " blinks at rest";
      highest = std::max(highest, static_cast<double>(pose.lift));
      tallest = std::max(tallest, pose.scaleY);
      shortest = std::min(shortest, pose.scaleY);
      // Only its height breathes, in a few steps: it is drawn at a few sizes only.
      EXPECT_EQ(pose.scaleX, 1.0f) << number;
      sizes.insert(pose.scaleY);
    }
    EXPECT_LE(highest, motion.hopHeight + 1e-4) << number;
    EXPECT_GT(highest, motion.hopHeight / 2) << number << " hops in a minute";
    // Off the ground for a few hops' worth of the minute, not most of it.
    EXPECT_GT(hopping, 0.5) << number;
    EXPECT_LT(hopping, 10) << number;
    EXPECT_GT(tallest, 1.03f) << number << " breathes";
    EXPECT_EQ(shortest, 1.0f) << number;
    EXPECT_LE(sizes.size(), 3u) << number;
    // A blink now and then: its eyes open nearly all the time.
    EXPECT_GT(shut, 0.05) << number << " blinks";
    EXPECT_LT(shut, 6) << number;
  }
}

TEST(IdleLife, NoTwoCharactersMoveTogether) {
  // Over a minute, each of the first cave's characters breathes and hops in a rhythm of its own.
  std::set<std::vector<std::pair<float, float>>> rhythms;
  for (std::int32_t number = 0; number < 26; ++number) {
    const IdleLife life(number, kFeet);
    std::vector<std::pair<float, float>> rhythm;
    for (int step = 0; step < 600; ++step) {
      const auto pose = life.PoseAt(step * 0.1);
      rhythm.emplace_back(pose.scaleY, pose.lift);
    }
    rhythms.insert(rhythm);
  }
  EXPECT_EQ(rhythms.size(), 26u);
}

// Every character of every cave, bought, stands on the floor of its cave, apart
// from the others and clear of the stage arrows and the menu.
TEST(IdleLife, EveryCharacterStandsOnTheFloorApartFromTheOthers) {
  ConsoleDriver game{testing::GameAt("2026-03-01T12:00:00"), testing::Data()};
  std::string script = "set FirstlangsChecks 2\nset GroundLevel 9\n";
  for (int k = 0; k < 188; ++k) script += "putkey " + std::to_string(k) + "_isPurchased int 1\n";
  testing::Script(game, script + "reload\nframes 1");
  for (int stage = 0; stage < 9; ++stage) {
    if (stage > 0) testing::Script(game, "call InstateManager.RightButton\nframes 1");
    std::vector<Vec3> places;
    for (const auto& child : testing::ObjectOf(game, "Figures").children()) {
      if (child->destroying() || !child->templateName().starts_with("Character[")) continue;
      places.push_back(child->localPosition);
    }
    ASSERT_GE(places.size(), 17u) << "cave " << stage + 1;
    for (std::size_t i = 0; i < places.size(); ++i) {
      const Vec3& at = places[i];
      // In reference pixels (100 a unit, y down from the top of the 1920-high screen).
      const float x = 540 + at.x * 100, y = 960 - at.y * 100;
      EXPECT_GE(x - 75, 0) << "on the screen, cave " << stage + 1;
      EXPECT_LE(x + 75, 1080) << "on the screen, cave " << stage + 1;
      // The stage arrows stand at the sides from 820 to 980; the floor begins below them.
      EXPECT_GT(y - 75, 980) << "on the floor, below the arrows, cave " << stage + 1;
      EXPECT_LT(y + 75, 1700) << "above the menu, cave " << stage + 1;
      for (std::size_t j = i + 1; j < places.size(); ++j) {
        const float apart = std::hypot(at.x - places[j].x, at.y - places[j].y);
        EXPECT_GT(apart, 0.45f) << "characters " << i << " and " << j << " of cave " << stage + 1;
      }
    }
  }
}

}  // namespace
}  // namespace cavetap
