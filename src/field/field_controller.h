// FieldController: the play-field controller. Each frame it reads the back key
// and the pointer: a long horizontal swipe moves to the neighbouring stage, any
// other press and release is a tap that pays gold, counts towards the
// statistics and the daily tap mission, and leaves a small effect where the
// finger was. Every second its income tick pays the gold per second and
// rewrites the status panel and the daily missions. It builds the stage on
// show from what was bought, unlocks the caves in order, pays the six daily
// missions and starts them afresh each day, and shows the found gem in its cycle.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "field/field_shell.h"
#include "field/stages.h"
#include "state/data_controller.h"
#include "state/pay_gold.h"

namespace cavetap {

class AudioSource;
class Camera;
class DataController;
class Feedback;
class GameObject;
class Label;
class GameTexts;
struct Template;

// Its fields of DailyClaims are today's daily-mission claims.
class FieldController : public Component, public DailyClaims {
 public:
  explicit FieldController(DataController& data) : goldLimit(data.rules().goldLimit), data_(data) {}

  // Set when the scene is assembled.
  FieldShell* shell = nullptr;
  GameTexts* texts = nullptr;
  Camera* camera = nullptr;
  const Template* tapEffect = nullptr;     // the tap effect
  AudioSource* tapSound = nullptr;          // the tap sound
  AudioSource* criticalSound = nullptr;       // played with it when a tap pays double
  Feedback* feedback = nullptr;            // the numbers, coins and rolling counter that show a payment
  AudioSource* stageSound = nullptr;          // the stage-change sound
  AudioSource* coinSound = nullptr;        // a paid unlock or claim
  AudioSource* popSound = nullptr;            // an unlock
  AudioSource* refusalSound = nullptr;           // a refusal
  const Template* celebration = nullptr;  // the celebration burst
  GameObject* celebrationParent = nullptr;

  // The status panel, the mission rows (six missions and the clock) and the found gem.
  Label* statusText = nullptr;
  std::array<Label*, 7> missionRows{};
  GameObject* foundGem = nullptr;

  // The field and what can stand on it, per stage: the characters in number
  // order; the buildings' entries 0 and 1 are scenery, 2..6 the five buildings.
  GameObject* figureParent = nullptr;
  std::array<std::vector<const Template*>, kStageCount> characters;
  std::array<std::vector<const Template*>, kStageCount> buildings;
  const Template* marker = nullptr;  // the marker beside each character

  // The stage label and the unlock panel that covers a locked stage.
  Label* stageLabel = nullptr;
  GameObject* lockPanel = nullptr;
  std::array<GameObject*, kStageCount> unlockButtons{};
  Label* caveTitle = nullptr;
  Label* caveRequirement = nullptr;
  Label* cavePriceText = nullptr;
  std::array<std::int64_t, kStageCount> caveCost{};  // Cave1Cost ... Cave9Cost
  std::array<Color, kStageCount> lockedPanelTints{};  // the unlock panel's colour over each locked stage
  const Template* unlockCelebration = nullptr;
  GameObject* unlockCelebrationParent = nullptr;
  GameObject* nextTutorialArrow = nullptr;
  GameObject* caveTutorialArrow = nullptr;

  // The claim buttons of the six daily missions.
  std::array<GameObject*, 6> claimButtons{};

  // The gesture in progress: the pointer's horizontal screen position at the
  // press and at the release; 0 when there is none.
  float pressX = 0;
  float releaseX = 0;

  // The gold ceiling (PayGold holds it): taps and the income tick pay only below it.
  const std::int64_t goldLimit;


  // Taps: pays one tap and says what it paid.
  GoldPaid PayTap();
  void Celebrate();

  // Stages and caves.
  void ShowCurrentStage();
  void ShowStage(int stage);  // Stageinstate1 ... Stageinstate9: stage 1..9
  void PreviousStage();
  void NextStage();
  void UnlockCave(int cave);  // GroundUnlock1 ... GroundUnlock9: cave 1..9
  void ShowLockPanel();
  void CelebrateUnlock();

  // Daily missions.
  void ClaimTaps();
  void ClaimPlayTime();
  void ClaimRecharges();
  void ClaimBoxes();
  void ClaimVideos();
  void ClaimDailyClear();
  void StartNewDayIfDue();
  void ShowClaimButtons();

  // The income tick and the found-gem cycle, both endless.
  Task IncomeTick();
  Task FoundGemCycle();

  void Start() override;
  void Update() override;  // the frame handler
  void Expose(Inspector& inspector) override;

  // A horizontal movement longer than this many screen pixels is a swipe.
  static constexpr float kSwipePixels = 500;
  // A critical tap's spark is this much larger.
  static constexpr float kCriticalSpark = 1.5f;
  static constexpr std::int32_t kLastStage = kStageCount - 1;

 private:
  void Swipe();
  void Tap();
  void ChangeStage(std::int32_t stage);
  void ClaimMission(bool& claimed, DailyMission mission, std::int32_t count);
  void ClearMissionClaims();
  void WriteStatusPanel();
  std::string StatusPanelText(std::int64_t gold) const;
  void WriteMissionRows();

  DataController& data_;
};

}  // namespace cavetap
