// Buildbutton: one row of the building shop. The player buys the building once
// and then levels it up for gold; every level adds the building's gold per tap
// to GoldPerClick. Buildings are bought in number order, each once its cave is
// open and as many buildings as its number have been bought.
#pragma once

#include <cstdint>
#include <string>

#include "producers/producer_row.h"

namespace cavetap {

class Image;
struct Template;

class Buildbutton : public ProducerRow {
 public:
  Buildbutton(DataController& data, std::int32_t number) : ProducerRow(data, 1, 1500), buildNumb(number) {}

  // Set when the scene is assembled.
  std::string buildName;  // key prefix of the saved row, set at start
  const Template* instBuild = nullptr;
  Image* thumnail = nullptr;
  std::int32_t buildNumb;
  std::int64_t buildCost = 0;
  std::int64_t buildPerClick = 0;
  GameObject* startbutton1 = nullptr;  // the tutorial's next arrow

  // Buys the building, or levels it up.
  void PurchaseBuild();
  void UpdateCost() override;
  Offer NextOffer() const override;
  void Uiupdate() override;

  void Start() override;
  void Expose(Inspector& inspector) override;

 protected:
  Terms PurchaseTerms() override;
  void FirstPurchase() override;
  void PlaceFigure() override;
};

}  // namespace cavetap
