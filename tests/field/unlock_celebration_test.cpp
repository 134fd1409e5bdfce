/*
 * Checks the unlock celebration on a small scene of its own: the picture and tints chosen for a
 * stage, and the way the panel grows open and shrinks away. A helper fills in the shown stage, the
 * tints and the images before it launches the engine, because the first look is already checked
 * straight after that. The tests then advance it one frame at a time and close it by the name its
 * control has in the inspector.
 */
#include "field/unlock_celebration.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "state/data_controller.h"
#include "scene_parts.h"
#include "toolkit/image.h"

namespace cavetap {
namespace {

// Differs from every expected tint, so an image that was recoloured, or wrongly left alone, shows
// up.
constexpr Color kTemplateColor{1, 2, 3, 4};

// The unlock panel on a small scene, placed with the stage index on show. Its
// pictures are named after their stages ("map1" ... "map9"); the template's own
// images show "template" in kTemplateColor.
class UnlockPanel {
 public:
  explicit UnlockPanel(int stage) {
    engine = testing::MakeEngine([=, this](Scene& scene) {
      DataController& data = testing::AddData(scene);
      data.ShownStage = stage;
      GameObject& panel = scene.CreateObject("panel");
      anim = &panel.Add<UnlockCelebration>(data);
      anim->tints = testing::Data().tuning.caveColours.unlockTint;
      for (std::size_t i = 0; i < anim->stagePictures.size(); ++i) {
        anim->stagePictures[i] = "map" + std::to_string(i + 1);
      }
      // The loop goes over the addresses of the three members, so each one is pointed at an image
      // newly made under the panel.
      for (Image** image : {&anim->picture, &anim->glow, &anim->rays}) {
        *image = &panel.AddChild("image").Add<Image>("template");
        (*image)->color = kTemplateColor;
      }
    });
    engine->Launch();
  }
  // Looks the panel up afresh each time and gives null once it has been destroyed. Scale() uses
  // the result unchecked, so call it only while the panel exists.
  GameObject* Panel() const { return engine->scene().Find("panel"); }
  float Scale() const {
    const Vec3 scale = Panel()->localScale;
    EXPECT_TRUE(scale.x == scale.y && scale.y == scale.z) << "a uniform scale";
    return scale.x;
  }

  // The engine owns the scene, and anim points into it without owning anything. Once the closed
  // panel has gone, anim must not be used.
  std::unique_ptr<Engine> engine;
  UnlockCelebration* anim = nullptr;
};

TEST(UnlockCelebration, EachStageShowsItsPictureInItsTint) {
  struct Tint {
    std::uint8_t r, g, b;
  };
  const Tint tints[9] = {{255, 235, 194}, {255, 255, 255}, {234, 255, 129}, {140, 241, 253}, {255, 255, 255},
                         {195, 255, 182}, {255, 224, 204}, {255, 255, 255}, {255, 216, 252}};
  for (int stage = 0; stage < 9; ++stage) {
    SCOPED_TRACE("stage index " + std::to_string(stage));
    const UnlockPanel panel(stage);
    const UnlockCelebration& anim = *panel.anim;
    const Tint tint = tints[stage];
    EXPECT_EQ(anim.picture->sprite, "map" + std::to_string(stage + 1));
    EXPECT_EQ(anim.picture->color, kTemplateColor) << "the picture itself is not tinted";
    EXPECT_EQ(anim.glow->color, (Color{tint.r, tint.g, tint.b, 255}));
    // The rays take the same tint as the glow but at opacity 50 instead of 255.
    EXPECT_EQ(anim.rays->color, (Color{tint.r, tint.g, tint.b, 50}));
    EXPECT_EQ(anim.glow->sprite, "template");
  }
}

TEST(UnlockCelebration, AStageIndexOutsideTheNineLeavesTheImages) {
  // These are the nearest values outside 0 to 8, one on each side.
  for (const int stage : {-1, 9}) {
    const UnlockPanel panel(stage);
    for (const Image* image : {panel.anim->picture, panel.anim->glow, panel.anim->rays}) {
      EXPECT_EQ(image->sprite, "template") << stage;
      EXPECT_EQ(image->color, kTemplateColor) << stage;
    }
    EXPECT_FLOAT_EQ(panel.Scale(), 0.35f) << "it still pops open";
  }
}

TEST(UnlockCelebration, OpensFrameByFrameThenShrinksAwayWhenClosed) {
  UnlockPanel panel(3);
  Engine& engine = *panel.engine;
  EXPECT_EQ(panel.anim->panel, panel.Panel());
  // With 1/60 s frames each 0.01 s wait takes one frame.
  for (const float scale : {0.35f, 0.65f, 0.9f}) {
    EXPECT_FLOAT_EQ(panel.Scale(), scale);
    engine.RunFrame();
  }
  EXPECT_FLOAT_EQ(panel.Scale(), 1.0f);
  EXPECT_EQ(panel.anim->runningSequences(), 0u);
  engine.RunFrame();
  EXPECT_FLOAT_EQ(panel.Scale(), 1.0f) << "open, it stays";

  const Inspector::Member* close = engine.scene().inspector().Find("UnlockAnim.BottonFc");
  ASSERT_NE(close, nullptr);
  // No frame runs between this call and the next check, so the first closing size, 1.1, must be
  // set by the call itself. The panel swells before it shrinks through 1.0, 0.9 and 0.65.
  EXPECT_EQ(std::get<Inspector::Operation>(*close)(std::nullopt), std::nullopt);
  for (const float scale : {1.1f, 1.0f, 0.9f, 0.65f}) {
    EXPECT_FLOAT_EQ(panel.Scale(), scale);
    engine.RunFrame();
  }
  // At the smallest size the panel still exists for one more frame. Only when that wait ends is it
  // destroyed.
  EXPECT_FLOAT_EQ(panel.Scale(), 0.35f);
  EXPECT_NE(panel.Panel(), nullptr);
  engine.RunFrame();
  EXPECT_EQ(panel.Panel(), nullptr) << "the last wait over, the panel goes";
}

}  // namespace
}  // namespace cavetap
