// Tuning: the numbers that make the game's economy, read from data/tuning.jsonc
// when the game starts: what each cave costs, and per building, character and
// event character its yield, price and requirements.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cloud/cloud_record.h"
#include "engine/color.h"
#include "engine/digest.h"
#include "field/stages.h"
#include "state/data_controller.h"

namespace cavetap {

struct BuildingTuning {
  std::int64_t baseYield = 0;
  std::int64_t baseCost = 0;
  std::int32_t levelLimit = 1500;
};

struct CharacterTuning {
  std::int64_t baseYield = 0;
  std::int64_t baseCost = 0;
  std::int32_t previousLevelNeeded = 0;
  std::int32_t buildingsNeeded = 0;
  bool hidden = false;
  std::int32_t levelLimit = 10;
};

struct EventCharacterTuning {
  std::string name;
  std::int32_t milestoneKind = 0;
  std::int32_t tapsNeeded = 0;
  std::int32_t videosNeeded = 0;
  std::int32_t rechargesNeeded = 0;
  std::int32_t boxesNeeded = 0;
  std::int32_t gemPrice = 0;
};

// Per cave: the tint of its unlock celebration, the shine behind its
// characters' details and the panel over it while it is locked.
struct CaveColours {
  std::array<Color, kStageCount> unlockTint{};
  std::array<Color, kStageCount> detailShine{};
  std::array<Color, kStageCount> lockedPanel{};
};

struct Tuning {
  std::array<std::int64_t, kStageCount> caveCost{};
  std::vector<BuildingTuning> buildings;       // 45, by building number
  std::vector<CharacterTuning> characters;     // 188, by character number
  std::vector<EventCharacterTuning> eventCharacters;  // 18
  GameRules rules;  // a new game's gold, the gold ceiling, the cool-downs, the daily missions
  CaveColours caveColours;

  // Reads the tuning file; on any fault, nothing and a message saying where.
  // The bytes read are added to `read`, when given.
  static std::optional<Tuning> Load(const std::filesystem::path& file, std::string& error, Digest* read = nullptr);
  static std::optional<Tuning> Parse(const std::string& text, std::string& error);

  // The highest level of every row: what a record brought in from outside
  // (a cloud load, a save file) must keep to.
  CloudRecordLimits RecordLimits() const;
};

}  // namespace cavetap
