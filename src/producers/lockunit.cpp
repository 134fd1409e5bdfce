/*
 * Keeps one event character covered until its counters reach their limits or its gem price is
 * paid. Start() takes the state from the saved data, Unlock() and UnlockRed() each decide whether
 * the cover may go, and both hand over to TakeOff(), which marks, saves and uncovers. The texts
 * come from localmanager and can be rewritten by Languagecontrol() alone.
 */
#include "producers/lockunit.h"

#include "engine/audio_source.h"
#include "engine/decimal.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "lang/game_texts.h"
#include "state/data_controller.h"
#include "state/gold.h"
#include "toolkit/if_set.h"
#include "toolkit/label.h"

namespace cavetap {
void Lockunit::Start() {
  Languagecontrol();
  isPurchased = data_.LoadPurchased(monsName);
  if (selfs != nullptr) selfs->SetActive(!isPurchased);
  if (redlockText != nullptr) redlockText->text = FormatN0(redGemLimit, localmanager);
  Languagecontrol();
}

void Lockunit::Unlock() {
  // The four limits are joined, so one counter that falls short refuses the whole unlock, even if
  // infotx names another. A limit of 0 drops out for a counter that is not negative.
  if (data_.ClickCounter < clicklimit || data_.AdsCounter < adslimit || data_.ResetCounter < resetlimit ||
      data_.RandomBox < boxlimit) {
    PlayIfSet(nopesd);
    return;
  }
  TakeOff();
}

void Lockunit::UnlockRed() {
  if (data_.Gem < redGemLimit) {
    PlayIfSet(nopesd);
    return;
  }
  // The check above leaves at least the price in Gem: 120 with a redGemLimit of 100 becomes 20,
  // and exactly 100 becomes 0.
  data_.Gem = SaturatingSub32(data_.Gem, redGemLimit);
  TakeOff();
}

void Lockunit::TakeOff() {
  isPurchased = true;
  data_.SavePurchased(monsName, true);
  PlayIfSet(bongsd);
  if (selfs != nullptr) selfs->SetActive(false);
}

void Lockunit::Languagecontrol() {
  if (localmanager == nullptr) return;
  if (warinningTx != nullptr) warinningTx->text = localmanager->warningHiddenFn;
  // Without an infotx the warning has still been written, and just the milestone line is skipped.
  if (infotx == nullptr) return;
  const std::string* milestone = nullptr;
  std::int32_t limit = 0;
  switch (uiselect) {
    case 1: milestone = &localmanager->clicktxssFN, limit = clicklimit; break;
    case 2: milestone = &localmanager->watchsFN, limit = adslimit; break;
    case 3: milestone = &localmanager->rechargesFN, limit = resetlimit; break;
    case 4: milestone = &localmanager->random2sFN, limit = boxlimit; break;
    default: return;
  }
  infotx->text = *milestone + "\n" + std::to_string(limit) + localmanager->timessFN.For(limit);
}

void Lockunit::Expose(Inspector& inspector) {
  inspector.Expose("Lockunit[" + monsName + "]", *this)
      .Link("localmanager", localmanager)
      .Field("monsName", monsName)
      .Field("uiselect", uiselect)
      .Field("clicklimit", clicklimit)
      .Field("adslimit", adslimit)
      .Field("resetlimit", resetlimit)
      .Field("boxlimit", boxlimit)
      .Field("redGemLimit", redGemLimit)
      .Field("isPurchased", isPurchased)
      .Widget("redlockText", redlockText)
      .Widget("infotx", infotx)
      .Widget("warinningTx", warinningTx)
      .Widget("selfs", selfs)
      .Widget("bongsd", bongsd)
      .Widget("nopesd", nopesd)
      .Call("Unlock", [this] { Unlock(); })
      .Call("UnlockRed", [this] { UnlockRed(); })
      .Call("Languagecontrol", [this] { Languagecontrol(); });
}

}  // namespace cavetap
