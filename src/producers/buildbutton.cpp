/*
 * Prices, sells and describes one building of the shop. Start restores the saved level and
 * purchase flag, UpdateCost works out the price and the gain from them, and Uiupdate prints those
 * stored figures, so they have to run in that order. PurchaseBuild asks NextOffer whether the row
 * may be sold and leaves an accepted sale to the inherited Buy(). The gold, the counts that open
 * rows and the tutorial step live in data_, shared between rows.
 */
#include "producers/buildbutton.h"

#include "engine/audio_source.h"
#include "engine/decimal.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/scene.h"
#include "field/field_controller.h"
#include "lang/game_texts.h"
#include "producers/price.h"
#include "state/data_controller.h"
#include "state/gold.h"
#include "toolkit/if_set.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {
// buildName has to be set first, because it is the key the saved row is loaded by.
void Buildbutton::Start() {
  buildName = BuildingKeyPrefix(buildNumb);
  const auto saved = data_.LoadProducer(buildName, 1);
  level = saved.level;
  isPurchased = saved.isPurchased;
  UpdateCost();
  Uiupdate();
}

void Buildbutton::UpdateCost() {
  if (!isPurchased) {
    buildPerClick = startPerclick;
    buildCost = startCost;
    return;
  }
  buildPerClick = SaturatingMul(startPerclick, level);
  // Level-up prices come from startPerclick, not from startCost, which counts for the first
  // purchase alone. Changing a building's yield therefore also feeds into its later prices.
  buildCost = BuildingLevelCost(startPerclick, level, data_.rules().goldLimit);
}

void Buildbutton::PurchaseBuild() {
  // The tutorial moves on before the offer is tested, so a refused press advances it too. With the
  // step at 4, later presses skip this block.
  if (data_.TutoArrow == 3) {
    if (startbutton != nullptr) startbutton->SetActive(false);
    if (startbutton1 != nullptr) startbutton1->SetActive(true);
    data_.TutoArrow = 4;
  }
  const Offer offer = NextOffer();
  // Gold equal to the price is enough: at a price of 500, 500 buys and 499 is refused.
  if (!offer.open || data_.Gold < offer.price || offer.atTop) {
    PlayIfSet(nopeSd);
    return;
  }
  Buy();
}

ProducerRow::Offer Buildbutton::NextOffer() const {
  // countMap counts from 0, so countMap 2 needs GroundLevel 3. BuildLevelData goes up once per
  // first purchase, so building 2 needs two buildings bought, whatever their levels.
  return {buildCost, data_.GroundLevel >= countMap + 1 && data_.BuildLevelData >= buildNumb, level >= levelLimit};
}

ProducerRow::Terms Buildbutton::PurchaseTerms() { return {data_.GoldPerClick, buildCost, buildPerClick, buildName}; }

void Buildbutton::FirstPurchase() { data_.BuildLevelData = SaturatingAdd32(data_.BuildLevelData, 1); }

void Buildbutton::PlaceFigure() {
  if (instBuild != nullptr && instateParent != nullptr) scene().Instantiate(*instBuild, *instateParent);
}

void Buildbutton::Uiupdate() {
  // The title counts from 1 and buildNumb from 0, so buildNumb is also the shown number of the
  // building before: buildNumb 3 is titled 4 and asks for 3. The first building asks for no
  // number.
  const std::string number = buildNumb < 1 ? std::string() : std::to_string(buildNumb);
  const GameTexts* texts = localManage;
  FindCaveName();
  const bool atLimit = level >= levelLimit;

  if (thumnail != nullptr) thumnail->color = isPurchased ? Color{255, 255, 255, 255} : Color{190, 190, 190, 80};
  WriteButtonCaption(atLimit);
  // The picture and the caption are already up to date here; the description keeps its old text.
  if (infotx == nullptr || texts == nullptr) return;

  std::string info = "<color=#F8EF00><b><size=23>" + needCave + " " + texts->structureFN + " " +
                     std::to_string(static_cast<std::int64_t>(buildNumb) + 1) + "</size></b></color>\n         UP " +
                     texts->costFN;
  if (!isPurchased) {
    info += " : " + texts->Gold(buildCost) + "\n         NEXT    + " + texts->Gold(buildPerClick) + texts->perclickFN +
            "\n         <size=16><color=#85D900>" + texts->needsFN + "\n         ";
  } else if (!atLimit) {
    info += " : " + texts->Gold(buildCost) + "\n         NOW    + " + texts->Gold(buildPerClick) + texts->perclickFN +
            "\n         <size=16><color=#5A4B1C>" + texts->needsFN + "\n         -";
  } else {
    info += " : MAX\n         NOW    + " + texts->Gold(buildPerClick) + texts->perclickFN +
            "\n         <size=16><color=#5A4B1C>" + texts->needsFN + "\n         -";
  }
  info += needCave + " / " + needCave + " " + texts->structureFN + " " + number + "</color></size>";
  infotx->text = std::move(info);
}

void Buildbutton::Expose(Inspector& inspector) {
  inspector.Expose("Buildbutton[" + std::to_string(buildNumb) + "]", *this)
      .Widget("instateParent", instateParent)
      .Link("instateManager", instateManager)
      .Link("localManage", localManage)
      .Field("buildName", buildName)
      .Field("countMap", countMap)
      .Field("buildNumb", buildNumb)
      .Field("isPurchased", isPurchased)
      .Field("level", level)
      .Field("startPerclick", startPerclick)
      .Field("startCost", startCost)
      .Field("buildCost", buildCost)
      .Field("buildPerClick", buildPerClick)
      .Field("levelLimit", levelLimit)
      .Field("needCave", needCave)
      .Widget("buttontx", buttontx)
      .Widget("infotx", infotx)
      .Widget("thumnail", thumnail)
      .Widget("button", button)
      .Widget("instBuild", instBuild)
      .Widget("startbutton", startbutton)
      .Widget("startbutton1", startbutton1)
      .Widget("buySd", buySd)
      .Widget("nopeSd", nopeSd)
      .Widget("firstbuySd", firstbuySd)
      .Call("PurchaseBuild", [this] { PurchaseBuild(); })
      .Call("UpdateCost", [this] { UpdateCost(); })
      .Call("Uiupdate", [this] { Uiupdate(); });
}

}  // namespace cavetap
