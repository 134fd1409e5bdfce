/*
 * Sells one character of the shop, shows its details and places it on the field. Start loads the
 * saved row, and UpdateCost turns the level or the hidden flag into cost and goldPerSecond, which
 * Refresh prints and PurchaseTerms passes on. Purchase decides through NextOffer, which reads the
 * counts in data_ and the level of previousRow. A first purchase also leads to ToggleDetail, which
 * rebuilds the panel's figure each time. The hidden flag changes the price, the yield and the
 * texts, but not the conditions for buying.
 */
#include "producers/character_row.h"

#include <array>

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
#include "toolkit/animator.h"
#include "toolkit/if_set.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

// Turns the flag over instead of setting it, so two objects flipped together stay in step only if
// their flags began alike and neither is flipped alone. A null object, or one without an Animator,
// is left as it is.
void FlipOpen(GameObject* panel) {
  if (panel == nullptr) return;
  if (auto* animator = panel->Get<Animator>()) animator->SetBool("open", !animator->GetBool("open"));
}

}  // namespace

void CharacterRow::Start() {
  keyPrefix = std::to_string(number);
  const auto saved = data_.LoadProducer(keyPrefix, 0);
  level = saved.level;
  bought = saved.isPurchased;
  // Character 4 gets "3"; character 0 has no row before it and gets "0" instead of a negative
  // number.
  previousKeyPrefix = std::to_string(number > 0 ? number - 1 : 0);
  UpdateCost();
  Refresh();
  if (detailCaption != nullptr && texts != nullptr) detailCaption->text = texts->Get(TextId::Detail);
}

// The bought flag plays no part here: an unbought character is priced from its level like an owned
// one, and a hidden one ignores the level altogether.
void CharacterRow::UpdateCost() {
  if (hidden) {
    goldPerSecond = HiddenCharacterYield(baseYield, data_.rules().goldLimit);
    // A price of 0 passes the gold test with any balance that is not negative; the open and limit
    // tests still apply.
    cost = 0;
    return;
  }
  goldPerSecond = CharacterYield(baseYield, level, data_.rules().goldLimit);
  cost = CharacterCost(baseCost, level, data_.rules().goldLimit);
}

void CharacterRow::Purchase() {
  // NextOffer does not use this snapshot. It reads previousRow afresh, so an offer asked for
  // outside a purchase is current too.
  previousLevel = previousRow != nullptr ? previousRow->level : 0;
  const Offer offer = NextOffer();
  const bool allowed = offer.open && data_.Gold >= offer.price && !offer.atTop;
  if (allowed) {
    Buy();
  } else {
    PlayIfSet(refusalSound);
  }
  // Tested after the attempt, so that a purchase just made can count. The step waits until this
  // character is owned, but for an owned one even a refused level-up moves it on.
  if (data_.TutorialStep == 5 && bought) {
    if (tutorialArrow != nullptr) tutorialArrow->SetActive(false);
    data_.TutorialStep = 6;
  }
}

ProducerRow::Offer CharacterRow::NextOffer() const {
  // Without a previous row the level counts as 0, which is enough only when previousLevelNeeded is
  // 0 or less.
  const std::int32_t previous = previousRow != nullptr ? previousRow->level : 0;
  // Every condition must hold. With cave 2, buildingsNeeded 6 and previousLevelNeeded 10, the row
  // opens at CavesOpen 3, six buildings bought and the previous character at level 10.
  return {cost,
          data_.BuildingsBought >= buildingsNeeded && data_.CavesOpen >= cave + 1 && previous >= previousLevelNeeded,
          level >= levelLimit};
}

ProducerRow::Terms CharacterRow::PurchaseTerms() { return {data_.GoldPerSecond, cost, goldPerSecond, keyPrefix}; }

void CharacterRow::PlaceFigure() {
  if (figureTemplate == nullptr || figureParent == nullptr) return;
  GameObject& figure = scene().Instantiate(*figureTemplate, *figureParent);
  if (incomeMarker != nullptr) {
    const Vec3 at = figure.WorldPosition();
    // Carried by its character, so that it hops along.
    GameObject& marker = scene().Instantiate(*incomeMarker, figure);
    // Placed in world coordinates: a figure at (1, 2) puts the marker at (1.2, 2.45), with z at 0
    // whatever the figure's own z.
    marker.SetWorldPosition({at.x + 0.2f, at.y + 0.45f, 0});
  }
}

// Opening and closing take the same path, and the content is rebuilt both times. FirstPurchase
// comes here too; bought must be true by then, or the new character would appear in black with
// question marks for its name.
void CharacterRow::ToggleDetail() {
  if (detailFigureParent != nullptr) {
    // The loop relies on Destroy leaving the list of children unchanged while it runs; the engine
    // destroys at the end of the frame.
    for (const auto& child : detailFigureParent->children()) scene().Destroy(*child);
    // Cleared before the template is checked, so that without a template the pointer does not stay
    // on a figure about to be destroyed.
    detailFigure = nullptr;
    if (figureTemplate != nullptr) {
      GameObject& figure = scene().Instantiate(*figureTemplate, *detailFigureParent);
      figure.localPosition = {0, 1, 0};
      figure.localScale = {detailScale, detailScale, 1};
      detailFigure = &figure;
      if (auto* sprite = figure.Get<Image>()) {
        sprite->sortingOrder = 12;
        sprite->color = bought ? Color{255, 255, 255, 255} : Color{0, 0, 0, 255};
      }
    }
  }
  const bool known = bought && texts != nullptr;
  if (detailName != nullptr) detailName->text = known ? texts->CharacterName(number) : "???";
  if (detailInfo != nullptr) detailInfo->text = known ? texts->CharacterInfo(number) : "?????";

  if (detailPanel != nullptr) {
    PlayIfSet(pageSound);
    // If the panel has no Animator, neither part is flipped, so the figure cannot open without its
    // panel.
    if (detailPanel->Get<Animator>() != nullptr) {
      FlipOpen(detailPanel);
      FlipOpen(detailFigureParent);
    }
  }
  // shineByCave has nine entries, so only caves 0 to 8 have a colour; any other cave leaves the
  // shine as it was.
  if (detailShine != nullptr && cave >= 0 && cave < 9) detailShine->color = shineByCave[cave];
}

void CharacterRow::Refresh() {
  FindCaveName();
  const bool atLimit = level >= levelLimit;

  if (picture != nullptr) picture->color = bought ? Color{255, 255, 255, 255} : Color{0, 0, 0, 255};
  // A hidden character's button keeps its caption until it is bought.
  if (!(hidden && !bought)) WriteButtonCaption(hidden || atLimit);
  if (description == nullptr || texts == nullptr) return;

  // Character 0 has nobody before it, so no name is looked up at -1 and its line stays empty.
  // Character 3 with previousLevelNeeded 10 shows the name of character 2 followed by Lv.10.
  const std::string previous =
      number == 0 ? std::string()
                         : texts->CharacterName(number - 1) + " Lv." + std::to_string(previousLevelNeeded);
  const std::string& name = texts->CharacterName(number);
  const std::string buildings = " " + texts->Get(TextId::Building) + " " + std::to_string(buildingsNeeded);
  std::string info;
  // A bought hidden character shows MAX at any level, since its yield does not depend on the
  // level.
  if (hidden && bought) {
    info = "<color=#65F800><b><size=23>" + name + "</size></b></color><color=#F1FF96>\n         U P    " +
           texts->Get(TextId::Cost) + " : MAX\n         NOW    +" + texts->Gold(goldPerSecond) + texts->Get(TextId::PerSecond) +
           "\n</color><color=#5A4B1C><size=16>         " + texts->Get(TextId::Requires) + "\n         - " + caveName +
           "</size></color>\n ";
  } else if (hidden) {
    info = "<color=#65F800><b><size=23>" + name + "</size></b></color><color=#F1FF96>\n         U  P    " +
           texts->Get(TextId::Cost) + " : 0\n         NEXT    +" + texts->Gold(goldPerSecond) + texts->Get(TextId::PerSecond) +
           "\n</color><color=#85D900><size=16>         " + texts->Get(TextId::Requires) + "\n         - " + caveName +
           "</size></color>\n ";
  } else if (bought) {
    // UpdateCost still works out a cost at the limit, so the text has to put MAX in its place.
    info = "<color=#F8EF00><b><size=23>" + name + "  Lv." + std::to_string(level) +
           "</size></b></color><color=#F8B100>\n         U P    " + texts->Get(TextId::Cost) + " : " +
           (atLimit ? std::string("MAX") : texts->Gold(cost)) + "\n         NOW    +" + texts->Gold(goldPerSecond) +
           texts->Get(TextId::PerSecond) + "\n</color><color=#5A4B1C><size=16>         " + texts->Get(TextId::Requires) + "\n         - " +
           caveName + buildings + "\n         - " + previous + "</size></color>";
  } else {
    info = "<color=#F8EF00><b><size=23>?????" "</size></b></color><color=#F8B100>\n         U  P    " + texts->Get(TextId::Cost) +
           " : " + texts->Gold(cost) + "\n         NEXT    +" + texts->Gold(goldPerSecond) + texts->Get(TextId::PerSecond) +
           "\n</color><color=#85D900><size=16>         " + texts->Get(TextId::Requires) + "\n         - " + caveName + buildings +
           "\n         - " + previous + "</size></color>";
  }
  description->text = std::move(info);
}

// Cost and yield follow a changed level or hidden flag only once UpdateCost has run, and the texts
// only after Uiupdate; both can be called from here.
void CharacterRow::Expose(Inspector& inspector) {
  inspector.Expose("Unitbutton[" + std::to_string(number) + "]", *this)
      .Links({{"precharacter", previousRow},
              {"instateManager", field},
              {"localManage", texts}})
      .Fields({{"mostername", &keyPrefix},
               {"characternumb", &number},
               {"countMap", &cave},
               {"buildLimitNumb", &buildingsNeeded},
               {"levelLimit", &levelLimit},
               {"needlevel", &previousLevelNeeded},
               {"isPurchased", &bought},
               {"level", &level},
               {"startPerclick", &baseYield},
               {"startCost", &baseCost},
               {"unitCost", &cost},
               {"unitPersec", &goldPerSecond},
               {"hidden", &hidden},
               {"needCave", &caveName},
               {"backCha", &previousKeyPrefix},
               {"backChalv", &previousLevel},
               {"sizexy", &detailScale}})
      .Widgets({{"thumnails", picture},
                {"chaname", detailName},
                {"chainfo", detailInfo},
                {"detail", detailCaption},
                {"buttontx", buttonCaption},
                {"infotx", description},
                {"button", buyButton},
                {"shineR", detailShine},
                {"expanel", detailPanel},
                {"expanelParent", detailFigureParent},
                {"instateParent", figureParent},
                {"instCharacter", figureTemplate},
                {"secPrefab", incomeMarker},
                {"startbutton", tutorialArrow},
                {"buySd", buySound},
                {"nopeSd", refusalSound},
                {"firstbuySd", firstBuySound},
                {"pagesd", pageSound}})
      .Made("instantClone", detailFigure)
      .Calls(*this, {{"PurchaseCha", &CharacterRow::Purchase},
                     {"Expanel", &CharacterRow::ToggleDetail},
                     {"UpdateCost", &CharacterRow::UpdateCost},
                     {"Uiupdate", &CharacterRow::Refresh}});
}

}  // namespace cavetap
