/*
 * Dresses the panel in the picture and colours of the stage index in Stagemode, pops it open by
 * stepping its scale, and on BottonFc shrinks it and removes its object from the scene.
 */
#include "field/unlock_anim.h"

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/scene.h"
#include "state/data_controller.h"
#include "toolkit/image.h"

namespace cavetap {

void UnlockAnim::Scale(float scale) {
  if (selfpos != nullptr) selfpos->localScale = {scale, scale, scale};
}

void UnlockAnim::Start() {
  selfpos = &object();
  const int stage = data_.Stagemode;
  // An index outside the map leaves the template's sprite and colours as they are; the panel still
  // pops open.
  if (stage >= 0 && stage < static_cast<int>(map.size())) {
    const auto index = static_cast<std::size_t>(stage);
    // A copy, so the alpha of 50 set below reaches lines but neither shines, coloured before it,
    // nor the table.
    Color tint = tints[index];
    if (mains != nullptr) mains->sprite = map[index];
    if (shines != nullptr) shines->color = tint;
    tint.a = 50;
    if (lines != nullptr) lines->color = tint;
  }
  StartSequence(Openanim());
}

Task UnlockAnim::Openanim() {
  Scale(0.35f);
  co_await WaitSeconds(0.01);
  Scale(0.65f);
  co_await WaitSeconds(0.01);
  Scale(0.9f);
  co_await WaitSeconds(0.01);
  Scale(1.0f);
}

void UnlockAnim::BottonFc() { StartSequence(Delaydest()); }

Task UnlockAnim::Delaydest() {
  for (const float scale : {1.1f, 1.0f, 0.9f, 0.65f, 0.35f}) {
    Scale(scale);
    co_await WaitSeconds(0.01);
  }
  scene().Destroy(object());
}

void UnlockAnim::Expose(Inspector& inspector) {
  // The panel animates its own object; selfpos only takes it at start.
  inspector.Expose("UnlockAnim", *this)
      .Widget("mains", mains)
      .Widget("shines", shines)
      .Widget("lines", lines)
      .Widget("selfpos", &object())
      .Call("BottonFc", [this] { BottonFc(); });
}

}  // namespace cavetap
