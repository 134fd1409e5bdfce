// Shop: the balance bot's view of the shop of a running game, seen the way the
// console sees it (the inspector's fields of each row), and the offers it can
// make of it: the next level of a building or a character together with every
// requirement that row asks for and has not got yet (earlier caves, earlier
// buildings, the previous character's level). Buying an offer presses the same
// buttons a player would, one after another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/inspector.h"
#include "field/stages.h"
#include "lang/languages.h"

namespace cavetap {

class Scene;

class Shop {
 public:
  // What pressing one button buys.
  struct Step {
    enum class Kind { Cave, Building, Character } kind;
    int index;  // cave 0..8, building 0..44, character 0..187
  };
  // A row's next level with its missing requirements, in the order they are bought.
  struct Offer {
    std::vector<Step> steps;
    double cost = 0;          // gold, all steps together
    double perSecond = 0;     // gold per second the steps add (taps counted at the bot's rate)
    double ratio() const { return cost > 0 ? perSecond / cost : perSecond * 1e300; }
  };

  // Reads the rows of the live scene; they stay valid until the scene is replaced.
  explicit Shop(Scene& scene);

  std::int64_t Gold() const { return Read(gold_); }
  std::int64_t GoldPerClick() const { return Read(goldPerClick_); }
  std::int64_t GoldPerSecond() const { return Read(goldPerSecond_); }
  std::int32_t CavesOpen() const { return static_cast<std::int32_t>(Read(groundLevel_)); }

  // Every offer worth a look: the next level of every row of the open caves and
  // of the next cave, with a tap worth `tapsPerSecond` taps a second. Rows at
  // their top level and offers that add nothing are left out.
  std::vector<Offer> Offers(double tapsPerSecond) const;

  // Presses the buttons of `offer` in order; false as soon as one is refused
  // (the rest is not pressed).
  bool Buy(const Offer& offer);

  // Rows at their top level, and rows in all.
  int RowsAtTop() const;
  static constexpr int kRows = kBuildingCount + kCharacterCount;

  // Calls an operation of the scene by its console name ("SkillManager.SkillTimeBt").
  bool Press(const std::string& operation);
  // Whether an object of the scene is shown, by its console name ("InstateManager.startgem").
  bool Shown(const std::string& object) const;
  // A field of the scene by its console name, if it is a number.
  std::optional<double> Number(const std::string& field) const;

 private:
  // A shop row's fields, found through its console names.
  struct BuildingFields {
    const bool* bought;
    const std::int32_t* level;
    const std::int32_t* levelLimit;
    const std::int32_t* cave;
    const std::int64_t* baseYield;
    const std::int64_t* baseCost;
    const Inspector::Operation* purchase;
  };
  struct CharacterFields {
    const bool* bought;
    const bool* hidden;
    const std::int32_t* level;
    const std::int32_t* levelLimit;
    const std::int32_t* cave;
    const std::int32_t* previousLevelNeeded;
    const std::int32_t* buildingsNeeded;
    const std::int64_t* baseYield;
    const std::int64_t* baseCost;
    const Inspector::Operation* purchase;
  };
  struct Planner;

  static std::int64_t Read(const Inspector::Property* property);
  const Inspector::Member& Find(const std::string& path) const;
  template <typename T>
  const T* Plain(const std::string& path) const;

  Scene& scene_;
  // Members looked up by name once: the scene's components live as long as the shop.
  mutable std::unordered_map<std::string, const Inspector::Member*> found_;
  const Inspector::Property* gold_;
  std::int64_t goldLimit_ = 0;  // the gold ceiling, at which prices too large to count stand
  const Inspector::Property* goldPerClick_;
  const Inspector::Property* goldPerSecond_;
  const Inspector::Property* groundLevel_;
  const Inspector::Property* buildingsBought_;
  std::vector<BuildingFields> buildings_;
  std::vector<CharacterFields> characters_;
  std::vector<const std::int64_t*> caveCost_;
  std::vector<const Inspector::Operation*> unlock_;
};

}  // namespace cavetap
