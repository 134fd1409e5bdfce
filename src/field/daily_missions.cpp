/*
 * Pays out the daily missions and starts them afresh when the device's date changes. The day's
 * counts and the date they belong to sit in the shared game data; the claim flags are this
 * component's own, loaded at the start and saved after each change. A claim checks its flag, then
 * the count against the target, then pays, saves and hides its button. The daily clear builds on
 * those claims, not on the counts.
 */
#include "field/daily_missions.h"

#include <algorithm>
#include <string>

#include "engine/audio_source.h"
#include "engine/decimal.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/required.h"
#include "field/feedback.h"
#include "lang/game_texts.h"
#include "state/gold.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

// Per mission, in the order of DailyMission: its claim, today's count, and the console's name of its claim.
struct MissionEntry {
  // Member pointers let one Claim serve all missions, each entry naming the flag and the count it
  // works on.
  bool DailyClaims::*claimed;
  SavedInt DataController::*today;
  const char* claim;
};
// The order is relied on: Claim indexes this table by the mission's value, and Expose turns the
// index back into a mission.
const MissionEntry kMissionTable[kDailyMissionCount] = {
    {&DailyClaims::tapsClaimed, &DataController::TapsToday, "Click"},
    {&DailyClaims::playTimeClaimed, &DataController::PlaySecondsToday, "PlayTIme"},
    {&DailyClaims::rechargesClaimed, &DataController::RechargesToday, "ResetSkill"},
    {&DailyClaims::boxesClaimed, &DataController::BoxesToday, "BoxOpen"},
    {&DailyClaims::videosClaimed, &DataController::VideosToday, "WatchedAd"},
};

}  // namespace

DailyMissions::DailyMissions(const DailyMissionsDef& def) : parts(def), data_(def.data) {
  RequireAll(def.rows, "the daily missions' rows");
  RequireAll(def.claimButtons, "the daily missions' claim buttons");
}

void DailyMissions::Start() {
  // Loaded before the date check, which either shows these flags on the buttons or clears them.
  data_.LoadDailyClaims(*this);
  StartNewDayIfDue();
}

void DailyMissions::Claim(DailyMission mission) {
  const MissionEntry& entry = kMissionTable[static_cast<std::size_t>(mission)];
  bool& claimed = this->*entry.claimed;
  // A second claim is ignored without a sound; the refusal sound is for a target not yet reached.
  if (claimed) return;
  if (data_.*entry.today < data_.rules().target(mission)) {
    parts.refusalSound.Play();
    return;
  }
  parts.coinSound.Play();
  // The reward is a number of clicks' worth of gold: a reward of 100 at 50 gold per click pays
  // 5000. Both steps saturate, so a huge income cannot wrap round.
  data_.Gold = SaturatingAdd(data_.Gold, SaturatingMul(data_.rules().reward(mission), data_.GoldPerClick));
  claimed = true;
  // Saved after the flag is set, so that the stored claims include this one.
  data_.SaveDailyClaims(*this);
  parts.claimButtons[static_cast<std::size_t>(mission)]->SetActive(false);
  parts.feedback.CoinsFromPointer();
}

void DailyMissions::ClaimDailyClear() {
  if (dailyClearClaimed) return;
  // The four missions must have been claimed, not merely reached. The video mission is not asked
  // for.
  if (!tapsClaimed || !playTimeClaimed || !boxesClaimed || !rechargesClaimed) {
    parts.refusalSound.Play();
    return;
  }
  parts.coinSound.Play();
  data_.Gem = SaturatingAdd32(data_.Gem, data_.rules().clearGems);
  dailyClearClaimed = true;
  data_.SaveDailyClaims(*this);
  parts.claimButtons[kDailyClearButton]->SetActive(false);
  parts.feedback.CoinsFromPointer(Feedback::Counter::Gems);
}

void DailyMissions::StartNewDayIfDue() {
  const LocalDateTime today = engine().deviceClock().Now();
  // Tests for the same date, not a later one, so a clock set back also starts a new day.
  if (data_.MissionsDay == today.day && data_.MissionsMonth == today.month && data_.MissionsYear == today.year) {
    ShowClaimButtons();
  } else {
    ClearMissionClaims();
  }
}

void DailyMissions::ClearMissionClaims() {
  const LocalDateTime today = engine().deviceClock().Now();
  // Records the date with the reset, so that the next check today keeps the progress.
  data_.MissionsYear = today.year;
  data_.MissionsMonth = today.month;
  data_.MissionsDay = today.day;
  tapsClaimed = playTimeClaimed = rechargesClaimed = boxesClaimed = dailyClearClaimed = videosClaimed = false;
  data_.SaveDailyClaims(*this);
  // The counts start over with the flags; otherwise yesterday's counts could be claimed again.
  for (const MissionEntry& entry : kMissionTable) data_.*entry.today = 0;
  // Includes the daily clear's button, which has no entry in the mission table.
  for (GameObject* button : parts.claimButtons) button->SetActive(true);
}

void DailyMissions::ShowClaimButtons() {
  // Must follow the order of claimButtons: the missions as in kMissionTable, then the daily clear.
  const std::array<bool, kDailyMissionCount + 1> claimed = {tapsClaimed,   playTimeClaimed, rechargesClaimed,
                                                            boxesClaimed, videosClaimed,  dailyClearClaimed};
  for (std::size_t i = 0; i < claimed.size(); ++i) parts.claimButtons[i]->SetActive(!claimed[i]);
}

void DailyMissions::WriteMissionRows() {
  const GameTexts& t = parts.texts;
  const auto& rows = parts.rows;
  // Closes the size tag that each row opens, then adds the task on a line of its own in smaller,
  // coloured type.
  auto task = [](const std::string& line) { return "</size>\n<color=#FFDC00><size=20>" + line + "</size></color>"; };
  const GameRules& rules = data_.rules();
  const auto target = [&rules](DailyMission mission) { return " / " + std::to_string(rules.target(mission)); };
  // Play time reads MM:SS, at most what it counts to (an hour reads 60:00).
  const auto clock = [&rules](std::int32_t seconds) {
    // The cap applies to the target as well as the count, as both go through here. 754 seconds
    // read 12:34.
    seconds = std::min(seconds, rules.playSecondsCounted);
    return FormatTwoDigits(seconds / 60) + ":" + FormatTwoDigits(seconds % 60);
  };
  rows[0]->text = "<size=25>" + t.Get(TextId::Taps) + "\n" + t.N0(data_.TapsToday) + target(DailyMission::Taps) +
                  task(t.Get(TextId::TapsMission));
  rows[1]->text = "<size=25>" + t.Get(TextId::PlayTime) + "\n" + clock(data_.PlaySecondsToday) + " / " +
                  clock(rules.target(DailyMission::PlaySeconds)) + task(t.Get(TextId::PlayMission));
  rows[2]->text = "<size=25>" + t.Get(TextId::Recharges) + "\n" + std::to_string(data_.RechargesToday) +
                  target(DailyMission::Recharges) + task(t.Get(TextId::RechargesMission));
  rows[3]->text = "<size=25>" + t.Get(TextId::RandomBox) + "\n" + std::to_string(data_.BoxesToday) +
                  target(DailyMission::Boxes) + task(t.Get(TextId::BoxesMission));
  rows[4]->text = "<size=25>" + t.Get(TextId::WatchVideo) + "\n" + std::to_string(data_.VideosToday) +
                  target(DailyMission::Videos) + task(t.Get(TextId::VideosMission));
  rows[5]->text = "<size=25>" + t.Get(TextId::DailyClear) + task(t.Get(TextId::ClearMission));
  const LocalDateTime now = engine().deviceClock().Now();
  // The last row is the device's time of day, so it is only as fresh as the latest call.
  rows[6]->text = now.HH() + ":" + now.mm() + ":" + now.ss();
}

// ---- The console's view ----

void DailyMissions::Expose(Inspector& inspector) {
  auto target = inspector.Expose("InstateManager", *this);
  // Bound by address, so the console works on the live flags rather than on copies.
  target.Fields({
      {"dName", &keyPrefix},
      {"isClick", &tapsClaimed},
      {"isPlaytime", &playTimeClaimed},
      {"isResetSkill", &rechargesClaimed},
      {"isBoxOpen", &boxesClaimed},
      {"isDailyClear", &dailyClearClaimed},
      {"isWatchAd", &videosClaimed},
  });
  target.Widgets("rewtx", std::span<Label* const>(parts.rows));
  for (std::size_t i = 0; i < parts.claimButtons.size(); ++i) {
    target.Widget("bt" + std::to_string(i + 1), parts.claimButtons[i]);
  }
  for (std::size_t i = 0; i < kDailyMissionCount; ++i) {
    // The mission is captured by value, so each call keeps its own after the loop moves on.
    target.Call(kMissionTable[i].claim, [this, mission = static_cast<DailyMission>(i)] { Claim(mission); });
  }
  target.Calls(*this, {
                          {"DailyClear", &DailyMissions::ClaimDailyClear},
                          {"ResetDailly", &DailyMissions::StartNewDayIfDue},
                          {"BTCheck", &DailyMissions::ShowClaimButtons},
                      });
}

}  // namespace cavetap
