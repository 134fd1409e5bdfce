// The cloud record: the whole progress as one line of text that the cloud
// saved game carries, 505 signed decimal fields joined by "|". Fields 1..21
// are DataController values (Gem, Gold, GoldPerClick, GetGoldPerSec2,
// LevelUpClick, AdsCounter, RandomBox, ClickCounter, ResetCounter,
// GroundLevel, BuildLevelData, CharacterNumbData, SkillUp1, SkillUp2,
// Criticalclick, PurchaseSkilltime, PurchaseSkillclick, PurchaseSkillcritical,
// Unusystems, FirstlangsChecks, Tutorialcheck; fields 2, 3, 4 and 8 are
// 64-bit, the rest 32-bit). Then come the level and bought flag of each of the
// 45 buildings and of each of the 188 characters, read straight from their
// store keys (0 when absent), and the unlock flags of the 18 event characters.
//
// The timers, the daily missions, the music and volume settings, the stage
// shown and the last-play stamp are not carried: a load keeps the local ones,
// except the time away (SaveTimeAfter), which it sets to 0.
//
// A record is parsed whole before anything is stored: a short record, a field
// that is not a whole number of its width, or one outside the range the game
// itself can reach (a negative balance or count, a cave, language or first-start
// state that does not exist, a critical chance above 100, a level above its
// row's limit, a flag other than 0 or 1) is refused with the reason. Fields
// after the 505th are ignored.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace cavetap {

class DataController;

inline constexpr std::size_t kCloudRecordFields = 505;
inline constexpr std::int32_t kCloudRecordBuildings = 45;
inline constexpr std::int32_t kCloudRecordCharacters = 188;

// The highest level each row can reach, as the tuning sets it; unbounded
// unless told.
struct CloudRecordLimits {
  CloudRecordLimits() {
    buildingLevels.fill(INT32_MAX);
    characterLevels.fill(INT32_MAX);
  }
  std::array<std::int32_t, kCloudRecordBuildings> buildingLevels;
  std::array<std::int32_t, kCloudRecordCharacters> characterLevels;
};

// Every field of a record, field n at [n - 1].
struct CloudRecord {
  std::array<std::int64_t, kCloudRecordFields> fields{};
};

// Why a text is not a record.
struct CloudRecordError {
  std::size_t field = 0;  // the first bad field, numbered from 1; 0 when fields are missing
  std::string text;       // that field as it stands
  std::string message;    // all of it in words
};

// The record of the saved state.
std::string BuildCloudRecord(const DataController& data);

// The record in `text`, or why it is none.
std::variant<CloudRecord, CloudRecordError> ParseCloudRecord(std::string_view text,
                                                             const CloudRecordLimits& limits = {});

// Stores 0 as the time away, then every field of `record`, each row key with
// the store's integer write. It all happens at once, so it is saved in one
// frame's commit.
void ApplyCloudRecord(DataController& data, const CloudRecord& record);

}  // namespace cavetap
