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
#include "engine/random.h"
#include "state/saved_property.h"

namespace cavetap {

class Engine;

// Cool-down lengths in seconds.
struct CooldownLengths {
  std::int32_t adBlock = 0;  // the video offers, after any video
  std::int32_t shop = 0;     // the shop's gold bonus
  std::int32_t randomBox = 0;
  std::int32_t timeSkill = 0;
  std::int32_t tapSkill = 0;
  std::int32_t recharge = 0;
};

// What the next finished rewarded video grants, as `Adnumb` keeps it; a
// stored code outside these grants nothing.
enum class AdPurpose : std::int32_t { Recharge = 0, RandomBox = 1, ShopBonus = 2, WelcomeBack = 3, FoundGem = 4 };

// The daily missions, in the order of their rows.
enum class DailyMission { Taps, PlaySeconds, Recharges, Boxes, Videos };
inline constexpr std::size_t kDailyMissionCount = 5;

// A whole number drawn evenly from `least` to `most`, both included.
struct DrawRange {
  std::int32_t least = 0;
  std::int32_t most = 0;
};
inline std::int32_t Draw(Random& random, const DrawRange& range) { return random.Range(range.least, range.most + 1); }

// The skills' prices, in the order time, tap, critical, and what buying the
// critical skill sets the critical chance to (in percent).
struct SkillRules {
  std::array<std::int32_t, 3> purchaseGold{};
  std::int32_t criticalChanceBought = 0;
};

// What the random box, the found gem and the shop's gem exchange pay.
struct RewardRules {
  std::int32_t boxGemsOneIn = 0;  // one box in this many pays gems, the others gold
  DrawRange boxGems;              // the gems of a gem box
  DrawRange boxGoldTaps;          // the gold of a gold box, in taps' worth
  DrawRange foundGemTaps;         // the found gem's gold, in taps' worth
  struct Exchange {
    std::int32_t gems = 0;
    std::int64_t taps = 0;
  };
  std::array<Exchange, 2> exchanges{};  // gems for taps' worth of gold, as the shop offers them
};

// The rules of play that the game's tuning gives and the saved state carries
// to every component: a new game's gold, the gold ceiling, the cool-downs, the
// daily missions, the skills' prices and the rewards' draws.
struct GameRules {
  std::int64_t newGameGold = 0;
  std::int64_t goldLimit = 0;
  CooldownLengths cooldowns;
  // Per mission: what it counts up to and asks for, and its reward times the gold per tap.
  std::array<std::int32_t, kDailyMissionCount> missionTargets{};
  std::array<std::int64_t, kDailyMissionCount> missionRewards{};
  std::int32_t playSecondsCounted = 0;  // the day's play time counts up to this
  std::int32_t clearGems = 0;           // for clearing the first four missions
  SkillRules skills;
  RewardRules rewards;

  std::int32_t target(DailyMission mission) const { return missionTargets[static_cast<std::size_t>(mission)]; }
  std::int64_t reward(DailyMission mission) const { return missionRewards[static_cast<std::size_t>(mission)]; }
};

// Today's daily-mission claims, and the prefix of their saved keys.
struct DailyClaims {
  std::string keyPrefix = "oneday";
  bool tapsClaimed = false;
  bool playTimeClaimed = false;
  bool rechargesClaimed = false;
  bool boxesClaimed = false;
  bool dailyClearClaimed = false;
  bool videosClaimed = false;
};

// The event characters, by the names the saved game keeps them under, in
// their fixed order (the tuning's rows, the cloud record's last fields).
inline constexpr std::array<const char*, 18> kEventCharacterNames = {
    "Moo",  "Golden",  "Moth", "Vehe", "Owl",   "Fairy", "Dutch", "Craken", "Cristal",
    "Hyun", "Slander", "Bone", "Lili", "Crono", "Susa",  "Oroch", "First",  "Judge"};

// The key prefix of building `number`: the number written twice, then "build" ("1212build").
std::string BuildingKeyPrefix(std::int32_t number);

class DataController : public Component, public SavedState {
 public:
  DataController(Engine& engine, const GameRules& rules);

  const GameRules& rules() const { return rules_; }

  SavedInt Gem{*this, "Gem", "gem", 500};
  SavedInt64 Gold;  // its default is the new game's gold
  SavedInt64 GoldPerClick{*this, "GoldPerClick", "goldPerClick", 1};
  SavedInt64 GoldPerSecond{*this, "GetGoldPerSec2", "GoldPER", 0};
  SavedInt SecondsAway{*this, "SaveTimeAfter", "aftertimes", 0};
  SavedFloat VideoOffersCooldownLeft{*this, "TimeComtrolAdBlock", "TimeControladblock"};
  SavedFloat ShopBonusCooldownLeft{*this, "TimeComtrolShop", "TimeControlshop"};
  SavedFloat RandomBoxCooldownLeft{*this, "TimeComtrolFree", "TimeControl0"};
  SavedFloat TimeSkillCooldownLeft{*this, "TimeControl", "timeControl"};
  SavedFloat TapSkillCooldownLeft{*this, "TimeControl2", "timeControl2"};
  SavedFloat RechargeCooldownLeft{*this, "ResettimeControl", "resettimeControl"};
  SavedInt TapLevelUps{*this, "LevelUpClick", "levelUpClick", 0};  // carried in the cloud record only
  SavedInt VideosWatched{*this, "AdsCounter", "adsCounter", 0};
  SavedInt BoxesOpened{*this, "RandomBox", "randomBox", 0};
  SavedInt64 TapCount{*this, "ClickCounter", "clickCounter", 0};
  SavedInt RechargesWatched{*this, "ResetCounter", "resetCounter", 0};
  SavedInt CavesOpen{*this, "GroundLevel", "groundLevel", 0};
  SavedInt BuildingsBought{*this, "BuildLevelData", "buildLevelData", 0};
  SavedInt CharacterCount{*this, "CharacterNumbData", "characterNumbData", 0};  // carried in the cloud record only
  SavedInt MissionsYear{*this, "TimeYears", "timeYears", 0};
  SavedInt MissionsMonth{*this, "TimeMonth", "timeMonth", 0};
  SavedInt MissionsDay{*this, "TimeDays", "timeDays", 0};
  SavedInt TapsToday{*this, "Click24hour", "click24hour", 0};
  SavedInt PlaySecondsToday{*this, "Play24hour", "play24hour", 0};
  SavedInt RechargesToday{*this, "Reset24hour", "reset24hour", 0};
  SavedInt BoxesToday{*this, "Box24hour", "box24hour", 0};
  SavedInt VideosToday{*this, "WatchAD24hour", "watchAD24hour", 0};
  SavedInt TimeSkillLevel{*this, "SkillUp1", "skillUP1", 15};
  SavedInt TapSkillLevel{*this, "SkillUp2", "skillUP2", 0};
  SavedInt CriticalChance{*this, "Criticalclick", "criticalclick", 0};
  SavedInt TimeSkillBought{*this, "PurchaseSkilltime", "purchaSkilltime", 0};
  SavedInt TapSkillBought{*this, "PurchaseSkillclick", "purchaSkillclick", 0};
  SavedInt CriticalSkillBought{*this, "PurchaseSkillcritical", "purchaSkillcri", 0};
  SavedInt TuneChoice{*this, "BgmKind", "bgmnumb", 1};
  SavedFloat MusicVolume{*this, "SoundBGM", "bgm"};
  SavedFloat EffectsVolume{*this, "SoundFx", "fx"};
  SavedInt LanguageChoice{*this, "Unusystems", "unusystems", 0};  // the language index
  SavedInt FirstStartStep{*this, "FirstlangsChecks", "firstlangscheck", 1};
  SavedInt TutorialCheck{*this, "Tutorialcheck", "tutorialcheck", 1};  // carried in the cloud record only
  SavedInt ShownStage{*this, "Stagemode", "stagemode", 0};
  SavedInt VideoPurpose{*this, "Adnumb", "adnumb", 0};
  SavedInt TutorialStep{*this, "TutoArrow", "tutoA", 6};
  // How gold is shown: 0 in full ("N0"), 1 short ("1.23M").
  SavedInt NumberStyle{*this, "NumberStyle", "NumberStyle", 0};

  // True while a panel covers the play field: taps then neither pay nor count.
  bool fieldCovered = false;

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

  void LoadDailyClaims(DailyClaims& claims) const;
  void SaveDailyClaims(const DailyClaims& claims);

  // Wipes every saved value and starts the game afresh.
  void WipeAll();

  // The play clock.
  void StampLastPlayDate();
  LocalDateTime LastPlayDate() const;
  std::int32_t SecondsSinceLastPlay() const;

  AdPurpose adPurpose() const { return static_cast<AdPurpose>(VideoPurpose.Get()); }
  void SetAdPurpose(AdPurpose purpose) { VideoPurpose = static_cast<std::int32_t>(purpose); }

  // Counts one more towards today's `mission`, up to what it counts to.
  void CountTowards(DailyMission mission);

  // The timers that keep running while the game is closed, with their lengths.
  struct CarriedTimer {
    SavedFloat DataController::*timer;
    std::int32_t CooldownLengths::*length;
  };
  static const std::array<CarriedTimer, 6> kCarriedTimers;

  void Wake() override;
  void Start() override;
  void Quit() override;
  void Expose(Inspector& inspector) override;

 private:
  GameRules rules_;
  Task StampEveryFiveSeconds();

  DeviceClock& clock_;
  mutable std::string reportedBadStamp_;
};

}  // namespace cavetap
