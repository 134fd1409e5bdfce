/*
 * Turns the store's purchase callbacks into changes of game state: each completed pack goes
 * through AddGems to the balance in DataController, while a failure fills and shows a message
 * object, then leaves a timed sequence to hide it.
 */
#include "ads/iap_value_manager.h"

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "state/data_controller.h"
#include "state/gold.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {
constexpr double kFailMessageSeconds = 5;
}  // namespace

void IAPvalueManager::Red03Complete() { AddGems(40000); }
void IAPvalueManager::Red8Complete() { AddGems(90000); }
void IAPvalueManager::Red38Complete() { AddGems(170000); }
void IAPvalueManager::Red71Complete() { AddGems(400000); }

void IAPvalueManager::AddGems(std::int32_t gems) {
  // Saturates at the 32-bit limit: 2147400000 plus 90000 gives 2147483647, not a wrapped negative
  // balance.
  data_.Gem = SaturatingAdd32(data_.Gem, gems);
}

void IAPvalueManager::PurchaseFail() {
  if (textss != nullptr) {
    textss->SetActive(true);
    const std::int32_t language = data_.Unusystems;
    Label* label = textss->Get<Label>();
    // An index outside the table leaves the label's earlier text in place, though the message
    // still shows.
    if (label != nullptr && language >= 0 && language < kLanguageCount) label->text = failtx[language];
  }
  StartSequence(Failtext());
}

Task IAPvalueManager::Failtext() {
  co_await WaitSeconds(kFailMessageSeconds);
  if (textss != nullptr) textss->SetActive(false);
}

void IAPvalueManager::Expose(Inspector& inspector) {
  inspector.Expose("IAPvalueManager", *this)
      .Widget("textss", textss)
      .Call("Red03Complete", [this] { Red03Complete(); })
      .Call("Red8Complete", [this] { Red8Complete(); })
      .Call("Red38Complete", [this] { Red38Complete(); })
      .Call("Red71Complete", [this] { Red71Complete(); })
      .Call("PurchaseFail", [this] { PurchaseFail(); });
}

}  // namespace cavetap
