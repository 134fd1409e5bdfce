#include "ui/save_notice.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "lang/local_manage.h"
#include "toolkit/if_set.h"

namespace cavetap {

void SaveNotice::Start() {
  if (localManage != nullptr) SetText(noticeTx, localManage->unsavedFN);
  Show();
}

void SaveNotice::Update() { Show(); }

void SaveNotice::Show() {
  const bool shown = !engine().savingProgress();
  if (notice != nullptr && notice->activeSelf() != shown) notice->SetActive(shown);
}

void SaveNotice::Expose(Inspector& inspector) {
  inspector.Expose("SaveNotice", *this)
      .Link("localManage", localManage)
      .Widget("notice", notice)
      .Widget("noticeTx", noticeTx);
}

}  // namespace cavetap
