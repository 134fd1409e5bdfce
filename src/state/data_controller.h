// DataController: the saved state of the game and its play clock. Every
// persisted value is a property that goes straight to the key-value store, so
// a value is saved the moment it is set and no two components can disagree.
// It also stamps the last play time every 5 seconds and, when it wakes, works
// out how long the player was away and carries the running cool-downs over
// that absence.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/device_clock.h"
#include "state/saved_property.h"

namespace cavetap {

class Engine;

// Today's daily-mission claims, and the prefix of their saved keys.
struct DailyClaims {
  std::string dName = "oneday";
  bool isClick = false;
  bool isPlaytime = false;
  bool isResetSkill = false;
  bool isBoxOpen = false;
  bool isDailyClear = false;
  bool isWatchAd = false;
};

// The key prefix of building `number`: the number written twice, then "build" ("1212build").
std::string BuildingKeyPrefix(std::int32_t number);

class DataController : public Component, public SavedState {
 public:
  explicit DataController(Engine& engine);

  SavedInt Gem{*this, "Gem", "gem", 500};
  SavedInt64 Gold{*this, "Gold", "gold", 15000};
  SavedInt64 GoldPerClick{*this, "GoldPerClick", "goldPerClick", 1};
  SavedInt64 GetGoldPerSec2{*this, "GetGoldPerSec2", "GoldPER", 0};
  SavedInt SaveTimeAfter{*this, "SaveTimeAfter", "aftertimes", 0};
  SavedFloat TimeComtrolAdBlock{*this, "TimeComtrolAdBlock", "TimeControladblock"};
  SavedFloat TimeComtrolShop{*this, "TimeComtrolShop", "TimeControlshop"};
  SavedFloat TimeComtrolFree{*this, "TimeComtrolFree", "TimeControl0"};
  SavedFloat TimeControl{*this, "TimeControl", "timeControl"};
  SavedFloat TimeControl2{*this, "TimeControl2", "timeControl2"};
  SavedFloat ResettimeControl{*this, "ResettimeControl", "resettimeControl"};
  SavedInt LevelUpClick{*this, "LevelUpClick", "levelUpClick", 0};
  SavedInt AdsCounter{*this, "AdsCounter", "adsCounter", 0};
  SavedInt RandomBox{*this, "RandomBox", "randomBox", 0};
  SavedInt64 ClickCounter{*this, "ClickCounter", "clickCounter", 0};
  SavedInt ResetCounter{*this, "ResetCounter", "resetCounter", 0};
  SavedInt GroundLevel{*this, "GroundLevel", "groundLevel", 0};
  SavedInt BuildLevelData{*this, "BuildLevelData", "buildLevelData", 0};
  SavedInt CharacterNumbData{*this, "CharacterNumbData", "characterNumbData", 0};
  SavedInt TimeYears{*this, "TimeYears", "timeYears", 0};
  SavedInt TimeMonth{*this, "TimeMonth", "timeMonth", 0};
  SavedInt TimeDays{*this, "TimeDays", "timeDays", 0};
  SavedInt Click24hour{*this, "Click24hour", "click24hour", 0};
  SavedInt Play24hour{*this, "Play24hour", "play24hour", 0};
  SavedInt Reset24hour{*this, "Reset24hour", "reset24hour", 0};
  SavedInt Box24hour{*this, "Box24hour", "box24hour", 0};
  SavedInt WatchAD24hour{*this, "WatchAD24hour", "watchAD24hour", 0};
  SavedInt SkillUp1{*this, "SkillUp1", "skillUP1", 15};
  SavedInt SkillUp2{*this, "SkillUp2", "skillUP2", 0};
  SavedInt Criticalclick{*this, "Criticalclick", "criticalclick", 0};
  SavedInt PurchaseSkilltime{*this, "PurchaseSkilltime", "purchaSkilltime", 0};
  SavedInt PurchaseSkillclick{*this, "PurchaseSkillclick", "purchaSkillclick", 0};
  SavedInt PurchaseSkillcritical{*this, "PurchaseSkillcritical", "purchaSkillcri", 0};
  SavedInt BgmKind{*this, "BgmKind", "bgmnumb", 1};
  SavedFloat SoundBGM{*this, "SoundBGM", "bgm"};
  SavedFloat SoundFx{*this, "SoundFx", "fx"};
  SavedInt Unusystems{*this, "Unusystems", "unusystems", 0};
  SavedInt FirstlangsChecks{*this, "FirstlangsChecks", "firstlangscheck", 1};
  SavedInt Tutorialcheck{*this, "Tutorialcheck", "tutorialcheck", 1};
  SavedInt Stagemode{*this, "Stagemode", "stagemode", 0};
  SavedInt Adnumb{*this, "Adnumb", "adnumb", 0};
  SavedInt TutoArrow{*this, "TutoArrow", "tutoA", 6};

  // True while a panel covers the play field: taps then neither pay nor count.
  bool screencont = false;

  // A producer row as it is saved: prefix + "_level" and prefix + "_isPurchased".
  struct ProducerRecord {
    std::int32_t level;
    bool isPurchased;
  };
  // Buildings load level 1 by default, characters level 0.
  ProducerRecord LoadProducer(std::string_view prefix, std::int32_t defaultLevel) const;
  void SaveProducer(std::string_view prefix, ProducerRecord record);
  // Whether prefix + "_isPurchased" holds 1: how an event character keeps its
  // unlock, and how the field tells which producers to show.
  bool LoadPurchased(std::string_view prefix) const;
  void SavePurchased(std::string_view prefix, bool unlocked);

  void LoadDailyButton(DailyClaims& dailly) const;
  void SaveDailyButton(const DailyClaims& dailly);

  // Wipes every saved value and starts the game afresh.
  void DeleteKey();

  // The play clock.
  void UpdaeLastPlayeDate();
  LocalDateTime GetLastPlayDate() const;
  std::int32_t TimeAfterLastPlay() const;

  // The timers that keep running while the game is closed, with their lengths.
  struct CarriedTimer {
    SavedFloat DataController::*timer;
    float limitSeconds;
  };
  static const std::array<CarriedTimer, 6> kCarriedTimers;

  void Wake() override;
  void Start() override;
  void Quit() override;
  void Expose(Inspector& inspector) override;

 private:
  Task StampEveryFiveSeconds();

  DeviceClock& clock_;
  mutable std::string reportedBadStamp_;
};

}  // namespace cavetap
