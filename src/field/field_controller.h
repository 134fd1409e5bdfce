// FieldController: the play field's input and its income. Each frame it reads
// the back key and the pointer: a long horizontal swipe moves to the
// neighbouring stage, any other press and release is a tap that pays gold,
// counts towards the statistics and the daily tap mission, and leaves a small
// effect where the finger was. Every second its income tick pays the gold per
// second and rewrites the status panel and the daily missions; it shows the
// found gem in its cycle. The stages and the missions are parts of their own
// (CaveStages, DailyMissions).
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "state/pay_gold.h"

namespace cavetap {

class Camera;
class CaveStages;
class DailyMissions;
class DataController;
class Feedback;
class FieldShell;
class GameObject;
class GameTexts;
class Label;
class AudioSource;
struct Template;

struct FieldControllerDef {
  DataController& data;
  FieldShell& shell;
  GameTexts& texts;
  Camera& camera;
  Feedback& feedback;  // the numbers, coins and rolling counter that show a payment
  CaveStages& stages;
  DailyMissions& missions;
  const Template& tapEffect;
  AudioSource& tapSound;
  AudioSource& criticalSound;  // played with it when a tap pays double
  Label& statusText;
  GameObject& foundGem;
};

class FieldController : public Component {
 public:
  explicit FieldController(const FieldControllerDef& def);

  const FieldControllerDef parts;

  // The gesture in progress: the pointer's horizontal screen position at the
  // press and at the release; 0 when there is none.
  float pressX = 0;
  float releaseX = 0;

  // The gold ceiling (PayGold holds it): taps and the income tick pay only below it.
  const std::int64_t goldLimit;

  // Pays one tap and says what it paid.
  GoldPaid PayTap();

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

 private:
  void Swipe();
  void Tap();
  void WriteStatusPanel();
  std::string StatusPanelText(std::int64_t gold) const;

  DataController& data_;
};

}  // namespace cavetap
