/*
 * Converts saved progress to and from a text of 505 whole numbers joined by '|'. BuildCloudRecord
 * writes the text, ParseCloudRecord checks it field by field, and ApplyCloudRecord puts the
 * checked numbers back into the game's data. All three walk the same order, first the members in
 * kHeadFields and then the store keys from RowKeys, and a value is known by its position alone.
 * Reordering either list would make existing records load into the wrong fields. Parsing touches
 * no game data, so a record with one bad field is turned down whole.
 */
#include "cloud/cloud_record.h"

#include <optional>
#include <vector>

#include "engine/decimal.h"
#include "engine/utf8.h"
#include "field/stages.h"
#include "lang/languages.h"
#include "services/key_value_store.h"
#include "skills/skill_panel.h"
#include "state/data_controller.h"

namespace cavetap {
namespace {

using HeadField = std::variant<SavedInt DataController::*, SavedInt64 DataController::*>;

// Fields 1..21.
const std::array<HeadField, 21> kHeadFields = {
    &DataController::Gem,
    &DataController::Gold,
    &DataController::GoldPerClick,
    &DataController::GoldPerSecond,
    &DataController::TapLevelUps,
    &DataController::VideosWatched,
    &DataController::BoxesOpened,
    &DataController::TapCount,
    &DataController::RechargesWatched,
    &DataController::CavesOpen,
    &DataController::BuildingsBought,
    &DataController::CharacterCount,
    &DataController::TimeSkillLevel,
    &DataController::TapSkillLevel,
    &DataController::CriticalChance,
    &DataController::TimeSkillBought,
    &DataController::TapSkillBought,
    &DataController::CriticalSkillBought,
    &DataController::LanguageChoice,
    &DataController::FirstStartStep,
    &DataController::TutorialCheck,
};

// Their names, for messages.
const std::array<const char*, 21> kHeadNames = {
    "Gem",          "Gold",          "GoldPerClick",      "GetGoldPerSec2",     "LevelUpClick",
    "AdsCounter",   "RandomBox",     "ClickCounter",      "ResetCounter",       "GroundLevel",
    "BuildLevelData", "CharacterNumbData", "SkillUp1",    "SkillUp2",           "Criticalclick",
    "PurchaseSkilltime", "PurchaseSkillclick", "PurchaseSkillcritical", "Unusystems", "FirstlangsChecks",
    "Tutorialcheck",
};

// The store keys of fields 22..505, in record order.
const std::vector<std::string>& RowKeys() {
  // Built on the first call and shared by later ones. Each row puts its level first and its
  // purchase flag second; RangeOf tells the two apart by that order.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all;
    all.reserve(kCloudRecordFields - kHeadFields.size());
    const auto addRow = [&all](const std::string& prefix) {
      all.push_back(prefix + "_level");
      all.push_back(prefix + "_isPurchased");
    };
    // The 21 head fields come first, so the buildings start at field 22. Buildings and characters
    // together are 233 rows of two fields, which fill 22..487.
    for (std::int32_t n = 0; n < kCloudRecordBuildings; ++n) addRow(BuildingKeyPrefix(n));
    // A character's prefix is its bare number, so the first one has the keys "0_level" and
    // "0_isPurchased".
    for (std::int32_t n = 0; n < kCloudRecordCharacters; ++n) addRow(std::to_string(n));
    // Fields 488..505: whether each event character is unlocked.
    for (const char* name : kEventCharacterNames) all.push_back(std::string(name) + "_isPurchased");
    return all;
  }();
  return keys;
}

// The values the game itself can reach in each of fields 1..21.
struct Range {
  // Both ends are allowed values.
  std::int64_t lowest;
  std::int64_t highest;
};
// As an upper end this refuses nothing that parsed as 32 bits, so a {0, kAny32} range only keeps
// negative numbers out.
constexpr std::int64_t kAny32 = INT32_MAX;
constexpr std::int64_t kAny64 = INT64_MAX;
constexpr Range kFlag{0, 1};
// Runs parallel to kHeadFields and kHeadNames: entry i of all three describes field i + 1, so an
// insertion or move has to be made in each of them.
const std::array<Range, 21> kHeadRanges = {{
    {0, kAny32},                  // Gem
    {0, kAny64},                  // Gold
    {0, kAny64},                  // GoldPerClick
    {0, kAny64},                  // GetGoldPerSec2
    {0, kAny32},                  // LevelUpClick
    {0, kAny32},                  // AdsCounter
    {0, kAny32},                  // RandomBox
    {0, kAny64},                  // ClickCounter
    {0, kAny32},                  // ResetCounter
    {0, kStageCount},             // GroundLevel: caves unlocked
    {0, kBuildingCount},          // BuildLevelData: buildings bought
    {0, kAny32},                  // CharacterNumbData
    {0, kAny32},                  // SkillUp1
    {0, kAny32},                  // SkillUp2
    {0, kMostCriticalChance},     // Criticalclick, in percent
    kFlag,                        // PurchaseSkilltime
    kFlag,                        // PurchaseSkillclick
    kFlag,                        // PurchaseSkillcritical
    {0, kLanguageCount - 1},      // Unusystems: the language index
    {1, 3},                       // FirstlangsChecks: the first-start states
    kFlag,                        // Tutorialcheck
}};

// The range of field `index` (from 0) and the name it goes by.
std::pair<Range, std::string> RangeOf(std::size_t index, const CloudRecordLimits& limits) {
  // Past the head, the offset is halved to get the row, and an even offset means a level. Index 21
  // (field 22) has offset 0: row 0, a level, capped by that building's own limit. Index 22 has
  // offset 1: the same row's purchase flag, 0 or 1.
  if (index < kHeadRanges.size()) return {kHeadRanges[index], kHeadNames[index]};
  const std::string& key = RowKeys()[index - kHeadRanges.size()];
  const std::size_t row = (index - kHeadRanges.size()) / 2;
  const bool level = (index - kHeadRanges.size()) % 2 == 0;
  const std::size_t buildings = kCloudRecordBuildings, characters = kCloudRecordCharacters;
  if (level && row < buildings) return {{0, limits.buildingLevels[row]}, key};
  if (level && row < buildings + characters) return {{0, limits.characterLevels[row - buildings]}, key};
  // Event characters land here even at even offsets: index 487 (field 488) has offset 466 and row
  // 233, which is past the last character row, so it counts as a flag and not a level.
  return {kFlag, key};
}

// The width follows from the member's type in kHeadFields, so it can't drift from what
// ApplyCloudRecord assigns. Row fields are 32-bit.
bool IsSixtyFourBit(std::size_t index) {
  return index < kHeadFields.size() && std::holds_alternative<SavedInt64 DataController::*>(kHeadFields[index]);
}

// A field as a message quotes it: long ones are cut.
std::string Quoted(std::string_view text) { return Quote(text, 40); }

}  // namespace

// Writes plain decimal numbers without a trailing separator. A row key the store doesn't have is
// asked for with 0 as its fallback, so the number of fields stays the same for a new player.
std::string BuildCloudRecord(const DataController& data) {
  std::string record;
  // Only a first guess at the size; the string grows if the numbers are longer.
  record.reserve(4 * kCloudRecordFields);
  for (const HeadField& field : kHeadFields) {
    // Empty only before the first field, since each number adds at least one digit.
    if (!record.empty()) record += '|';
    std::visit([&](auto member) { record += std::to_string((data.*member).Get()); }, field);
  }
  for (const std::string& key : RowKeys()) {
    record += '|';
    record += std::to_string(data.store().GetInt(key, 0));
  }
  return record;
}

// Splits the text, then checks the fields in order and returns the first error found. Errors count
// fields from 1; 0 stands for a wrong field count, which belongs to no single field.
std::variant<CloudRecord, CloudRecordError> ParseCloudRecord(std::string_view text, const CloudRecordLimits& limits) {
  std::array<std::string_view, kCloudRecordFields> fields;
  std::size_t count = 0;
  // Stops after 505 fields, so anything behind a further '|' is not read. The pieces are views
  // into `text` and are not copied.
  for (std::size_t at = 0; count < kCloudRecordFields; ++count) {
    const std::size_t end = text.find('|', at);
    fields[count] = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (end == std::string_view::npos) {
      // The break skips the loop's own increment, so the last piece is counted here. An empty text
      // therefore counts as one empty field.
      ++count;
      break;
    }
    at = end + 1;
  }
  if (count < kCloudRecordFields) {
    return CloudRecordError{0, {},
                            "the record has " + std::to_string(count) + " fields instead of " +
                                std::to_string(kCloudRecordFields)};
  }

  CloudRecord record;
  for (std::size_t i = 0; i < kCloudRecordFields; ++i) {
    const bool wide = IsSixtyFourBit(i);
    std::optional<std::int64_t> value;
    // The width decides what parses at all: 3000000000 is accepted in a 64-bit field and refused
    // in a 32-bit one, before its range is looked at.
    if (wide) {
      value = ParseInt64(fields[i]);
    } else if (const auto narrow = ParseInt32(fields[i])) {
      value = *narrow;
    }
    if (!value) {
      // The error carries the field's full text, while the message quotes a shortened one.
      return CloudRecordError{i + 1, std::string(fields[i]),
                              "field " + std::to_string(i + 1) + " is " + Quoted(fields[i]) + ", not a " +
                                  (wide ? "64" : "32") + "-bit whole number"};
    }
    // The limits come from the caller, so the highest level allowed can differ from row to row.
    const auto [range, name] = RangeOf(i, limits);
    if (*value < range.lowest || *value > range.highest) {
      return CloudRecordError{i + 1, std::string(fields[i]),
                              "field " + std::to_string(i + 1) + " (" + name + ") is " + std::to_string(*value) +
                                  ", outside " + std::to_string(range.lowest) + ".." + std::to_string(range.highest)};
    }
    record.fields[i] = *value;
  }
  return record;
}

// Expects a record that ParseCloudRecord returned: nothing is checked again here, and an oversized
// number would be cut by the casts.
void ApplyCloudRecord(DataController& data, const CloudRecord& record) {
  data.SecondsAway = 0;
  std::size_t i = 0;
  for (const HeadField& field : kHeadFields) {
    // `i` runs on through both loops, so the row keys pick up at index 21, right where the head
    // fields end.
    const std::int64_t value = record.fields[i++];
    std::visit(
        [&](auto member) {
          auto& property = data.*member;
          using Value = decltype(property.Get());
          // Assigning through the member's own type lets one loop serve both the 32-bit and the
          // 64-bit fields.
          property = static_cast<Value>(value);  // a 32-bit field was parsed as one
        },
        field);
  }
  for (const std::string& key : RowKeys()) {
    data.store().SetInt(key, static_cast<std::int32_t>(record.fields[i++]));
  }
}

}  // namespace cavetap
