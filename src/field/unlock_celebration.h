// UnlockCelebration (the console's "UnlockAnim"): the celebration shown when a
// cave is unlocked. The panel pops open with the new stage's picture, its glow
// and rays tinted in the stage's colour, and shrinks away and removes itself
// when the player closes it.
#pragma once

#include <array>
#include <string>

#include "engine/color.h"
#include "engine/component.h"

namespace cavetap {

class DataController;
class GameObject;
class Image;

class UnlockCelebration : public Component {
 public:
  explicit UnlockCelebration(DataController& data) : data_(data) {}

  // Set on the template.
  // The tint of each stage index 0..8; the glow takes it as it is, the rays at alpha 50.
  std::array<Color, 9> tints{};
  std::array<std::string, 9> stagePictures;  // by stage index
  Image* picture = nullptr;                  // shows the stage picture
  Image* glow = nullptr;                     // behind it
  Image* rays = nullptr;

  // The panel's own object, whose scale both sequences animate; set at start.
  GameObject* panel = nullptr;

  void Start() override;
  // The close button: shrinks the panel away.
  void Close();
  // Pops the panel open: 0.35, 0.65, 0.9, then 1.
  Task PopOpen();
  // Bumps it, shrinks it to 0.35 and removes it.
  Task ShrinkAway();

  void Expose(Inspector& inspector) override;

 private:
  void Scale(float scale);

  DataController& data_;
};

}  // namespace cavetap
