/*
 * Takes one building from its saved row to its figure on the field. A press enters Purchase, which
 * weighs NextOffer's answer against the gold in data_ and either calls the inherited Buy() or
 * plays the refusal sound. The cost and goldPerTap fields only cache what follows from bought and
 * level, so UpdateCost must run after either changes and before the offer, the terms or the texts
 * read them. BuildingsBought is shared, so one row's first purchase can open another row.
 */
#include "producers/building_row.h"

#include "engine/audio_source.h"
#include "engine/decimal.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/scene.h"
#include "field/cave_stages.h"
#include "lang/game_texts.h"
#include "producers/price.h"
#include "state/data_controller.h"
#include "state/gold.h"
#include "toolkit/if_set.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {
// The saved state is restored before pricing: with bought still false, UpdateCost would give an
// owned building its base price.
void BuildingRow::Start() {
  keyPrefix = BuildingKeyPrefix(number);
  const auto saved = data_.LoadProducer(keyPrefix, 1);
  level = saved.level;
  bought = saved.isPurchased;
  UpdateCost();
  Refresh();
}

void BuildingRow::UpdateCost() {
  if (!bought) {
    goldPerTap = baseYield;
    cost = baseCost;
    return;
  }
  // The yield grows in proportion to the level: a baseYield of 20 gives 80 at level 4. An unbought
  // row never gets here, so its level does not affect the price shown.
  goldPerTap = SaturatingMul(baseYield, level);
  cost = BuildingLevelCost(baseYield, level, data_.rules().goldLimit);
}

void BuildingRow::Purchase() {
  // A row with an arrow left unset still moves the step on; it just has no arrow to switch.
  if (data_.TutorialStep == 3) {
    if (tutorialArrow != nullptr) tutorialArrow->SetActive(false);
    if (nextTutorialArrow != nullptr) nextTutorialArrow->SetActive(true);
    data_.TutorialStep = 4;
  }
  const Offer offer = NextOffer();
  // A locked row, too little gold and a reached limit all end in the same sound, so the player is
  // not told which it was.
  if (!offer.open || data_.Gold < offer.price || offer.atTop) {
    PlayIfSet(refusalSound);
    return;
  }
  Buy();
}

ProducerRow::Offer BuildingRow::NextOffer() const {
  return {cost, data_.CavesOpen >= cave + 1 && data_.BuildingsBought >= number, level >= levelLimit};
}

ProducerRow::Terms BuildingRow::PurchaseTerms() { return {data_.GoldPerClick, cost, goldPerTap, keyPrefix}; }

// Counts buildings, not levels. Going from 2 to 3 meets the count that building 3 asks for in
// NextOffer; running this on a level-up as well would open later rows too early.
void BuildingRow::FirstPurchase() { data_.BuildingsBought = SaturatingAdd32(data_.BuildingsBought, 1); }

void BuildingRow::PlaceFigure() {
  if (figureTemplate != nullptr && figureParent != nullptr) scene().Instantiate(*figureTemplate, *figureParent);
}

void BuildingRow::Refresh() {
  const std::string shownNumber = number < 1 ? std::string() : std::to_string(number);
  FindCaveName();
  const bool atLimit = level >= levelLimit;

  if (picture != nullptr) picture->color = bought ? Color{255, 255, 255, 255} : Color{190, 190, 190, 80};
  WriteButtonCaption(atLimit);
  if (description == nullptr || texts == nullptr) return;

  // The number is widened before 1 is added, so the largest 32-bit value cannot overflow.
  std::string info = "<color=#F8EF00><b><size=23>" + caveName + " " + texts->Get(TextId::Building) + " " +
                     std::to_string(static_cast<std::int64_t>(number) + 1) + "</size></b></color>\n         UP " +
                     texts->Get(TextId::Cost);
  if (!bought) {
    info += " : " + texts->Gold(cost) + "\n         NEXT    + " + texts->Gold(goldPerTap) + texts->Get(TextId::PerTap) +
            "\n         <size=16><color=#85D900>" + texts->Get(TextId::Requires) + "\n         ";
  } else if (!atLimit) {
    info += " : " + texts->Gold(cost) + "\n         NOW    + " + texts->Gold(goldPerTap) + texts->Get(TextId::PerTap) +
            "\n         <size=16><color=#5A4B1C>" + texts->Get(TextId::Requires) + "\n         -";
  } else {
    // Reached only by a bought row, since the purchase is tested before the limit.
    info += " : MAX\n         NOW    + " + texts->Gold(goldPerTap) + texts->Get(TextId::PerTap) +
            "\n         <size=16><color=#5A4B1C>" + texts->Get(TextId::Requires) + "\n         -";
  }
  info += caveName + " / " + caveName + " " + texts->Get(TextId::Building) + " " + shownNumber + "</color></size>";
  description->text = std::move(info);
}

void BuildingRow::Expose(Inspector& inspector) {
  // The quoted names are the ones the console knows and differ from the members' names. Keep them
  // when renaming a member, or commands that use them stop matching.
  inspector.Expose("Buildbutton[" + std::to_string(number) + "]", *this)
      .Links({{"instateManager", field}, {"localManage", texts}})
      .Fields({{"buildName", &keyPrefix},
               {"countMap", &cave},
               {"buildNumb", &number},
               {"isPurchased", &bought},
               {"level", &level},
               {"startPerclick", &baseYield},
               {"startCost", &baseCost},
               {"buildCost", &cost},
               {"buildPerClick", &goldPerTap},
               {"levelLimit", &levelLimit},
               {"needCave", &caveName}})
      .Widgets({{"instateParent", figureParent},
                {"buttontx", buttonCaption},
                {"infotx", description},
                {"thumnail", picture},
                {"button", buyButton},
                {"instBuild", figureTemplate},
                {"startbutton", tutorialArrow},
                {"startbutton1", nextTutorialArrow},
                {"buySd", buySound},
                {"nopeSd", refusalSound},
                {"firstbuySd", firstBuySound}})
      .Calls(*this, {{"PurchaseBuild", &BuildingRow::Purchase},
                     {"UpdateCost", &BuildingRow::UpdateCost},
                     {"Uiupdate", &BuildingRow::Refresh}});
}

}  // namespace cavetap
