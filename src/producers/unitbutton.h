// Unitbutton: one row of the character shop. The player buys the character
// once and levels it up for gold; its yield adds to the gold per second that
// the income tick pays. A character asks for its cave to be open, for a number
// of buildings, and for the character before it at a given level. Hidden
// characters are free and yield a fixed amount.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/color.h"
#include "producers/producer_row.h"

namespace cavetap {

class Image;
struct Template;

class Unitbutton : public ProducerRow {
 public:
  Unitbutton(DataController& data, std::int32_t number) : ProducerRow(data, 0, 10), characternumb(number) {}

  // Set when the scene is assembled.
  Unitbutton* precharacter = nullptr;  // the row whose level this one asks for
  AudioSource* pagesd = nullptr;
  GameObject* expanel = nullptr;  // the detail panel
  const Template* instCharacter = nullptr;
  Image* thumnails = nullptr;
  Label* chaname = nullptr;
  Label* chainfo = nullptr;
  Label* detail = nullptr;
  std::array<Color, 9> shineByCave{};  // the detail's shine, by cave
  std::string mostername;  // key prefix of the saved row, set at start
  std::int32_t characternumb;
  std::int32_t ExceptHiddenNumb = 0;
  std::int32_t buildLimitNumb = 0;
  Image* shineR = nullptr;
  GameObject* instantClone = nullptr;
  float sizexy = 2.5f;
  GameObject* expanelParent = nullptr;
  const Template* secPrefab = nullptr;
  std::int32_t needlevel = 0;
  std::int64_t unitCost = 0;
  std::int64_t unitPersec = 0;
  bool hidden = false;
  std::string backCha;
  std::int32_t backChalv = 0;

  // Buys the character, or levels it up.
  void PurchaseCha();
  // Fills the detail panel with this character and opens or closes it.
  void Expanel();
  void UpdateCost() override;
  Offer NextOffer() const override;
  void Uiupdate() override;

  void Start() override;
  void Expose(Inspector& inspector) override;

 protected:
  Terms PurchaseTerms() override;
  void FirstPurchase() override { Expanel(); }
  void PlaceFigure() override;
};

}  // namespace cavetap
