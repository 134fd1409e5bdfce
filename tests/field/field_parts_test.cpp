// The daily missions are made only with every row and claim button; a list
// with a hole refuses to build, and nothing half made is left.
#include "field/daily_missions.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "field/feedback.h"
#include "lang/game_texts.h"
#include "scene_parts.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

TEST(FieldParts, TheDailyMissionsRefuseAMissingRowOrClaimButton) {
  constexpr std::size_t kRows = kDailyMissionCount + 2, kButtons = kDailyMissionCount + 1;
  // Which part is left out: a row, or a claim button after the rows.
  for (std::size_t missing = 0; missing <= kRows + kButtons; ++missing) {
    SCOPED_TRACE(missing);
    auto engine = testing::MakeEngine([missing](Scene& scene) {
      auto& data = testing::AddData(scene);
      auto& texts = testing::AddTexts(scene.CreateObject("LocalManage"), data);
      GameObject& field = scene.CreateObject("InstateManager");
      DailyMissionsDef def{
          .data = data,
          .texts = texts,
          .feedback = field.AddChild("Feedback").Add<Feedback>(),
          .coinSound = field.AddChild("Coin").Add<AudioSource>(),
          .refusalSound = field.AddChild("Nope").Add<AudioSource>(),
          .rows = testing::AddLabels<kRows>(field, "Row", missing),
          .claimButtons = testing::AddChildren<kButtons>(
              field, "Claim", missing >= kRows ? std::optional(missing - kRows) : std::nullopt),
      };
      if (missing == kRows + kButtons) {
        EXPECT_NO_THROW(field.Add<DailyMissions>(def)) << "with every part it builds";
      } else {
        EXPECT_THROW(field.Add<DailyMissions>(def), std::logic_error);
        EXPECT_EQ(field.Get<DailyMissions>(), nullptr) << "nothing half made is left";
      }
    });
    engine->Launch();
  }
}

}  // namespace
}  // namespace cavetap
