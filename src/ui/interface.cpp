#include "ui/interface.h"

#include "ads/admob_banner.h"
#include "lang/local_manage.h"
#include "platform/if_set.h"
#include "platform/audio_source.h"
#include "platform/decimal.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/inspector.h"
#include "platform/label.h"
#include "platform/scene.h"
#include "skills/skill_manager.h"
#include "state/data_controller.h"
#include "state/gold.h"

namespace cavetap {
// ---- The exit panel and the block flag ----

void Interface::Exitpn() {
  PlayIfSet(bong);
  if (exitpn != nullptr) exitpn->SetActive(!exitpn->activeSelf());
  if (admobbanner != nullptr) {
    if (exitpn != nullptr && exitpn->activeInHierarchy()) {
      admobbanner->AdmobShow();
    } else {
      admobbanner->AdmobHide();
    }
  }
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

// ---- The reward panel ----

std::int64_t Interface::AwayIncome() const { return SaturatingMul(data_.GetGoldPerSec2, data_.SaveTimeAfter); }

void Interface::CountVideo() {
  data_.AdsCounter = SaturatingAdd32(data_.AdsCounter, 1);
  if (data_.WatchAD24hour <= 14) data_.WatchAD24hour = SaturatingAdd32(data_.WatchAD24hour, 1);
}

void Interface::ShowPanel(bool welcomeBack, bool foundGem, bool box) {
  ShowIfSet(getGempanel, true);
  ShowIfSet(startBt1, welcomeBack);
  ShowIfSet(startBt2, welcomeBack);
  ShowIfSet(findBt, foundGem);
  ShowIfSet(startcloseBt, foundGem);
  ShowIfSet(okBt, box);
}

void Interface::ShowIcon(bool gems) {
  ShowIfSet(greengem, !gems);
  ShowIfSet(redgem, gems);
}

void Interface::SetAdPurpose(std::int32_t code) {
  data_.Adnumb = code;
  if (skillManger != nullptr) skillManger->AdblockTx();
}

void Interface::StartGetgem() {
  PlayIfSet(bong);
  ShowPanel(true, false, false);
  ShowIcon(false);
  if (localManage != nullptr) {
    SetText(startAd, localManage->watchsFN);
    SetText(startpanelTitle, localManage->startqFN);
  }
  SetText(startpanelInfo, "+" + FormatN0(AwayIncome() / 4));
  SetAdPurpose(3);
}

void Interface::Getgem() {
  data_.Gold = SaturatingAdd(data_.Gold, AwayIncome() / 4);
  ShowIfSet(getGempanel, false);
}

void Interface::AdStartGem() {
  data_.Gold = SaturatingAdd(data_.Gold, AwayIncome() / 2);
  ShowIfSet(getGempanel, false);
  CountVideo();
  if (skillManger != nullptr) skillManger->cennectCoolAll();
}

void Interface::Skillgem() {
  ShowPanel(false, false, true);
  Random& random = engine().random();
  greenOrRedRate = random.Range(1, 6);
  if (greenOrRedRate == 2) {
    redGemRandomRate = random.Range(30, 61);
    data_.Gem = SaturatingAdd32(data_.Gem, redGemRandomRate);
    SetText(startpanelInfo, "+" + FormatN0(redGemRandomRate));
    ShowIcon(true);
  } else {
    greenGemRandomRate = random.Range(400, 651);
    const std::int64_t gold = SaturatingMul(data_.GoldPerClick, greenGemRandomRate);
    data_.Gold = SaturatingAdd(data_.Gold, gold);
    SetText(startpanelInfo, "+" + FormatN0(gold));
    ShowIcon(false);
  }
  SetText(startpanelTitle, "");
  CountVideo();
  data_.RandomBox = SaturatingAdd32(data_.RandomBox, 1);
  if (data_.Box24hour <= 4) data_.Box24hour = SaturatingAdd32(data_.Box24hour, 1);
  SetAdPurpose(2);
}

void Interface::Okbutton() { ShowIfSet(getGempanel, false); }

void Interface::FindGetgem() {
  PlayIfSet(bong);
  ShowIfSet(getGempanel, true);
  ShowIfSet(findGem, false);
  ShowPanel(false, true, false);
  ShowIcon(false);
  if (localManage != nullptr) SetText(findAd, localManage->watchsFN);
  ranNumb0 = engine().random().Range(500, 650);
  if (localManage != nullptr) SetText(startpanelTitle, localManage->findgemaFN);
  SetText(startpanelInfo, "+" + FormatN0(SaturatingMul(data_.GoldPerClick, ranNumb0)));
  SetAdPurpose(4);
}

void Interface::AdFindGema() {
  data_.Gold = SaturatingAdd(data_.Gold, SaturatingMul(data_.GoldPerClick, ranNumb0));
  ShowIfSet(getGempanel, false);
  CountVideo();
  if (skillManger != nullptr) skillManger->cennectCoolAll();
}

void Interface::ExchangeGems(std::int32_t gems, std::int64_t taps) {
  if (data_.Gem < gems) {
    PlayIfSet(nopesd);
    return;
  }
  data_.Gem = SaturatingSub32(data_.Gem, gems);
  data_.Gold = SaturatingAdd(data_.Gold, SaturatingMul(data_.GoldPerClick, taps));
  PlayIfSet(newcoinsd);
}

void Interface::Clickx200() { ExchangeGems(100, 200); }
void Interface::Clickx3500() { ExchangeGems(1500, 3500); }

// ---- The console's view ----

void Interface::Expose(Inspector& inspector) {
  auto target = inspector.Expose("Interface", *this);
  const std::pair<const char*, GameObject*> objects[] = {
      {"exitpn", exitpn},   {"getGempanel", getGempanel}, {"startBt1", startBt1},         {"startBt2", startBt2},
      {"findBt", findBt},   {"okBt", okBt},               {"startcloseBt", startcloseBt}, {"greengem", greengem},
      {"redgem", redgem},   {"findGem", findGem},         {"InstatParent", InstatParent},
  };
  for (const auto& [name, object] : objects) target.Widget(name, object);
  target.Widget("startpanelTitle", startpanelTitle)
      .Widget("startpanelInfo", startpanelInfo)
      .Widget("startAd", startAd)
      .Widget("findAd", findAd)
      .Widget("bong", bong)
      .Widget("nopesd", nopesd)
      .Widget("newcoinsd", newcoinsd)
      .Widget("InstatIntro", InstatIntro)
      .Field("ranNumb0", ranNumb0)
      .Field("greenOrRedRate", greenOrRedRate)
      .Field("redGemRandomRate", redGemRandomRate)
      .Field("greenGemRandomRate", greenGemRandomRate)
      .Call("Exitpn", [this] { Exitpn(); })
      .Call("ClickChekcing", [this] { ClickChekcing(); })
      .Call("ExitFunxion", [this] { ExitFunxion(); })
      .Call("IntroButton", [this] { IntroButton(); })
      .Call("StartGetgem", [this] { StartGetgem(); })
      .Call("Getgem", [this] { Getgem(); })
      .Call("AdStartGem", [this] { AdStartGem(); })
      .Call("Skillgem", [this] { Skillgem(); })
      .Call("Okbutton", [this] { Okbutton(); })
      .Call("FindGetgem", [this] { FindGetgem(); })
      .Call("AdFindGema", [this] { AdFindGema(); })
      .Call("Clickx200", [this] { Clickx200(); })
      .Call("Clickx3500", [this] { Clickx3500(); });
}

}  // namespace cavetap
