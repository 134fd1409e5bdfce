/*
 * Runs one row of the character shop, from loading its saved level to buying, drawing and showing
 * its details. The level is the source of the rest: UpdateCost() derives price and yield from it,
 * and Uiupdate() writes them out, so they run in that order after a change. PurchaseCha() decides
 * whether a purchase is allowed and leaves the payment, the level and the balance to Buy() in the
 * base class, which calls back into the hooks here. Opening the detail panel replaces whatever
 * figure stood in it.
 */
#include "producers/unitbutton.h"

#include <array>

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
#include "toolkit/animator.h"
#include "toolkit/if_set.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

// Does nothing for a panel without an Animator. The bool is read and turned round, so a second
// call closes what the first one opened.
void FlipOpen(GameObject* panel) {
  if (panel == nullptr) return;
  if (auto* animator = panel->Get<Animator>()) animator->SetBool("open", !animator->GetBool("open"));
}

}  // namespace

void Unitbutton::Start() {
  // The number as text is the key prefix of the saved row, so it must be set before LoadProducer()
  // and before PurchaseTerms() hands it on.
  mostername = std::to_string(characternumb);
  const auto saved = data_.LoadProducer(mostername, 0);
  level = saved.level;
  isPurchased = saved.isPurchased;
  backCha = std::to_string(characternumb > 0 ? characternumb - 1 : 0);
  UpdateCost();
  Uiupdate();
  if (detail != nullptr && localManage != nullptr) detail->text = localManage->viewdetailFN;
}

void Unitbutton::UpdateCost() {
  if (hidden) {
    // A hidden character ignores its level: a startPerclick of 1000 gives 1464.1, rounded to 1464,
    // at any level.
    unitPersec = HiddenCharacterYield(startPerclick, data_.rules().goldLimit);
    unitCost = 0;
    return;
  }
  // With startPerclick 100 and level 2 the yield is 1.21 x 100 = 121; with startCost 1000 the
  // price is 1.0816 x 1000, rounded to 1082. Past the 64-bit range both stand at goldLimit.
  unitPersec = CharacterYield(startPerclick, level, data_.rules().goldLimit);
  unitCost = CharacterCost(startCost, level, data_.rules().goldLimit);
}

void Unitbutton::PurchaseCha() {
  backChalv = precharacter != nullptr ? precharacter->level : 0;
  const Offer offer = NextOffer();
  // Buy() pays without asking, so the gold, the requirements and the level limit all have to be
  // checked here first.
  const bool allowed = offer.open && data_.Gold >= offer.price && !offer.atTop;
  if (allowed) {
    Buy();
  } else {
    PlayIfSet(nopeSd);
  }
  // Checked after the purchase, so that buying the character is itself enough to move the tutorial
  // from 5 to 6.
  if (data_.TutoArrow == 5 && isPurchased) {
    if (startbutton != nullptr) startbutton->SetActive(false);
    data_.TutoArrow = 6;
  }
}

ProducerRow::Offer Unitbutton::NextOffer() const {
  // With no precharacter the previous level counts as 0, which meets a needlevel of 0. Caves are
  // counted from 0 and GroundLevel has to be one more: a countMap of 2 needs GroundLevel 3.
  const std::int32_t previous = precharacter != nullptr ? precharacter->level : 0;
  return {unitCost,
          data_.BuildLevelData >= buildLimitNumb && data_.GroundLevel >= countMap + 1 && previous >= needlevel,
          level >= levelLimit};
}

// Cost and yield go out as references: Buy() takes the old unitPersec out of the balance, calls
// UpdateCost(), and then reads the new value through the same reference. With copies it would add
// the old yield back.
ProducerRow::Terms Unitbutton::PurchaseTerms() { return {data_.GetGoldPerSec2, unitCost, unitPersec, mostername}; }

void Unitbutton::PlaceFigure() {
  if (instCharacter == nullptr || instateParent == nullptr) return;
  GameObject& figure = scene().Instantiate(*instCharacter, *instateParent);
  if (secPrefab != nullptr) {
    const Vec3 at = figure.WorldPosition();
    // Carried by its character, so that it hops along.
    GameObject& marker = scene().Instantiate(*secPrefab, figure);
    marker.SetWorldPosition({at.x + 0.2f, at.y + 0.45f, 0});
  }
}

void Unitbutton::Expanel() {
  if (expanelParent != nullptr) {
    for (const auto& child : expanelParent->children()) scene().Destroy(*child);
    // Cleared because the figure it pointed to has just been destroyed; without an instCharacter
    // it stays null.
    instantClone = nullptr;
    if (instCharacter != nullptr) {
      GameObject& figure = scene().Instantiate(*instCharacter, *expanelParent);
      figure.localPosition = {0, 1, 0};
      figure.localScale = {sizexy, sizexy, 1};
      instantClone = &figure;
      if (auto* sprite = figure.Get<Image>()) {
        sprite->sortingOrder = 12;
        sprite->color = isPurchased ? Color{255, 255, 255, 255} : Color{0, 0, 0, 255};
      }
    }
  }
  const bool known = isPurchased && localManage != nullptr;
  if (chaname != nullptr) chaname->text = known ? localManage->monF[characternumb] : "???";
  if (chainfo != nullptr) chainfo->text = known ? localManage->minfoF[characternumb] : "?????";

  if (expanel != nullptr) {
    PlayIfSet(pagesd);
    // The panel and the figure's parent are flipped together, so that they do not drift into
    // opposite states.
    if (expanel->Get<Animator>() != nullptr) {
      FlipOpen(expanel);
      FlipOpen(expanelParent);
    }
  }
  if (shineR != nullptr && countMap >= 0 && countMap < 9) shineR->color = shineByCave[countMap];
}

void Unitbutton::Uiupdate() {
  const GameTexts* texts = localManage;
  FindCaveName();
  const bool atLimit = level >= levelLimit;

  if (thumnails != nullptr) thumnails->color = isPurchased ? Color{255, 255, 255, 255} : Color{0, 0, 0, 255};
  // A hidden character's button keeps its caption until it is bought.
  if (!(hidden && !isPurchased)) WriteButtonCaption(hidden || atLimit);
  if (infotx == nullptr || texts == nullptr) return;

  // Character 0 has none before it, and an index of -1 into monF would be out of range.
  const std::string previous =
      characternumb == 0 ? std::string()
                         : texts->monF[characternumb - 1] + " Lv." + std::to_string(needlevel);
  const std::string& name = texts->monF[characternumb];
  const std::string buildings = " " + texts->structureFN + " " + std::to_string(buildLimitNumb);
  std::string info;
  if (hidden && isPurchased) {
    info = "<color=#65F800><b><size=23>" + name + "</size></b></color><color=#F1FF96>\n         U P    " +
           texts->costFN + " : MAX\n         NOW    +" + texts->Gold(unitPersec) + texts->persecFN +
           "\n</color><color=#5A4B1C><size=16>         " + texts->needsFN + "\n         - " + needCave +
           "</size></color>\n ";
  } else if (hidden) {
    info = "<color=#65F800><b><size=23>" + name + "</size></b></color><color=#F1FF96>\n         U  P    " +
           texts->costFN + " : 0\n         NEXT    +" + texts->Gold(unitPersec) + texts->persecFN +
           "\n</color><color=#85D900><size=16>         " + texts->needsFN + "\n         - " + needCave +
           "</size></color>\n ";
  } else if (isPurchased) {
    info = "<color=#F8EF00><b><size=23>" + name + "  Lv." + std::to_string(level) +
           "</size></b></color><color=#F8B100>\n         U P    " + texts->costFN + " : " +
           (atLimit ? std::string("MAX") : texts->Gold(unitCost)) + "\n         NOW    +" + texts->Gold(unitPersec) +
           texts->persecFN + "\n</color><color=#5A4B1C><size=16>         " + texts->needsFN + "\n         - " +
           needCave + buildings + "\n         - " + previous + "</size></color>";
  } else {
    info = "<color=#F8EF00><b><size=23>?????" "</size></b></color><color=#F8B100>\n         U  P    " + texts->costFN +
           " : " + texts->Gold(unitCost) + "\n         NEXT    +" + texts->Gold(unitPersec) + texts->persecFN +
           "\n</color><color=#85D900><size=16>         " + texts->needsFN + "\n         - " + needCave + buildings +
           "\n         - " + previous + "</size></color>";
  }
  infotx->text = std::move(info);
}

void Unitbutton::Expose(Inspector& inspector) {
  inspector.Expose("Unitbutton[" + std::to_string(characternumb) + "]", *this)
      .Field("mostername", mostername)
      .Field("characternumb", characternumb)
      .Field("countMap", countMap)
      .Field("buildLimitNumb", buildLimitNumb)
      .Field("levelLimit", levelLimit)
      .Field("needlevel", needlevel)
      .Field("isPurchased", isPurchased)
      .Field("level", level)
      .Field("startPerclick", startPerclick)
      .Field("startCost", startCost)
      .Field("unitCost", unitCost)
      .Field("unitPersec", unitPersec)
      .Field("hidden", hidden)
      .Field("needCave", needCave)
      .Field("backCha", backCha)
      .Field("backChalv", backChalv)
      .Field("sizexy", sizexy)
      .Widget("thumnails", thumnails)
      .Widget("chaname", chaname)
      .Widget("chainfo", chainfo)
      .Widget("detail", detail)
      .Widget("buttontx", buttontx)
      .Widget("infotx", infotx)
      .Widget("button", button)
      .Widget("shineR", shineR)
      .Widget("expanel", expanel)
      .Widget("expanelParent", expanelParent)
      .Made("instantClone", instantClone)
      .Widget("instateParent", instateParent)
      .Link("precharacter", precharacter)
      .Link("instateManager", instateManager)
      .Link("localManage", localManage)
      .Widget("instCharacter", instCharacter)
      .Widget("secPrefab", secPrefab)
      .Widget("startbutton", startbutton)
      .Widget("buySd", buySd)
      .Widget("nopeSd", nopeSd)
      .Widget("firstbuySd", firstbuySd)
      .Widget("pagesd", pagesd)
      .Call("PurchaseCha", [this] { PurchaseCha(); })
      .Call("Expanel", [this] { Expanel(); })
      .Call("UpdateCost", [this] { UpdateCost(); })
      .Call("Uiupdate", [this] { Uiupdate(); });
}

}  // namespace cavetap
