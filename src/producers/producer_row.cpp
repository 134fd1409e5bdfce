#include "producers/producer_row.h"

#include "engine/audio_source.h"
#include "field/cave_stages.h"
#include "lang/game_texts.h"
#include "state/data_controller.h"
#include "state/gold.h"
#include "toolkit/if_set.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

// The band under a bought row's dark requirement lines, and none under the bright ones of a row to buy.
constexpr Color kLitBand{0xF3, 0xE7, 0xD3, 255};
constexpr Color kNoBand{255, 255, 255, 0};

}  // namespace

void ProducerRow::Buy() {
  const Terms terms = PurchaseTerms();
  if (bought) {
    data_.Gold = SaturatingSub(data_.Gold, terms.cost);
    terms.total = SaturatingSub(terms.total, terms.yield);
    PlayIfSet(buySound);
    level += 1;
    UpdateCost();
    terms.total = SaturatingAdd(terms.total, terms.yield);
  } else {
    bought = true;
    FirstPurchase();
    PlayIfSet(firstBuySound);
    if (data_.ShownStage == cave) PlaceFigure();
    level = 1;
    data_.Gold = SaturatingSub(data_.Gold, terms.cost);
    // The yield added is the one the row holds from now on (level 1), so that
    // the balance always equals the sum of the yields the rows show.
    UpdateCost();
    terms.total = SaturatingAdd(terms.total, terms.yield);
    if (field != nullptr) field->Celebrate();
  }
  Refresh();
  data_.SaveProducer(terms.key, {level, bought});
}

void ProducerRow::WriteButtonCaption(bool atTop) {
  if (requirementBand != nullptr) requirementBand->color = bought ? kLitBand : kNoBand;
  if (buttonCaption == nullptr) return;
  buttonCaption->fontSize = bought ? 20.0f : 60.0f;
  buttonCaption->text = !bought ? "+" : atTop ? "MAX" : "Lv." + std::to_string(level);
}

void ProducerRow::FindCaveName() {
  if (texts == nullptr) return;
  if (const std::string* stage = texts->StageName(cave)) caveName = *stage;
}

}  // namespace cavetap
