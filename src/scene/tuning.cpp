/*
 * Turns the tuning JSON into a Tuning and refuses the file at the first value of the wrong type,
 * range or count. Load reads the bytes and calls Parse, which runs Read through ReadJson; Read and
 * its helpers report faults by throwing a Failure that names the place. The checks build on each
 * other: Whole tests type and range, Amount adds the lower bound of 0, and the Field versions add
 * the test for a missing key. Lists are matched by position, so their lengths must be exact and
 * their order carries meaning.
 */
#include "scene/tuning.h"

#include <array>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/json_data.h"
#include "engine/text_file.h"

#include "lang/languages.h"
#include "skills/skill_panel.h"

namespace cavetap {
namespace {

using Json = nlohmann::json;

// Converts a JSON number to T without wrapping or rounding: 5.0 is refused because it is stored as
// a floating-point value. With T as uint8_t, 256 fails as too large and -1 as out of range.
template <typename T>
T Whole(const Json& value, const std::string& where) {
  if (!value.is_number_integer()) throw Failure{where + " is not a whole number"};
  // The library keeps non-negative numbers as unsigned. They are compared as such, because a value
  // above the signed 64-bit maximum would turn negative if it were read as int64.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) throw Failure{where + " is too large"};
    return static_cast<T>(number);
  }
  const auto number = value.get<std::int64_t>();
  if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) {
    throw Failure{where + " is out of range"};
  }
  return static_cast<T>(number);
}

// A price, a yield, a limit or a count: a whole number of at least 0 (a negative
// price would pay the player for a purchase).
template <typename T>
T Amount(const Json& value, const std::string& where) {
  const T number = Whole<T>(value, where);
  if (number < 0) throw Failure{where + " must not be below 0, not " + std::to_string(number)};
  return number;
}

// Checks the exact length, so callers can index up to `size` without tests of their own. The
// result refers into `json`, which has to outlive it.
const Json& Array(const Json& json, const char* name, std::size_t size) {
  const auto found = json.find(name);
  if (found == json.end() || !found->is_array()) throw Failure{std::string(name) + " must be a list"};
  if (found->size() != size) {
    throw Failure{std::string(name) + " must have " + std::to_string(size) + " entries, not " +
                std::to_string(found->size())};
  }
  return *found;
}

// A missing key and a value of another type give the same message. Like Array, it returns a
// reference into `json`.
const Json& Object(const Json& json, const char* name) {
  const auto found = json.find(name);
  if (found == json.end() || !found->is_object()) throw Failure{std::string(name) + " must be an object"};
  return *found;
}

// `where` is a prefix that brings its own dot: "skills." and "criticalChanceBought" join into the
// full path used in messages.
template <typename T>
T WholeField(const Json& json, const char* name, const std::string& where) {
  const auto found = json.find(name);
  if (found == json.end()) throw Failure{where + name + " is missing"};
  return Whole<T>(*found, where + name);
}

// A missing key is an error and not a silent 0, unlike the event characters' requirements in Read.
template <typename T>
T AmountField(const Json& json, const char* name, const std::string& where) {
  const auto found = json.find(name);
  if (found == json.end()) throw Failure{where + name + " is missing"};
  return Amount<T>(*found, where + name);
}

SkillRules ReadSkills(const Json& json) {
  SkillRules skills;
  const Json& prices = Array(json, "purchaseGold", skills.purchaseGold.size());
  for (std::size_t i = 0; i < skills.purchaseGold.size(); ++i) {
    const std::string where = "skills.purchaseGold[" + std::to_string(i) + "]";
    skills.purchaseGold[i] = Whole<std::int32_t>(prices[i], where);
    if (skills.purchaseGold[i] < 0) throw Failure{where + " must not be below 0"};
  }
  skills.criticalChanceBought = WholeField<std::int32_t>(json, "criticalChanceBought", "skills.");
  // The upper bound matters beyond this file: the critical skill's price tag knows its top by
  // equality with the same constant, which a higher chance would miss.
  if (skills.criticalChanceBought < 0 || skills.criticalChanceBought > kMostCriticalChance) {
    throw Failure{"skills.criticalChanceBought must be 0 to " + std::to_string(kMostCriticalChance)};
  }
  return skills;
}

// [least, most], both whole, 0 <= least <= most, and most + 1 still a 32-bit value.
DrawRange ReadDraw(const Json& json, const char* name) {
  const std::string where = std::string("rewards.") + name;
  const auto found = json.find(name);
  if (found == json.end() || !found->is_array() || found->size() != 2) throw Failure{where + " must be [least, most]"};
  const DrawRange draw{Whole<std::int32_t>((*found)[0], where), Whole<std::int32_t>((*found)[1], where)};
  // Equal ends are allowed: [3, 3] is a fixed amount, while [5, 3] is refused.
  if (draw.least < 0 || draw.least > draw.most || draw.most == std::numeric_limits<std::int32_t>::max()) {
    throw Failure{where + " must have 0 <= least <= most < 2147483647"};
  }
  return draw;
}

RewardRules ReadRewards(const Json& json) {
  RewardRules rewards;
  // With 1 the draw could not come up 2, so the box would not pay gems at all; hence the lower
  // bound of 2. The largest 32-bit value is refused as in ReadDraw, which leaves room for adding
  // one.
  rewards.boxGemsOneIn = WholeField<std::int32_t>(json, "boxGemsOneIn", "rewards.");
  // The box's draw of 1 to boxGemsOneIn pays gems when it comes up 2.
  if (rewards.boxGemsOneIn < 2 || rewards.boxGemsOneIn == std::numeric_limits<std::int32_t>::max()) {
    throw Failure{"rewards.boxGemsOneIn must be 2 or more"};
  }
  rewards.boxGems = ReadDraw(json, "boxGems");
  rewards.boxGoldTaps = ReadDraw(json, "boxGoldTaps");
  rewards.foundGemTaps = ReadDraw(json, "foundGemTaps");
  const Json& exchanges = Array(json, "exchanges", rewards.exchanges.size());
  for (std::size_t i = 0; i < rewards.exchanges.size(); ++i) {
    const std::string where = "rewards.exchanges[" + std::to_string(i) + "]";
    if (!exchanges[i].is_array() || exchanges[i].size() != 2) throw Failure{where + " must be [gems, taps]"};
    rewards.exchanges[i] = {Whole<std::int32_t>(exchanges[i][0], where + " gems"),
                            Whole<std::int64_t>(exchanges[i][1], where + " taps")};
    // Zero is refused along with negatives, since an exchange for 0 gems would be free.
    if (rewards.exchanges[i].gems <= 0 || rewards.exchanges[i].taps <= 0) {
      throw Failure{where + " must give gems and taps above 0"};
    }
  }
  return rewards;
}

// Takes the whole file's object and not a section of it: the two gold values sit at the top level,
// beside the sections read below.
GameRules ReadRules(const Json& json) {
  GameRules rules;
  rules.newGameGold = AmountField<std::int64_t>(json, "newGameGold", "");
  rules.goldLimit = AmountField<std::int64_t>(json, "goldLimit", "");
  const Json& cooldowns = Object(json, "cooldowns");
  CooldownLengths& lengths = rules.cooldowns;
  // Pairs each key with the address of its field, so that all the lengths go through the same
  // checks. A new cool-down needs an entry here or it keeps its default.
  for (auto [name, length] : {std::pair{"adBlock", &lengths.adBlock}, std::pair{"shop", &lengths.shop},
                              std::pair{"randomBox", &lengths.randomBox}, std::pair{"timeSkill", &lengths.timeSkill},
                              std::pair{"tapSkill", &lengths.tapSkill}, std::pair{"recharge", &lengths.recharge}}) {
    *length = AmountField<std::int32_t>(cooldowns, name, "cooldowns.");
    // AmountField lets 0 through, so a zero length has to be caught separately.
    if (*length <= 0) throw Failure{std::string("cooldowns.") + name + " must be above 0"};
  }
  const Json& daily = Object(json, "dailyMissions");
  const Json& targets = Array(daily, "targets", kDailyMissionCount);
  const Json& rewards = Array(daily, "rewards", kDailyMissionCount);
  // Targets and rewards are separate lists joined by position: entry m of both belongs to the same
  // mission.
  for (std::size_t m = 0; m < kDailyMissionCount; ++m) {
    rules.missionTargets[m] = Amount<std::int32_t>(targets[m], "dailyMissions.targets[" + std::to_string(m) + "]");
    rules.missionRewards[m] = Amount<std::int64_t>(rewards[m], "dailyMissions.rewards[" + std::to_string(m) + "]");
  }
  rules.playSecondsCounted = AmountField<std::int32_t>(daily, "playSecondsCounted", "dailyMissions.");
  rules.clearGems = AmountField<std::int32_t>(daily, "clearGems", "dailyMissions.");
  rules.skills = ReadSkills(Object(json, "skills"));
  rules.rewards = ReadRewards(Object(json, "rewards"));
  return rules;
}

// Reads one colour per cave. Whole with uint8_t holds every channel to 0 to 255; the message names
// the cave's entry, not the channel.
std::array<Color, kStageCount> ReadColours(const Json& json, const char* name) {
  const Json& list = Array(json, name, kStageCount);
  std::array<Color, kStageCount> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
    if (!list[i].is_array() || list[i].size() != 4) throw Failure{where + " must be [R, G, B, A]"};
    colours[i] = {Whole<std::uint8_t>(list[i][0], where), Whole<std::uint8_t>(list[i][1], where),
                  Whole<std::uint8_t>(list[i][2], where), Whole<std::uint8_t>(list[i][3], where)};
  }
  return colours;
}

// Reads the sections in a fixed order and stops at the first fault, so a file with several is
// reported one at a time. The result is handed out after everything has passed, so no half-read
// Tuning gets through.
Tuning Read(const Json& json) {
  if (!json.is_object()) throw Failure{"the file is not a JSON object"};
  Tuning tuning;
  const Json& caves = Array(json, "caveCost", kStageCount);
  for (int i = 0; i < kStageCount; ++i) {
    tuning.caveCost[i] = Amount<std::int64_t>(caves[i], "caveCost[" + std::to_string(i) + "]");
  }

  const Json& buildings = Array(json, "buildings", kBuildingCount);
  for (std::size_t b = 0; b < buildings.size(); ++b) {
    const std::string where = "buildings[" + std::to_string(b) + "]";
    const Json& row = buildings[b];
    if (!row.is_array() || row.size() != 3) throw Failure{where + " must be [startPerclick, startCost, levelLimit]"};
    // The fields are filled by position: [5, 100, 1500] becomes baseYield 5, baseCost 100 and
    // levelLimit 1500. Reordering the struct's members would silently swap values here.
    tuning.buildings.push_back({Amount<std::int64_t>(row[0], where + " startPerclick"),
                                Amount<std::int64_t>(row[1], where + " startCost"),
                                Amount<std::int32_t>(row[2], where + " levelLimit")});
  }

  const Json& characters = Array(json, "characters", kCharacterCount);
  for (std::size_t k = 0; k < characters.size(); ++k) {
    const std::string where = "characters[" + std::to_string(k) + "]";
    const Json& row = characters[k];
    // The size is tested before row[4] is looked at, so a short row gives the message and not a
    // read past its end.
    if (!row.is_array() || row.size() != 6 || !row[4].is_boolean()) {
      throw Failure{where + " must be [startPerclick, startCost, needlevel, buildLimitNumb, hidden, levelLimit]"};
    }
    // The file's names differ from the members: needlevel fills previousLevelNeeded and
    // buildLimitNumb fills buildingsNeeded.
    tuning.characters.push_back({Amount<std::int64_t>(row[0], where + " startPerclick"),
                                 Amount<std::int64_t>(row[1], where + " startCost"),
                                 Amount<std::int32_t>(row[2], where + " needlevel"),
                                 Amount<std::int32_t>(row[3], where + " buildLimitNumb"), row[4].get<bool>(),
                                 Amount<std::int32_t>(row[5], where + " levelLimit")});
  }

  // The saved game keeps each event character under its name, so the roster is fixed.
  const Json& events = Array(json, "eventCharacters", kEventCharacterNames.size());
  for (std::size_t e = 0; e < events.size(); ++e) {
    const std::string where = "eventCharacters[" + std::to_string(e) + "]";
    const Json& row = events[e];
    if (!row.is_object() || !row.contains("monsName") || !row["monsName"].is_string()) {
      throw Failure{where + " needs a monsName"};
    }
    // The position counts as well as the name: entry e must carry name e of the roster, so two
    // swapped entries are refused.
    if (row["monsName"].get<std::string>() != kEventCharacterNames[e]) {
      throw Failure{where + " must be " + kEventCharacterNames[e] + ", the saved game's name for it"};
    }
    EventCharacterTuning lock;
    lock.name = row["monsName"].get<std::string>();
    // A requirement left out counts as 0, so an entry needs to list just those it uses; one that
    // is present must still be a whole number of at least 0.
    auto whole = [&](const char* name) { return row.contains(name) ? Amount<std::int32_t>(row[name], where + " " + name) : 0; };
    lock.milestoneKind = whole("uiselect");
    lock.tapsNeeded = whole("clicklimit");
    lock.videosNeeded = whole("adslimit");
    lock.rechargesNeeded = whole("resetlimit");
    lock.boxesNeeded = whole("boxlimit");
    lock.gemPrice = whole("redGemLimit");
    // This also makes uiselect compulsory, since a missing one was read as 0 above.
    if (lock.milestoneKind < 1 || lock.milestoneKind > 4) throw Failure{where + " uiselect must be 1 to 4"};
    tuning.eventCharacters.push_back(std::move(lock));
  }
  tuning.rules = ReadRules(json);
  const Json& colours = Object(json, "caveColours");
  // The order must follow the members of CaveColours; the three arrays share a type, so the
  // compiler would not notice a swap.
  tuning.caveColours = {ReadColours(colours, "unlockTint"), ReadColours(colours, "detailShine"),
                        ReadColours(colours, "lockedPanel")};
  return tuning;
}

}  // namespace

// Copies the level limits into the record's arrays. Both sizes bound the loops because a Tuning
// that was not loaded has empty lists; rows beyond the shorter size keep the defaults of
// CloudRecordLimits.
CloudRecordLimits Tuning::RecordLimits() const {
  CloudRecordLimits limits;
  for (std::size_t b = 0; b < limits.buildingLevels.size() && b < buildings.size(); ++b) {
    limits.buildingLevels[b] = buildings[b].levelLimit;
  }
  for (std::size_t k = 0; k < limits.characterLevels.size() && k < characters.size(); ++k) {
    limits.characterLevels[k] = characters[k].levelLimit;
  }
  return limits;
}

// Works on text alone, so its message names the place in the data but no file; Load puts the path
// in front.
std::optional<Tuning> Tuning::Parse(const std::string& text, std::string& error) {
  return ReadJson(text, error, Read);
}

std::optional<Tuning> Tuning::Load(const std::filesystem::path& file, std::string& error, Digest* read) {
  std::string problem;
  const auto content = ReadTextFile(file, problem);
  if (!content) {
    error = file.string() + " " + problem;
    return std::nullopt;
  }
  // Added before parsing, so the digest covers the exact bytes read even if they turn out to be
  // unusable.
  if (read != nullptr) read->Add(*content);
  auto tuning = Parse(*content, error);
  // A cost of -5 for the fourth cave reads, after the path: "caveCost[3] must not be below 0, not
  // -5".
  if (!tuning) error = file.string() + ": " + error;
  return tuning;
}

}  // namespace cavetap
