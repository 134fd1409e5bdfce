/*
 * Ties the shop's rows to members of a running scene by name, works out what could be bought next,
 * and presses the buttons for it. The constructor looks up the rows' fields and operations and
 * throws std::logic_error when one is absent or of the wrong kind. Offers plans each row with a
 * fresh Planner, which plays through the purchase and its requirements on copied levels and leaves
 * the game alone. Buy then presses the recorded steps in order. An offer describes the moment it
 * was planned, so plan again after a purchase.
 */
#include "balance/shop.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/decimal.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "lang/languages.h"
#include "producers/price.h"

namespace cavetap {

// The state the offer being planned would leave behind: levels, buildings and
// caves bought so far by its own steps on top of the game's.
struct Shop::Planner {
  // Costs, limits and yields are still read through the shop; only the levels and counts below are
  // copies that the steps change.
  const Shop& shop;
  double tapsPerSecond;
  std::int32_t caves;
  std::int32_t buildingsBought;
  std::array<std::int32_t, kBuildingCount> buildingLevel{};
  std::array<bool, kBuildingCount> buildingBought{};
  std::array<std::int32_t, kCharacterCount> characterLevel{};
  std::array<bool, kCharacterCount> characterBought{};
  Offer offer;
  // Once false, the offer may hold only part of its steps and cost and must be dropped.
  bool possible = true;

  Planner(const Shop& s, double taps) : shop(s), tapsPerSecond(taps) {
    caves = s.CavesOpen();
    buildingsBought = static_cast<std::int32_t>(Read(s.buildingsBought_));
    for (int b = 0; b < kBuildingCount; ++b) {
      buildingLevel[b] = *s.buildings_[b].level;
      buildingBought[b] = *s.buildings_[b].bought;
    }
    for (int k = 0; k < kCharacterCount; ++k) {
      characterLevel[k] = *s.characters_[k].level;
      characterBought[k] = *s.characters_[k].bought;
    }
  }

  // The number of open caves is also the index of the next one: with 1 open and 3 needed, caves 1
  // and 2 are added.
  void NeedCaves(std::int32_t count) {
    while (possible && caves < count) {
      offer.steps.push_back({Step::Kind::Cave, caves});
      offer.cost += static_cast<double>(*shop.caveCost_[caves]);
      ++caves;
    }
  }

  // Buildings are bought in number order: the next first purchase is building `buildingsBought`.
  void NeedBuildings(std::int32_t count) {
    while (possible && buildingsBought < count) {
      if (buildingsBought >= kBuildingCount) return void(possible = false);
      AddBuildingLevel(buildingsBought);
    }
  }

  // Requirements go first, because Buy presses the steps in this order. With one cave open and
  // buildings 0 and 1 bought, planning building 3 of the second cave records cave 1, building 2,
  // building 3, and the offer carries the cost and gain of them all.
  void AddBuildingLevel(int b) {
    const BuildingFields& row = shop.buildings_[b];
    if (!buildingBought[b]) {
      NeedCaves(*row.cave + 1);
      NeedBuildings(b);
      if (!possible) return;
      offer.cost += static_cast<double>(*row.baseCost);
      buildingBought[b] = true;
      buildingLevel[b] = 1;
      ++buildingsBought;
    } else {
      if (buildingLevel[b] >= *row.levelLimit) return void(possible = false);
      offer.cost += static_cast<double>(BuildingLevelCost(*row.baseYield, buildingLevel[b], shop.goldLimit_));
      ++buildingLevel[b];
    }
    // Building yield counts per tap, so its worth depends on the tap rate: a yield of 5 at 4 taps
    // a second adds 20.
    offer.perSecond += static_cast<double>(*row.baseYield) * tapsPerSecond;
    offer.steps.push_back({Step::Kind::Building, b});
  }

  void NeedCharacterLevel(int k, std::int32_t level) {
    while (possible && characterLevel[k] < level) AddCharacterLevel(k);
  }

  // Adds one level, after whatever it requires. If character 4 needs character 3 at level 10 and
  // that one is at 8, two levels of character 3 are planned first, and each of them may in turn
  // call for levels of character 2.
  void AddCharacterLevel(int k) {
    const CharacterFields& row = shop.characters_[k];
    if (characterLevel[k] >= *row.levelLimit) return void(possible = false);
    NeedBuildings(*row.buildingsNeeded);
    NeedCaves(*row.cave + 1);
    // Every character asks for the one before it; the first one asks for itself.
    if (k > 0) NeedCharacterLevel(k - 1, *row.previousLevelNeeded);
    else if (characterLevel[k] < *row.previousLevelNeeded) possible = false;
    // A requirement may have failed anywhere down the recursion; stop before counting this level.
    if (!possible) return;
    const std::int32_t level = characterLevel[k];
    // A hidden character adds no gold to the cost, and its yield counts only once, at the first
    // purchase.
    if (*row.hidden) {
      if (!characterBought[k]) offer.perSecond += static_cast<double>(HiddenCharacterYield(*row.baseYield, shop.goldLimit_));
    } else {
      // The cost goes by the present level and the yield by the next: going from 3 to 4 costs the
      // price at 3 and gains yield(4) - yield(3).
      offer.cost += static_cast<double>(CharacterCost(*row.baseCost, level, shop.goldLimit_));
      // A first purchase adds the level-1 yield; a level-up the difference.
      const std::int64_t before = characterBought[k] ? CharacterYield(*row.baseYield, level, shop.goldLimit_) : 0;
      offer.perSecond += static_cast<double>(CharacterYield(*row.baseYield, level + 1, shop.goldLimit_) - before);
    }
    characterBought[k] = true;
    characterLevel[k] = level + 1;
    offer.steps.push_back({Step::Kind::Character, k});
  }
};

// The pointers found here are kept, so the scene must outlive the shop.
Shop::Shop(Scene& scene) : scene_(scene) {
  auto property = [&](const char* name) {
    const auto* found = std::get_if<Inspector::Property>(&Find(std::string("DataController.") + name));
    if (found == nullptr) throw std::logic_error(std::string("DataController.") + name + " is not a property");
    return found;
  };
  gold_ = property("Gold");
  const auto* ceiling = std::get_if<Inspector::Property>(&Find("InstateManager.goldLimit"));
  if (ceiling == nullptr) throw std::logic_error("InstateManager.goldLimit is not a property");
  // The ceiling is copied once as a number; unlike the properties kept as pointers, it does not
  // follow later changes.
  goldLimit_ = std::stoll(ceiling->read());
  goldPerClick_ = property("GoldPerClick");
  goldPerSecond_ = property("GetGoldPerSec2");
  groundLevel_ = property("GroundLevel");
  buildingsBought_ = property("BuildLevelData");
  auto operation = [&](const std::string& path) {
    const auto* found = std::get_if<Inspector::Operation>(&Find(path));
    if (found == nullptr) throw std::logic_error(path + " is not an operation");
    return found;
  };
  for (int b = 0; b < kBuildingCount; ++b) {
    const std::string row = "Buildbutton[" + std::to_string(b) + "].";
    // The values are matched to the row's fields by position, so the order here matters.
    buildings_.push_back({Plain<bool>(row + "isPurchased"), Plain<std::int32_t>(row + "level"),
                          Plain<std::int32_t>(row + "levelLimit"), Plain<std::int32_t>(row + "countMap"),
                          Plain<std::int64_t>(row + "startPerclick"), Plain<std::int64_t>(row + "startCost"),
                          operation(row + "PurchaseBuild")});
  }
  for (int k = 0; k < kCharacterCount; ++k) {
    const std::string row = "Unitbutton[" + std::to_string(k) + "].";
    characters_.push_back({Plain<bool>(row + "isPurchased"), Plain<bool>(row + "hidden"),
                           Plain<std::int32_t>(row + "level"), Plain<std::int32_t>(row + "levelLimit"),
                           Plain<std::int32_t>(row + "countMap"), Plain<std::int32_t>(row + "needlevel"),
                           Plain<std::int32_t>(row + "buildLimitNumb"), Plain<std::int64_t>(row + "startPerclick"),
                           Plain<std::int64_t>(row + "startCost"), operation(row + "PurchaseCha")});
  }
  for (int c = 0; c < kStageCount; ++c) {
    // The scene numbers caves from 1 and the shop from 0: index 0 is Cave1Cost.
    const std::string n = std::to_string(c + 1);
    caveCost_.push_back(Plain<std::int64_t>("InstateManager.Cave" + n + "Cost"));
    unlock_.push_back(operation("InstateManager.GroundUnlock" + n));
  }
}

const Inspector::Member& Shop::Find(const std::string& path) const {
  // The cache holds where a member is, not its value, so reads through it stay current. A missing
  // name throws and is not cached.
  auto cached = found_.find(path);
  if (cached == found_.end()) {
    const Inspector::Member* member = scene_.inspector().Find(path);
    if (member == nullptr) throw std::logic_error("the scene has no " + path);
    cached = found_.emplace(path, member).first;
  }
  return *cached->second;
}

template <typename T>
const T* Shop::Plain(const std::string& path) const {
  // The type must match exactly: asking for a 64-bit integer where the field has 32 bits throws.
  const auto* plain = std::get_if<Inspector::Plain>(&Find(path));
  const auto* value = plain ? std::get_if<T*>(plain) : nullptr;
  if (value == nullptr) throw std::logic_error(path + " is not a field of the expected type");
  return *value;
}

std::int64_t Shop::Read(const Inspector::Property* property) {
  // Text that is not a number counts as 0.
  return ParseInt64(property->read()).value_or(0);
}

std::vector<Shop::Offer> Shop::Offers(double tapsPerSecond) const {
  std::vector<Offer> offers;
  // The rows of the open caves and of the next one: further rows would only
  // repeat these offers with more requirements in front of them.
  const std::int32_t reach = std::min(CavesOpen() + 1, kStageCount);
  // Drops plans that failed or add no income, so an offer's perSecond is always above 0 and
  // callers can divide by it. The offer is moved out, which leaves the planner spent.
  auto keep = [&](Planner& planner) {
    if (planner.possible && planner.offer.perSecond > 0) offers.push_back(std::move(planner.offer));
  };
  // The loop ends at the first row beyond reach, which relies on the rows being sorted by cave.
  for (int b = 0; b < kBuildingCount && *buildings_[b].cave < reach; ++b) {
    // Without taps a building adds nothing per second, so none is worth planning.
    if (tapsPerSecond <= 0) break;
    Planner planner(*this, tapsPerSecond);
    planner.AddBuildingLevel(b);
    keep(planner);
  }
  for (int k = 0; k < kCharacterCount && *characters_[k].cave < reach; ++k) {
    if (*characters_[k].hidden && *characters_[k].bought) continue;
    Planner planner(*this, tapsPerSecond);
    planner.AddCharacterLevel(k);
    keep(planner);
  }
  return offers;
}

bool Shop::Buy(const Offer& offer) {
  // Stops at the first refused step. The steps before it stay bought, so false does not mean that
  // nothing changed.
  for (const Step& step : offer.steps) {
    const std::int64_t goldBefore = Gold();
    const std::int32_t cavesBefore = CavesOpen();
    const Inspector::Operation* press = step.kind == Step::Kind::Cave       ? unlock_[step.index]
                                  : step.kind == Step::Kind::Building ? buildings_[step.index].purchase
                                                                      : characters_[step.index].purchase;
    (*press)(std::nullopt);
    // A refused press changes nothing; a hidden character's first purchase costs nothing.
    const bool bought = step.kind == Step::Kind::Cave ? CavesOpen() > cavesBefore
                        : step.kind == Step::Kind::Character && *characters_[step.index].hidden
                            ? *characters_[step.index].bought
                            : Gold() != goldBefore;
    if (!bought) return false;
  }
  return true;
}

// Each true condition adds 1. A hidden character counts as soon as it is bought, whatever its
// level.
int Shop::RowsAtTop() const {
  int top = 0;
  for (const BuildingFields& row : buildings_) top += *row.bought && *row.level >= *row.levelLimit;
  for (const CharacterFields& row : characters_) {
    top += *row.bought && (*row.hidden || *row.level >= *row.levelLimit);
  }
  return top;
}

// True only if the member is an operation and its call gives back an empty result; an unknown name
// throws in Find.
bool Shop::Press(const std::string& operation) {
  const auto* found = std::get_if<Inspector::Operation>(&Find(operation));
  return found != nullptr && !(*found)(std::nullopt);
}

bool Shop::Shown(const std::string& object) const {
  const auto* held = std::get_if<GameObject*>(&Find(object));
  // An object already being destroyed counts as gone, even if it is still active.
  return held != nullptr && *held != nullptr && (*held)->activeInHierarchy() && !(*held)->destroying();
}

// Flags read as 1 or 0, and members of other kinds than those below give nothing. Whole numbers
// beyond 2^53 lose their last digits in a double.
std::optional<double> Shop::Number(const std::string& field) const {
  const Inspector::Member& member = Find(field);
  if (const auto* property = std::get_if<Inspector::Property>(&member)) return ParseDouble(property->read());
  if (const auto* plain = std::get_if<Inspector::Plain>(&member)) {
    if (const auto* value = std::get_if<bool*>(plain)) return **value ? 1 : 0;
    if (const auto* value = std::get_if<std::int32_t*>(plain)) return **value;
    if (const auto* value = std::get_if<std::int64_t*>(plain)) return static_cast<double>(**value);
    if (const auto* value = std::get_if<float*>(plain)) return **value;
  }
  return std::nullopt;
}

}  // namespace cavetap
