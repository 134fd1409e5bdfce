// ProducerRow: what the rows of the building shop and of the character shop
// share. A row is bought once, then levelled up for gold; every purchase pays
// the row's price and trades its old yield for the new one in the balance the
// row feeds (gold per tap, or gold per second). The buy button reads "+"
// before the first purchase, then the level, then "MAX".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"

namespace cavetap {

class AudioSource;
class DataController;
class GameObject;
class Image;
class CaveStages;
class Label;
class GameTexts;
class SavedInt64;

class ProducerRow : public Component {
 public:
  // Set when the scene is assembled.
  CaveStages* field = nullptr;
  GameTexts* texts = nullptr;
  AudioSource* buySound = nullptr;
  AudioSource* refusalSound = nullptr;
  AudioSource* firstBuySound = nullptr;
  std::int32_t cave = 0;  // the row's cave, 0..8
  Label* buttonCaption = nullptr;
  Label* description = nullptr;
  // Under the description's requirement lines: light once the row is bought,
  // when those lines turn dark brown, so that they read.
  Image* requirementBand = nullptr;
  GameObject* buyButton = nullptr;
  GameObject* figureParent = nullptr;  // where its figure stands on the field
  GameObject* tutorialArrow = nullptr;  // the tutorial arrow that points at it
  bool bought = false;
  std::int32_t level;
  std::int64_t baseYield = 0;
  std::int64_t baseCost = 0;
  std::int32_t levelLimit;
  std::string caveName;  // the name of its cave, as its texts show it

  // The next purchase: its price, whether every requirement but the gold is
  // met, and whether no level is left to buy. The purchase asks the same.
  struct Offer {
    std::int64_t price = 0;
    bool open = true;
    bool atTop = false;
  };
  virtual Offer NextOffer() const = 0;

  // Works out the price and the yield from the level.
  virtual void UpdateCost() = 0;
  // Writes the picture tint, the button label and the description.
  virtual void Refresh() = 0;

 protected:
  ProducerRow(DataController& data, std::int32_t level, std::int32_t levelLimit)
      : level(level), levelLimit(levelLimit), data_(data) {}

  // What a purchase of the row works with.
  struct Terms {
    SavedInt64& total;     // the balance its yield feeds
    std::int64_t& cost;    // its price now
    std::int64_t& yield;   // its yield now
    std::string_view key;  // the prefix of its saved level and bought flag
  };
  virtual Terms PurchaseTerms() = 0;
  // A first purchase's own steps, before its sound: counting it, showing it.
  virtual void FirstPurchase() = 0;
  // Places the row's figure on the field, whose stage is the row's cave.
  virtual void PlaceFigure() = 0;

  // Buys the row, or its next level, once the row has allowed it.
  void Buy();
  // The buy button's caption; `atTop`: no level is left to buy.
  void WriteButtonCaption(bool atTop);
  // Looks up the name of the row's cave.
  void FindCaveName();

  DataController& data_;
};

}  // namespace cavetap
