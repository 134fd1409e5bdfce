/*
 * Locks or uncovers one event character: the saved flag is read at start, a press is checked
 * against four counters or against the gem balance, and both ways end in the same step, which
 * saves the flag and hides the cover. The captions are written apart from the flag, so a language
 * change can rewrite them without touching the lock. Widgets are checked for null before use.
 */
#include "producers/event_lock.h"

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
void EventLock::Start() {
  WriteTexts();
  unlocked = data_.LoadPurchased(characterName);
  if (cover != nullptr) cover->SetActive(!unlocked);
  if (gemPriceCaption != nullptr) gemPriceCaption->text = FormatN0(gemPrice, texts);
  WriteTexts();
}

void EventLock::Unlock() {
  // All four limits are checked, whatever milestoneKind shows; a limit left at 0 is met by a
  // counter of 0. Reaching a limit exactly is enough: with tapsNeeded 500, 499 taps are refused
  // and 500 pass.
  if (data_.TapCount < tapsNeeded || data_.VideosWatched < videosNeeded || data_.RechargesWatched < rechargesNeeded ||
      data_.BoxesOpened < boxesNeeded) {
    PlayIfSet(refusalSound);
    return;
  }
  TakeOff();
}

void EventLock::UnlockForGems() {
  if (data_.Gem < gemPrice) {
    PlayIfSet(refusalSound);
    return;
  }
  data_.Gem = SaturatingSub32(data_.Gem, gemPrice);
  TakeOff();
}

void EventLock::TakeOff() {
  unlocked = true;
  // Saved under the same key that Start() reads, so the cover stays off at the next start.
  data_.SavePurchased(characterName, true);
  PlayIfSet(unlockSound);
  if (cover != nullptr) cover->SetActive(false);
}

void EventLock::WriteTexts() {
  if (texts == nullptr) return;
  if (warningCaption != nullptr) warningCaption->text = texts->Get(TextId::EventCharacterWarning);
  if (milestoneCaption == nullptr) return;
  const std::string* milestone = nullptr;
  std::int32_t limit = 0;
  switch (milestoneKind) {
    case 1: milestone = &texts->Get(TextId::Taps), limit = tapsNeeded; break;
    case 2: milestone = &texts->Get(TextId::WatchVideo), limit = videosNeeded; break;
    case 3: milestone = &texts->Get(TextId::Recharges), limit = rechargesNeeded; break;
    case 4: milestone = &texts->Get(TextId::RandomBoxes), limit = boxesNeeded; break;
    // An unknown kind leaves the caption as it was; the warning above has already been written by
    // then.
    default: return;
  }
  milestoneCaption->text = *milestone + "\n" + std::to_string(limit) + texts->Get(CountWordId::Times).For(limit);
}

void EventLock::Expose(Inspector& inspector) {
  inspector.Expose("Lockunit[" + characterName + "]", *this)
      .Link("localmanager", texts)
      .Fields({{"monsName", &characterName},
               {"uiselect", &milestoneKind},
               {"clicklimit", &tapsNeeded},
               {"adslimit", &videosNeeded},
               {"resetlimit", &rechargesNeeded},
               {"boxlimit", &boxesNeeded},
               {"redGemLimit", &gemPrice},
               {"isPurchased", &unlocked}})
      .Widgets({{"redlockText", gemPriceCaption},
                {"infotx", milestoneCaption},
                {"warinningTx", warningCaption},
                {"selfs", cover},
                {"bongsd", unlockSound},
                {"nopesd", refusalSound}})
      .Calls(*this, {{"Unlock", &EventLock::Unlock},
                     {"UnlockRed", &EventLock::UnlockForGems},
                     {"Languagecontrol", &EventLock::WriteTexts}});
}

}  // namespace cavetap
