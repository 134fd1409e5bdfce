#include "ui/interface.h"

#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/inspector.h"
#include "platform/scene.h"
#include "state/data_controller.h"

namespace cavetap {

void Interface::Exitpn() {
  if (bong != nullptr) bong->Play();
  if (exitpn != nullptr) exitpn->SetActive(!exitpn->activeSelf());
  ClickChekcing();
}

void Interface::ClickChekcing() {
  const bool covered = exitpn != nullptr && exitpn->activeInHierarchy();
  data_.screencont = covered;
  engine().log().Info(covered ? "true" : "False");
}

void Interface::ExitFunxion() { engine().RequestQuit(); }

void Interface::IntroButton() {
  if (InstatIntro != nullptr && InstatParent != nullptr) scene().Instantiate(*InstatIntro, *InstatParent);
}

void Interface::StartGetgem() { ++startGetgemCalls; }

void Interface::Expose(Inspector& inspector) {
  inspector.Expose("Interface", *this)
      .Widget("exitpn", exitpn)
      .Widget("bong", bong)
      .Call("Exitpn", [this] { Exitpn(); })
      .Call("ClickChekcing", [this] { ClickChekcing(); })
      .Field("startGetgemCalls", startGetgemCalls)
      .Call("ExitFunxion", [this] { ExitFunxion(); })
      .Call("IntroButton", [this] { IntroButton(); })
      .Call("StartGetgem", [this] { StartGetgem(); });
}

}  // namespace cavetap
