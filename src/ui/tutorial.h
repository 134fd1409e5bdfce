// Tutorial: the guided first steps, one arrow at a time. Step n shows arrow n
// (`TutoArrow`); the shell's panels move it on when the player does what the
// arrow points at. It never survives a restart.
#pragma once

#include <array>
#include <cstdint>

#include "engine/component.h"

namespace cavetap {

class DataController;
class GameObject;

inline constexpr int kTutorialSteps = 6;

struct TutorialParts {
  std::array<GameObject*, kTutorialSteps> arrows;  // every one set: the scene refuses to build without
};

class Tutorial : public Component {
 public:
  Tutorial(DataController& data, const TutorialParts& parts);

  // From step `from` to the next one, when the tutorial stands at `from`.
  void Advance(std::int32_t from);
  // Back to the first step, its arrow shown.
  void Restart();
  // Once the first cave is open, its arrow gives way to the next.
  void AfterCaveUnlock();

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  void MoveArrow(std::int32_t from);

  DataController& data_;
  std::array<GameObject*, kTutorialSteps> arrows_;
};

}  // namespace cavetap
