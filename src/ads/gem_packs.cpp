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

void GemPacks::Red03Complete() { AddGems(40000); }
void GemPacks::Red8Complete() { AddGems(90000); }
void GemPacks::Red38Complete() { AddGems(170000); }
void GemPacks::Red71Complete() { AddGems(400000); }

void GemPacks::AddGems(std::int32_t gems) {
  data_.Gem = SaturatingAdd32(data_.Gem, gems);
}

void GemPacks::PurchaseFail() {
  if (failureMessage != nullptr) {
    failureMessage->SetActive(true);
    const std::int32_t language = data_.LanguageChoice;
    Label* label = failureMessage->Get<Label>();
    if (label != nullptr && language >= 0 && language < kLanguageCount) label->text = failureTexts[language];
  }
  StartSequence(HideFailureLater());
}

Task GemPacks::HideFailureLater() {
  co_await WaitSeconds(kFailMessageSeconds);
  if (failureMessage != nullptr) failureMessage->SetActive(false);
}

void GemPacks::Expose(Inspector& inspector) {
  inspector.Expose("IAPvalueManager", *this)
      .Widget("textss", failureMessage)
      .Calls(*this, {{"Red03Complete", &GemPacks::Red03Complete},
                     {"Red8Complete", &GemPacks::Red8Complete},
                     {"Red38Complete", &GemPacks::Red38Complete},
                     {"Red71Complete", &GemPacks::Red71Complete},
                     {"PurchaseFail", &GemPacks::PurchaseFail}});
}

}  // namespace cavetap
