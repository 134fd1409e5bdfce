/*
 * Adds gem packs of four fixed sizes to the balance and shows a message for a while when a
 * purchase fails. The message is raised in the chosen language, and a sequence takes it down
 * again.
 */
#include "ads/gem_packs.h"

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "state/data_controller.h"
#include "state/gold.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {
constexpr double kFailMessageSeconds = 5;
}  // namespace

void GemPacks::Grant40000Gems() { AddGems(40000); }
void GemPacks::Grant90000Gems() { AddGems(90000); }
void GemPacks::Grant170000Gems() { AddGems(170000); }
void GemPacks::Grant400000Gems() { AddGems(400000); }

void GemPacks::AddGems(std::int32_t gems) {
  // The sum stops at the 32-bit limit instead of wrapping: 2147480000 gems plus 40000 gives
  // 2147483647.
  data_.Gem = SaturatingAdd32(data_.Gem, gems);
}

void GemPacks::ShowPurchaseFailure() {
  if (failureMessage != nullptr) {
    failureMessage->SetActive(true);
    const std::int32_t language = data_.LanguageChoice;
    Label* label = failureMessage->Get<Label>();
    // A language outside the table leaves the label's text as it was, though the message is still
    // shown.
    if (label != nullptr && language >= 0 && language < kLanguageCount) label->text = failureTexts[language];
  }
  StartSequence(HideFailureLater());
}

Task GemPacks::HideFailureLater() {
  co_await WaitSeconds(kFailMessageSeconds);
  // Checked again because the sequence is started even when there is no message object.
  if (failureMessage != nullptr) failureMessage->SetActive(false);
}

void GemPacks::Expose(Inspector& inspector) {
  inspector.Expose("IAPvalueManager", *this)
      .Widget("textss", failureMessage)
      .Calls(*this, {{"Red03Complete", &GemPacks::Grant40000Gems},
                     {"Red8Complete", &GemPacks::Grant90000Gems},
                     {"Red38Complete", &GemPacks::Grant170000Gems},
                     {"Red71Complete", &GemPacks::Grant400000Gems},
                     {"PurchaseFail", &GemPacks::ShowPurchaseFailure}});
}

}  // namespace cavetap
