// InstateManager: the play-field controller. Each frame it reads the back key
// and the pointer: a long horizontal swipe moves to the neighbouring stage, any
// other press and release is a tap that pays gold, counts towards the
// statistics and the daily tap mission, and leaves a small effect where the
// finger was. It also places the celebration burst of unlocks and first buys.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"

namespace cavetap {

class AudioSource;
class Camera;
class DataController;
class GameObject;
class Interface;
struct Template;

class InstateManager : public Component {
 public:
  explicit InstateManager(DataController& data) : data_(data) {}

  // Set when the scene is assembled.
  Interface* interfaces = nullptr;
  Camera* camerapos = nullptr;
  const Template* gemprefab = nullptr;     // the tap effect
  AudioSource* chainsd = nullptr;          // the tap sound
  AudioSource* stagesd = nullptr;          // the stage-change sound
  const Template* particleInst = nullptr;  // the celebration burst
  GameObject* particleParent = nullptr;

  // The gesture in progress: the pointer's horizontal screen position at the
  // press and at the release; 0 when there is none.
  float x1 = 0;
  float x2 = 0;

  // The gold ceiling: taps and the income tick pay only below it.
  const std::int64_t goldLimit = 9'000'000'000'000'000'000;

  // Today's daily-mission claims, and the prefix of their saved keys.
  std::string dName = "oneday";
  bool isClick = false;
  bool isPlaytime = false;
  bool isResetSkill = false;
  bool isBoxOpen = false;
  bool isDailyClear = false;
  bool isWatchAd = false;

  // Pays one tap: gold per tap, twice that on a critical tap, nothing at the ceiling.
  void ClickDate();
  // Places one celebration burst under `particleParent`.
  void ParticleManager();
  // Rebuilds the field for the current stage index.
  void StageinstateSwitch();

  // The frame handler.
  void Update() override;
  void Expose(Inspector& inspector) override;

  // A horizontal movement longer than this many screen pixels is a swipe.
  static constexpr float kSwipePixels = 500;
  // The daily tap mission counts up to this many taps.
  static constexpr std::int32_t kDailyTaps = 2500;
  static constexpr std::int32_t kLastStage = 8;

 private:
  void Swipe();
  void Tap();

  DataController& data_;
};

}  // namespace cavetap
