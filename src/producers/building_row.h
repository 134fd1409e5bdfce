// BuildingRow: one row of the building shop (the console's "Buildbutton[N]").
// The player buys the building once and then levels it up for gold; every
// level adds the building's gold per tap to GoldPerClick. Buildings are bought
// in number order, each once its cave is open and as many buildings as its
// number have been bought.
#pragma once

#include <cstdint>
#include <string>

#include "producers/producer_row.h"

namespace cavetap {

class Image;
struct Template;

class BuildingRow : public ProducerRow {
 public:
  BuildingRow(DataController& data, std::int32_t number) : ProducerRow(data, 1, 1500), number(number) {}

  // Set when the scene is assembled.
  std::string keyPrefix;  // of the saved row, set at start
  const Template* figureTemplate = nullptr;
  Image* picture = nullptr;
  std::int32_t number;
  std::int64_t cost = 0;
  std::int64_t goldPerTap = 0;
  GameObject* nextTutorialArrow = nullptr;

  // Buys the building, or levels it up.
  void Purchase();
  void UpdateCost() override;
  Offer NextOffer() const override;
  void Refresh() override;

  void Start() override;
  void Expose(Inspector& inspector) override;

 protected:
  Terms PurchaseTerms() override;
  void FirstPurchase() override;
  void PlaceFigure() override;
};

}  // namespace cavetap
