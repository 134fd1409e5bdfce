// CaveStages: the nine stages of the field and the caves that open them. It
// builds the stage on show from what was bought, moves between stages (the
// arrows and swipes), covers a locked stage with its unlock panel, opens the
// caves in order for gold, and plays the celebration burst over the field.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "field/stages.h"

namespace cavetap {

class AudioSource;
class DataController;
class Feedback;
class GameObject;
class GameTexts;
class Label;
struct Template;

struct CaveStagesDef {
  DataController& data;
  GameTexts& texts;
  Feedback& feedback;  // coins from a paid unlock
  AudioSource& stageSound;
  AudioSource& coinSound;
  AudioSource& popSound;
  AudioSource& refusalSound;
  const Template& celebration;  // the celebration burst
  GameObject& celebrationParent;
  // What can stand on each stage: the characters in number order; the
  // buildings' entries 0 and 1 are scenery, 2..6 the five buildings.
  GameObject& figureParent;
  std::array<std::vector<const Template*>, kStageCount> characters;
  std::array<std::vector<const Template*>, kStageCount> buildings;
  const Template& marker;  // beside each character
  // The stage label and the unlock panel that covers a locked stage.
  Label& stageLabel;
  GameObject& lockPanel;
  std::array<GameObject*, kStageCount> unlockButtons;
  Label& caveTitle;
  Label& caveRequirement;
  Label& cavePriceText;
  std::array<Color, kStageCount> lockedPanelTints;  // the unlock panel's colour over each locked stage
  const Template& unlockCelebration;
  GameObject& unlockCelebrationParent;
  // The first cave's unlock moves the tutorial from its cave arrow to its next one.
  GameObject& nextTutorialArrow;
  GameObject& caveTutorialArrow;
};

class CaveStages : public Component {
 public:
  CaveStages(const CaveStagesDef& def, const std::array<std::int64_t, kStageCount>& caveCost);

  const CaveStagesDef parts;
  std::array<std::int64_t, kStageCount> caveCost;  // Cave1Cost ... Cave9Cost

  static constexpr std::int32_t kLastStage = kStageCount - 1;

  void ShowCurrentStage();
  void ShowStage(int stage);  // stage 1..9
  void PreviousStage();
  void NextStage();
  // Moves to a stage with its sound.
  void ChangeStage(std::int32_t stage);
  void UnlockCave(int cave);  // cave 1..9
  void ShowLockPanel();
  void CelebrateUnlock();
  void Celebrate();

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  void PlaceFigures(int index);

  DataController& data_;
};

}  // namespace cavetap
