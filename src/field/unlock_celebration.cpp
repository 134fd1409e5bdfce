/*
 * Picks the picture and tint for ShownStage, then drives the panel's scale through two timed
 * sequences, one at start and one from Close; the second ends by destroying the panel's object.
 */
#include "field/unlock_celebration.h"

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/scene.h"
#include "state/data_controller.h"
#include "toolkit/image.h"

namespace cavetap {

void UnlockCelebration::Scale(float scale) {
  if (panel != nullptr) panel->localScale = {scale, scale, scale};
}

void UnlockCelebration::Start() {
  panel = &object();
  const int stage = data_.ShownStage;
  // Pictures and tints both have nine entries, so one check covers both. Other values, such as -1
  // or 9, skip the dressing and the panel still pops open.
  if (stage >= 0 && stage < static_cast<int>(stagePictures.size())) {
    const auto index = static_cast<std::size_t>(stage);
    Color tint = tints[index];
    if (picture != nullptr) picture->sprite = stagePictures[index];
    if (glow != nullptr) glow->color = tint;
    // Changed only after the glow has taken the colour, so just the rays get alpha 50.
    tint.a = 50;
    if (rays != nullptr) rays->color = tint;
  }
  StartSequence(PopOpen());
}

Task UnlockCelebration::PopOpen() {
  Scale(0.35f);
  co_await WaitSeconds(0.01);
  Scale(0.65f);
  co_await WaitSeconds(0.01);
  Scale(0.9f);
  co_await WaitSeconds(0.01);
  Scale(1.0f);
}

void UnlockCelebration::Close() { StartSequence(ShrinkAway()); }

Task UnlockCelebration::ShrinkAway() {
  for (const float scale : {1.1f, 1.0f, 0.9f, 0.65f, 0.35f}) {
    Scale(scale);
    co_await WaitSeconds(0.01);
  }
  scene().Destroy(object());
}

void UnlockCelebration::Expose(Inspector& inspector) {
  // The panel animates its own object; `panel` only takes it at start.
  inspector.Expose("UnlockAnim", *this)
      .Widgets({{"mains", picture},
                {"shines", glow},
                {"lines", rays},
                {"selfpos", &object()}})
      .Call("BottonFc", [this] { Close(); });
}

}  // namespace cavetap
