// CharacterRow: one row of the character shop (the console's "Unitbutton[N]").
// The player buys the character once and levels it up for gold; its yield adds
// to the gold per second that the income tick pays. A character asks for its
// cave to be open, for a number of buildings, and for the character before it
// at a given level. Hidden characters are free and yield a fixed amount.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/color.h"
#include "producers/producer_row.h"

namespace cavetap {

class Image;
struct Template;

class CharacterRow : public ProducerRow {
 public:
  CharacterRow(DataController& data, std::int32_t number) : ProducerRow(data, 0, 10), number(number) {}

  // Set when the scene is assembled.
  CharacterRow* previousRow = nullptr;  // the row whose level this one asks for
  AudioSource* pageSound = nullptr;
  GameObject* detailPanel = nullptr;
  const Template* figureTemplate = nullptr;
  Image* picture = nullptr;
  Label* detailName = nullptr;
  Label* detailInfo = nullptr;
  Label* detailCaption = nullptr;  // on the row's own detail button
  std::array<Color, 9> shineByCave{};  // the detail's shine, by cave
  std::string keyPrefix;  // of the saved row, set at start
  std::int32_t number;
  std::int32_t buildingsNeeded = 0;
  Image* detailShine = nullptr;
  GameObject* detailFigure = nullptr;
  float detailScale = 2.5f;
  GameObject* detailFigureParent = nullptr;
  const Template* incomeMarker = nullptr;  // carried by the figure on the field
  std::int32_t previousLevelNeeded = 0;
  std::int64_t cost = 0;
  std::int64_t goldPerSecond = 0;
  bool hidden = false;
  std::string previousKeyPrefix;  // of the row before it, set at start
  std::int32_t previousLevel = 0;  // the previous row's level at the last purchase

  // Buys the character, or levels it up.
  void Purchase();
  // Fills the detail panel with this character and opens or closes it.
  void ToggleDetail();
  void UpdateCost() override;
  Offer NextOffer() const override;
  void Refresh() override;

  void Start() override;
  void Expose(Inspector& inspector) override;

 protected:
  Terms PurchaseTerms() override;
  void FirstPurchase() override { ToggleDetail(); }
  void PlaceFigure() override;
};

}  // namespace cavetap
