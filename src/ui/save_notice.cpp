/*
 * Shows the notice while the engine reports that progress is not being saved. The text is set once
 * in Start; each Update compares the wanted state with the notice's own and switches it only on a
 * difference.
 */
#include "ui/save_notice.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "lang/game_texts.h"
#include "toolkit/if_set.h"

namespace cavetap {

void SaveNotice::Start() {
  if (texts != nullptr) SetText(noticeText, texts->Get(TextId::Unsaved));
  Show();
}

void SaveNotice::Update() { Show(); }

void SaveNotice::Show() {
  const bool shown = !engine().savingProgress();
  if (notice != nullptr && notice->activeSelf() != shown) notice->SetActive(shown);
}

void SaveNotice::Expose(Inspector& inspector) {
  inspector.Expose("SaveNotice", *this)
      .Link("localManage", texts)
      .Widgets({{"notice", notice},
                {"noticeTx", noticeText}});
}

}  // namespace cavetap
