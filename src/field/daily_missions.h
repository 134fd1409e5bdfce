// DailyMissions: the six daily missions of the daily panel. Five pay gold for
// what was done today (taps, play time, recharges, boxes, videos); the sixth,
// the daily clear, pays gems once the first four are claimed. Each claim is
// kept under its saved key until a new day starts them all afresh. Its fields
// of DailyClaims are today's claims.
#pragma once

#include <array>
#include <cstddef>

#include "engine/component.h"
#include "state/data_controller.h"

namespace cavetap {

class AudioSource;
class Feedback;
class GameObject;
class GameTexts;
class Label;

// The daily clear's place among the claim buttons, after the five missions.
inline constexpr std::size_t kDailyClearButton = kDailyMissionCount;

struct DailyMissionsDef {
  DataController& data;
  GameTexts& texts;
  Feedback& feedback;  // coins from a claim
  AudioSource& coinSound;
  AudioSource& refusalSound;
  // One row per mission and the clock last; the claim buttons, the daily clear's last.
  std::array<Label*, kDailyMissionCount + 2> rows;
  std::array<GameObject*, kDailyMissionCount + 1> claimButtons;
};

class DailyMissions : public Component, public DailyClaims {
 public:
  explicit DailyMissions(const DailyMissionsDef& def);

  const DailyMissionsDef parts;

  void Claim(DailyMission mission);
  void ClaimDailyClear();
  void StartNewDayIfDue();
  void ShowClaimButtons();
  // Today's counts against their targets, and the clock.
  void WriteMissionRows();

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  void ClearMissionClaims();

  DataController& data_;
};

}  // namespace cavetap
