/*
 * Turns button presses into panel changes, payments and stored settings, with DataController as
 * the shared state. Start brings a freshly loaded scene into line with what is stored there: tune,
 * volumes, captions and marks. Panel handlers flip a panel first and then let ClickChekcing derive
 * the block flag, except for the build panel and the manual, which write the flag themselves. The
 * welcome-back and found-gem offers show an amount and store an ad purpose, and a later call pays
 * it, while the random box pays as it is shown. A new language or number style is stored before
 * scene 0 is loaded again, so the next Start picks it up.
 */
#include "ui/interface.h"

#include <algorithm>

#include "ads/banner.h"
#include "engine/audio_mixer.h"
#include "engine/audio_source.h"
#include "engine/decimal.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "field/feedback.h"
#include "field/stages.h"
#include "engine/scene.h"
#include "lang/local_manage.h"
#include "lang/text_tables.h"
#include "skills/skill_manager.h"
#include "state/data_controller.h"
#include "state/gold.h"
#include "toolkit/animator.h"
#include "toolkit/canvas_group.h"
#include "toolkit/if_set.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/list_focus.h"
#include "toolkit/slider.h"

namespace cavetap {
namespace {

// What a reload under the open settings hands over to the scene it loads.
constexpr const char* kSettingsStayOpen = "settings stay open";

}  // namespace

// ---- Start ----

void Interface::Start() {
  // The guided tutorial never survives a restart.
  data_.TutoArrow = 6;
  // Any stored value other than 1 plays the second tune, the same reading MarkChoices uses.
  PlayIfSet(data_.BgmKind == 1 ? loopbgm1 : loopbgm2);
  // The stored volumes take effect in the mixer whether or not the sliders report their change.
  const float music = data_.SoundBGM, effects = data_.SoundFx;
  // The sliders are moved silently, so SetBGMvolume and SetFXvolume are not relied on here and the
  // mixer gets its values below.
  if (soundvalue1 != nullptr) soundvalue1->SetWithoutNotify(music);
  if (soundvalue2 != nullptr) soundvalue2->SetWithoutNotify(effects);
  if (audiomixer != nullptr) {
    audiomixer->SetFloat("musicvolume", music);
    audiomixer->SetFloat("fxvolume", effects);
  }
  // Also lights the number style button and shows the language and tune marks, so these need no
  // call of their own here.
  Lang();
  // A change of the number style reloads the scene under the open settings; they stay open.
  if (engine().TakeHandedOver(kSettingsStayOpen) && settingpn != nullptr && !settingpn->activeSelf()) {
    // Activated directly instead of through Settingpn, which would play the click and set the
    // banner and the flag too early; ReopenSettings does that part a frame later.
    settingpn->SetActive(true);
    StartSequence(ReopenSettings());
  }
}

// ---- Panels and the block flag ----

namespace {

// Null both for a missing panel and for one without an animator, so the helpers below need a
// single test.
Animator* AnimatorOf(GameObject* panel) { return panel != nullptr ? panel->Get<Animator>() : nullptr; }

// Flips a panel's "open"; false when there is no animated panel to flip.
bool FlipOpen(GameObject* panel) {
  Animator* animator = AnimatorOf(panel);
  if (animator == nullptr) return false;
  // A toggle, not a setter: two calls in a row leave the panel as it was.
  animator->SetBool("open", !animator->GetBool("open"));
  return true;
}

// For panels whose state lives in the animator's "open". A missing or unanimated panel counts as
// closed.
bool IsOpen(GameObject* panel) {
  const Animator* animator = AnimatorOf(panel);
  return animator != nullptr && animator->GetBool("open");
}

// For panels switched by activation. It asks for the whole hierarchy, so an active panel under a
// hidden parent counts as not shown.
bool IsShown(const GameObject* panel) { return panel != nullptr && panel->activeInHierarchy(); }

// These two colours also mark the number style buttons in Lang, so a change here shows in both
// places.
constexpr Color kSelectedTab{217, 101, 0, 200};
constexpr Color kOtherTab{50, 30, 30, 200};

}  // namespace

// The flag is worked out afresh from five panels, so closing one of two open panels keeps the
// field blocked. Call it after a panel has changed, never before, since it reads the current
// state. The manual is not among the five; FillManual sets the flag for it.
void Interface::ClickChekcing() {
  const bool covered = IsOpen(createpn) || IsOpen(shoppn) || IsOpen(dailypn) || IsShown(settingpn) || IsShown(exitpn);
  data_.screencont = covered;
  engine().log().Info(covered ? "true" : "False");
}

void Interface::Createpn() {
  PlayIfSet(bong);
  if (createpn == nullptr) return;
  if (Animator* animator = AnimatorOf(createpn)) {
    const bool wasOpen = animator->GetBool("open");
    animator->SetBool("open", !wasOpen);
    // Set from the new state of this panel alone, without looking at the others as ClickChekcing
    // does.
    data_.screencont = !wasOpen;
    if (!wasOpen) ShowCaveRows();
    // With the characters page remembered, opening must switch the page on again, because the last
    // closing switched it off. The other pages stay active while the panel is closed.
    if (createState == 2) {
      if (wasOpen) {
        StartSequence(CreateUnit());
      } else {
        ShowIfSet(unitpn, true);
      }
    }
  }
  // Step 1 of the tutorial waits for the build button: its arrow goes, the arrow at the page tab
  // appears, and step 2 waits for Cavepn.
  if (data_.TutoArrow == 1) {
    ShowIfSet(startbutton[1], false);
    ShowIfSet(startbutton[2], true);
    data_.TutoArrow = 2;
  }
}

// Runs as a sequence because hiding the page at once would empty the panel while it is still
// sliding shut. Createpn starts it on closing, when createState is 2.
Task Interface::CreateUnit() {
  // The characters page goes once the panel's closing animation has had its time.
  co_await WaitSeconds(0.4);
  ShowIfSet(unitpn, false);
}

void Interface::Shoppn() {
  PlayIfSet(bong);
  // The flip comes before the check, which reads "open" from the same animator.
  FlipOpen(shoppn);
  ClickChekcing();
}

void Interface::Dailypn() {
  PlayIfSet(bong);
  FlipOpen(dailypn);
  ClickChekcing();
}

// The tab's "close" is the state that counts, and the panel's "open" is set to the same value
// instead of being flipped, so the two cannot drift apart. Without an animated tab nothing slides.
// The block flag is left alone.
void Interface::Countpn() {
  PlayIfSet(bong);
  if (countpn != nullptr || countbutton != nullptr) {
    if (Animator* tab = AnimatorOf(countbutton)) {
      const bool shown = !tab->GetBool("close");
      tab->SetBool("close", shown);
      if (Animator* panel = AnimatorOf(countpn)) panel->SetBool("open", shown);
    }
  }
  // Written on each press, so the counts are fresh whenever the panel slides in.
  SetText(counterTx, StatisticsText());
}

std::string Interface::StatisticsText() const {
  if (localManage == nullptr) return {};
  const LocalManage& t = *localManage;
  // Gives three lines of the form "caption : number". Lang writes the same text, so both places
  // stay alike.
  return t.clicktxssFN + " : " + t.N0(data_.ClickCounter) + "\n" + t.rechargesFN + " : " + t.N0(data_.ResetCounter) +
         "\n" + t.random2sFN + " : " + t.N0(data_.RandomBox);
}

void Interface::ShowCaveRows() {
  const std::int32_t stage = data_.Stagemode;
  // Guards the index into kFirstCharacter below. With a stage out of range the lists keep the row
  // they had.
  if (stage < 0 || stage >= kStageCount) return;
  const auto focus = [](GameObject* page, const std::string& row) {
    if (page == nullptr) return;
    if (auto* list = page->Get<ListFocus>()) list->row = page->FindChild(row);
  };
  // Rows are found by name, so the numbering of the row objects must match these sums. Stage 0
  // gives "Building0"; each further stage starts kBuildingsPerStage rows later. Characters have no
  // fixed count per stage here, so their first numbers come from a table.
  focus(cavepn, "Building" + std::to_string(stage * kBuildingsPerStage));
  focus(unitpn, "Character" + std::to_string(kFirstCharacter[static_cast<std::size_t>(stage)]));
}

void Interface::ShowTab(GameObject* page, Image* tab, std::int32_t state) {
  // One pass shows the chosen page and hides the other two, so two pages are never left on
  // together. Pages that are not set are skipped.
  for (GameObject* each : {cavepn, unitpn, skillpn}) ShowIfSet(each, each == page);
  for (Image* each : {button1, button2, button3}) {
    if (each != nullptr) each->color = each == tab ? kSelectedTab : kOtherTab;
  }
  // Createpn tests this for 2 alone, which is why caves and skills can share the value 1.
  createState = state;
}

void Interface::Cavepn() {
  PlayIfSet(bong);
  if (cavepn != nullptr) ShowTab(cavepn, button1, 1);
  ShowCaveRows();
  // The tutorial moves on from step 2 only, so opening this page at another time leaves the arrows
  // untouched.
  if (data_.TutoArrow == 2) {
    ShowIfSet(startbutton[2], false);
    ShowIfSet(startbutton[3], true);
    data_.TutoArrow = 3;
  }
}

void Interface::Unitpa() {
  PlayIfSet(bong);
  if (unitpn != nullptr) ShowTab(unitpn, button2, 2);
  ShowCaveRows();
  // Same pattern as in Cavepn, from step 4 to step 5.
  if (data_.TutoArrow == 4) {
    ShowIfSet(startbutton[4], false);
    ShowIfSet(startbutton[5], true);
    data_.TutoArrow = 5;
  }
}

void Interface::Skillpn() {
  PlayIfSet(bong);
  if (skillpn == nullptr) return;
  // Stores 1 like the caves page, so closing the build panel does not hide this page. It has no
  // rows per cave, hence no ShowCaveRows.
  ShowTab(skillpn, button3, 1);
}

void Interface::ShowBanner(bool shown) {
  if (admobbanner == nullptr) return;
  if (shown) {
    admobbanner->Show();
  } else {
    admobbanner->Hide();
  }
}

// Called once to ask and again to dismiss. The banner follows the result of the toggle, and the
// flag is worked out last, from the new activation.
void Interface::AskToExit() {
  PlayIfSet(bong);
  if (exitpn != nullptr) exitpn->SetActive(!exitpn->activeSelf());
  ShowBanner(IsShown(exitpn));
  ClickChekcing();
}

void Interface::ExitFunxion() { engine().RequestQuit(); }

void Interface::Expanel() {
  // The frame is flipped only along with the panel. Each keeps its own "open", so they stay in
  // step as long as both start out alike.
  if (AnimatorOf(expanel) == nullptr) return;
  FlipOpen(expanel);
  FlipOpen(expanelParent);
}

void Interface::Menuepn() {
  PlayIfSet(bong);
  if (interfacehide == nullptr) return;
  // Only an alpha of exactly 1 counts as visible; at 0.5, say, the press brings the shell back to
  // full. Alpha and the two input switches change together, so a hidden shell does not go on
  // taking input.
  const bool hide = interfacehide->alpha == 1.0f;
  interfacehide->alpha = hide ? 0.0f : 1.0f;
  interfacehide->interactable = !hide;
  interfacehide->blocksRaycasts = !hide;
}

void Interface::FillManual() {
  const bool open = IsShown(manualPanel);
  // Set before the early return, so that closing the manual lifts the block even though no text is
  // written then.
  data_.screencont = open;
  if (!open || localManage == nullptr) return;
  const LocalManage& t = *localManage;
  SetText(totalgem, t.totalgemFn);
  SetText(settingCounter, t.settingCounterFn);
  SetText(unlockCave, t.unlockCaveFn);
  SetText(dragTx, t.dragTxFn);
  SetText(createSCS, t.createSCSFn);
  SetText(shopMenu, t.shopMenuFn);
  SetText(dailyMenu, t.dailyMFN);
  SetText(hideShow, t.hideShowFn);
  SetText(hotkeysTx, t.hotkeysFN);
}

void Interface::MenualButton() {
  // Step 0 of the tutorial: the first arrow shows until TutoCaveUnlock takes over. This happens on
  // closing the manual as well as on opening it.
  data_.TutoArrow = 0;
  ShowIfSet(startbutton[0], true);
  if (manualPanel != nullptr) manualPanel->SetActive(!manualPanel->activeSelf());
  // The settings give way to the manual without a toggle, so settings that are already hidden stay
  // hidden.
  if (IsShown(manualPanel)) ShowIfSet(settingpn, false);
  FillManual();
}

void Interface::MenualButton2() {
  if (manualPanel != nullptr) manualPanel->SetActive(!manualPanel->activeSelf());
  // This toggle closes the settings the button was pressed in. It must come before FillManual: its
  // ClickChekcing does not know the manual and would clear the flag that FillManual sets.
  Settingpn();
  FillManual();
}

void Interface::IntroButton() {
  // Each call places one more intro under the parent; nothing here removes an earlier one.
  if (InstatIntro != nullptr && InstatParent != nullptr) scene().Instantiate(*InstatIntro, *InstatParent);
}

void Interface::IntroButton2() {
  IntroButton();
  Settingpn();
}

void Interface::TutoCaveUnlock() {
  // At ground level 0 no cave has been unlocked, so the first arrow stays. Past that, step 1 is
  // the one Createpn waits for.
  if (data_.GroundLevel == 0) return;
  ShowIfSet(startbutton[0], false);
  ShowIfSet(startbutton[1], true);
  data_.TutoArrow = 1;
}

// ---- Settings ----

void Interface::Settingpn() {
  PlayIfSet(bong);
  if (Animator* animator = AnimatorOf(settingpn)) {
    const bool wasOpen = animator->GetBool("open");
    animator->SetBool("open", !wasOpen);
    ShowBanner(!wasOpen);
    ClickChekcing();
  }
  // IsShown and ClickChekcing judge the settings by activation, not by "open", so the banner and
  // flag that last are those set after this toggle.
  if (settingpn != nullptr) settingpn->SetActive(!settingpn->activeSelf());
  ShowBanner(IsShown(settingpn));
  ClickChekcing();
}

Task Interface::ReopenSettings() {
  // The banner and the field's block follow once every part of the new scene
  // has started, since the banner and the field start hidden and open.
  co_await NextFrame();
  // Settings closed again during that one frame need neither the banner nor the block.
  if (!IsShown(settingpn)) co_return;
  ShowBanner(true);
  ClickChekcing();
}

void Interface::Bgmkind1() {
  // Pressing the tune already playing must not start it from the beginning.
  if (data_.BgmKind == 1) return;
  data_.BgmKind = 1;
  // The other loop is stopped first, or both would sound together.
  if (loopbgm2 != nullptr) loopbgm2->Stop();
  PlayIfSet(loopbgm1);
  MarkChoices();
}

void Interface::Bgmkind2() {
  if (data_.BgmKind == 2) return;
  data_.BgmKind = 2;
  if (loopbgm1 != nullptr) loopbgm1->Stop();
  PlayIfSet(loopbgm2);
  MarkChoices();
}

void Interface::MarkChoices() {
  // A stored language outside the range matches no button and leaves all marks hidden.
  for (int i = 0; i < kLanguageCount; ++i) ShowIfSet(languageMarks[i], data_.LanguageChoice == i);
  // Any stored tune but the first plays the second.
  ShowIfSet(tuneMarks[0], data_.BgmKind == 1);
  ShowIfSet(tuneMarks[1], data_.BgmKind != 1);
}

// The slider's number goes unchanged to the mixer and to the store, and Start sends the stored one
// back to both, so all three must keep to one scale.
void Interface::SetBGMvolume(float volumes1) {
  if (audiomixer != nullptr) audiomixer->SetFloat("musicvolume", volumes1);
  data_.SoundBGM = volumes1;
}

void Interface::SetFXvolume(float volumes2) {
  if (audiomixer != nullptr) audiomixer->SetFloat("fxvolume", volumes2);
  data_.SoundFx = volumes2;
}

void Interface::ChooseLanguage(int language) {
  // Unlike the first start's choice, no intro follows.
  ShowBanner(false);
  // Stored before the load, since Lang in the new scene reads it to mark the choice. Nothing is
  // handed over, so the settings do not reopen by themselves as they do after a change of number
  // style.
  data_.LanguageChoice = language;
  engine().LoadScene(0);
}

void Interface::OpenConfirmation(GameObject* button, const std::string& question, const std::string& warning,
                                 Label* caption, const std::string& action) {
  // The panel is shared by all the questions, so the buttons of the other questions must go, or a
  // press could confirm something that was not asked.
  for (GameObject* each : {resetBT, saveBT, loadBT, fileLoadBT}) ShowIfSet(each, each == button);
  SetText(qustionText, question);
  SetText(warningText, warning);
  SetText(cancelSettingtx, localManage ? localManage->cancelsFN : std::string());
  SetText(caption, action);
  PlayIfSet(bong);
  // Flipped, not set to open, so the panel must be closed when this is called.
  FlipOpen(warningpn);
}

void Interface::Gamereset() {
  // Without texts the question still opens, with empty labels, and the button keeps working.
  if (localManage == nullptr) return OpenConfirmation(resetBT, {}, {}, resettx, {});
  OpenConfirmation(resetBT, localManage->dataqstFN, localManage->datawnFN, resettx, localManage->resetgameFN);
}

void Interface::Savebutton() {
  if (localManage == nullptr) return OpenConfirmation(saveBT, {}, {}, savetx, {});
  OpenConfirmation(saveBT, localManage->saveqstFN, localManage->savewnFN, savetx, localManage->savessFN);
}

void Interface::Loadbutton() {
  if (localManage == nullptr) return OpenConfirmation(loadBT, {}, {}, loadtx, {});
  OpenConfirmation(loadBT, localManage->loadqstFN, localManage->loadwnFN, loadtx, localManage->loadssFN);
}

void Interface::CancelButton() {
  // Closes by the same flip that opened the panel. The texts and the button stay until the next
  // OpenConfirmation replaces them.
  PlayIfSet(bong);
  FlipOpen(warningpn);
}

// Carries out what Gamereset only asks about, so it belongs behind the confirmation.
void Interface::RealReset() {
  ShowBanner(false);
  data_.DeleteKey();
}

void Interface::Lang() {
  if (localManage == nullptr) return;
  const LocalManage& t = *localManage;
  SetText(seSaveTx, t.savessFN);
  SetText(seLoadTx, t.loadssFN);
  SetText(seResetTx, t.resetgameFN);
  SetText(seMenualTx, t.menualsFN);
  SetText(seIntroTx, t.introReplayFN);
  SetText(seFxTx, t.fxsdFN);
  SetText(seBgmTx, t.bgmsdFN);
  SetText(dailyTx, t.dailyMFN);
  // The first two missions show x 200 and the other three x 250. These amounts are fixed text, not
  // read from the rules, so changed rewards need a change here too.
  for (int i = 0; i < 5; ++i) SetText(dailyBt[i], t.clicktxssFN + (i < 2 ? "\nx 200" : "\nx 250"));
  SetText(spSpopTx, t.shopFN);
  for (Label* label : spBuyTx) SetText(label, t.buysFN);
  for (Label* label : spExTx) SetText(label, t.exchangesFN);
  SetText(spClickTx[0], t.clicktxssFN + "\nx 300");
  SetText(spClickTx[1], t.clicktxssFN + "\nx 200");
  SetText(spClickTx[2], t.clicktxssFN + "\nx " + t.N0(3500));
  SetText(spWatchTx, t.watchsFN);
  SetText(exCancelTx, t.cancelsFN);
  SetText(exExitTx, t.quitsFN);
  SetText(exExitqutTx, t.quitqsFN);
  SetText(countTx, t.nowstsFN);
  SetText(createbtTx, t.createsFN);
  SetText(shopbtTx, t.shopFN);
  SetText(counterTx, StatisticsText());
  SetText(createSkill, t.skillFN);
  SetText(createCave, t.caveFN);
  SetText(createCharac, t.characterFN);
  if (cloudloadsaveTx != nullptr) SetText(cloudloadsaveTx->Get<Label>(), t.cloudsaveloadFn);
  SetText(notyetTx, t.notYetLocalFn);
  SetText(savedcTx, t.savedLocalFn);
  SetText(seNumbersTx, t.numbersFN);
  SetText(numbersFullTx, t.numbersFullFN);
  SetText(numbersShortTx, t.numbersShortFN);
  // Style 1 is the short form; any other stored value lights the full one, so exactly one button
  // is lit.
  if (numbersFullBt != nullptr) numbersFullBt->color = data_.NumberStyle == 1 ? kOtherTab : kSelectedTab;
  if (numbersShortBt != nullptr) numbersShortBt->color = data_.NumberStyle == 1 ? kSelectedTab : kOtherTab;
  MarkChoices();
  // The order must match tutoTxs, as the two are paired by index. Pointers spare a copy of the six
  // strings.
  const std::array<const std::string*, 6> tutorial = {&t.tutoTx1Fn, &t.tutoTx2Fn, &t.tutoTx3Fn,
                                                      &t.tutoTx4Fn, &t.tutoTx5Fn, &t.tutoTx6Fn};
  for (int i = 0; i < 6; ++i) SetText(tutoTxs[i], *tutorial[i]);
}

// ---- The reward panel ----

std::int64_t Interface::AwayIncome() const { return SaturatingMul(data_.GetGoldPerSec2, data_.SaveTimeAfter); }

// Every reward that counts as a video comes through here: the double welcome-back, the found gem
// and also the random box. The counter stops at its maximum instead of wrapping.
void Interface::CountVideo() {
  data_.AdsCounter = SaturatingAdd32(data_.AdsCounter, 1);
  data_.CountTowards(DailyMission::Videos);
}

// One panel serves three occasions, and each caller passes true for one of them. Every button is
// set on each call, so none is left over from the occasion before.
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

void Interface::SetAdPurpose(AdPurpose purpose) {
  data_.SetAdPurpose(purpose);
  if (skills != nullptr) skills->ShowOfferCooldowns();
}

void Interface::OfferWelcomeBack() {
  PlayIfSet(bong);
  ShowPanel(true, false, false);
  ShowIcon(false);
  if (localManage != nullptr) {
    SetText(startAd, localManage->watchsFN);
    SetText(startpanelTitle, localManage->startqFN);
  }
  // The plain offer is a quarter of the income missed. At 100 gold per second and 3600 seconds
  // away that is 360000 / 4 = 90000. Nothing is paid yet: Getgem or AdStartGem works the sum out
  // again, so the income and the time away must not change in between.
  SetText(startpanelInfo, std::string("+").append(FormatGold(AwayIncome() / 4, localManage)));
  SetText(startpanelAway, AwaySummary());
  SetAdPurpose(AdPurpose::WelcomeBack);
}

std::string Interface::AwaySummary() const {
  if (localManage == nullptr) return {};
  // A negative time away reads as zero, so no minus sign reaches the text.
  const std::int64_t seconds = std::max<std::int32_t>(data_.SaveTimeAfter, 0);
  // Leftover seconds are dropped. For 12300 seconds, 12300 / 3600 gives 3 hours and 12300 / 60 %
  // 60 = 205 % 60 gives 25 minutes. Below an hour the text with minutes alone is used.
  const std::string time = FillIn(seconds < 3600 ? localManage->awayMinutesFN : localManage->awayTimeFN,
                                  {{"{h}", std::to_string(seconds / 3600)}, {"{m}", std::to_string(seconds / 60 % 60)}});
  return FillIn(localManage->awayWorthFN, {{"{time}", time},
                                           {"{gold}", localManage->Gold(AwayIncome() / 4)},
                                           {"{double}", localManage->Gold(AwayIncome() / 2)}});
}

void Interface::ChooseNumberStyle(std::int32_t style) {
  PlayIfSet(bong);
  // The style already in force needs no reload.
  if (data_.NumberStyle == style) return;
  data_.NumberStyle = style;
  // Every label that shows gold is written anew, as after a change of language,
  // but the settings the player chose it in stay open.
  if (IsShown(settingpn)) engine().HandOver(kSettingsStayOpen);
  // Comes last, after the style is stored and the note handed over, because Start of the new scene
  // reads both.
  engine().LoadScene(0);
}

void Interface::Getgem() {
  // Pays the quarter that OfferWelcomeBack showed; the sum stops at the largest value instead of
  // overflowing.
  data_.Gold = SaturatingAdd(data_.Gold, AwayIncome() / 4);
  ShowIfSet(getGempanel, false);
  if (feedback != nullptr) feedback->CoinsFromPointer();
}

void Interface::AdStartGem() {
  // Half the missed income, twice the plain quarter: 180000 where the plain reward is 90000. It
  // pays without asking whether a video ran, so call it once the video has been watched.
  data_.Gold = SaturatingAdd(data_.Gold, AwayIncome() / 2);
  ShowIfSet(getGempanel, false);
  ShowVideoPaid(AwayIncome() / 2);
  CountVideo();
  if (skills != nullptr) skills->StartVideoOffersCooldown();
}

void Interface::ShowBoxReward() {
  ShowPanel(false, false, true);
  Random& random = engine().random();
  const RewardRules& rewards = data_.rules().rewards;
  // The draw is meant to run from 1 to boxGemsOneIn, and 2 is the number that gives gems. With
  // boxGemsOneIn at 10, that is one box in ten; the rule must be at least 2 for gems to come up at
  // all.
  greenOrRedRate = random.Range(1, rewards.boxGemsOneIn + 1);
  if (greenOrRedRate == 2) {
    redGemRandomRate = Draw(random, rewards.boxGems);
    data_.Gem = SaturatingAdd32(data_.Gem, redGemRandomRate);
    SetText(startpanelInfo, std::string("+").append(FormatN0(redGemRandomRate, localManage)));
    ShowIcon(true);
    if (feedback != nullptr) feedback->CoinsFromPointer(Feedback::Counter::Gems);
  } else {
    greenGemRandomRate = Draw(random, rewards.boxGoldTaps);
    // The drawn number counts taps, so the box grows with the player's income: 300 taps at 50 gold
    // each pay 15000.
    const std::int64_t gold = SaturatingMul(data_.GoldPerClick, greenGemRandomRate);
    data_.Gold = SaturatingAdd(data_.Gold, gold);
    SetText(startpanelInfo, std::string("+").append(FormatGold(gold, localManage)));
    ShowIcon(false);
    if (feedback != nullptr) feedback->CoinsFromPointer();
  }
  // The welcome-back offer shares these labels, so its title and its line about the time away must
  // be cleared here.
  SetText(startpanelTitle, "");
  SetText(startpanelAway, "");
  CountVideo();
  data_.RandomBox = SaturatingAdd32(data_.RandomBox, 1);
  data_.CountTowards(DailyMission::Boxes);
  // Replaces the purpose an earlier welcome-back or found-gem offer may have left behind.
  SetAdPurpose(AdPurpose::ShopBonus);
}

void Interface::ShowVideoPaid(std::int64_t gold) {
  // Shows a sum that the caller has already added to the gold; it pays nothing itself.
  if (feedback == nullptr || getGempanel == nullptr) return;
  // From the middle of the reward panel the video closed over.
  const Point2 at = Feedback::CentreOf(*getGempanel);
  feedback->Announce(at, std::string("+").append(FormatGold(gold, localManage)));
  feedback->CoinsFrom(at);
}

// The box was paid when it was shown, so closing the panel is all that remains.
void Interface::Okbutton() { ShowIfSet(getGempanel, false); }

void Interface::FindGetgem() {
  PlayIfSet(bong);
  ShowIfSet(getGempanel, true);
  // The gem leaves the field as soon as the offer opens, so it cannot be tapped twice, and it
  // stays gone if the offer is declined.
  ShowIfSet(findGem, false);
  ShowPanel(false, true, false);
  SetText(startpanelAway, "");
  ShowIcon(false);
  if (localManage != nullptr) SetText(findAd, localManage->watchsFN);
  // Kept in a field because AdFindGema pays by this same draw after the video. A draw of 30 at 50
  // gold a tap offers 1500.
  ranNumb0 = Draw(engine().random(), data_.rules().rewards.foundGemTaps);
  if (localManage != nullptr) SetText(startpanelTitle, localManage->findgemaFN);
  const std::int64_t gold = SaturatingMul(data_.GoldPerClick, ranNumb0);
  SetText(startpanelInfo, std::string("+").append(FormatGold(gold, localManage)));
  SetAdPurpose(AdPurpose::FoundGem);
}

void Interface::AdFindGema() {
  // Relies on the draw FindGetgem made; before any draw ranNumb0 is 0 and the payment comes to
  // nothing. Gold per tap is read again here, so a rise since the offer raises the payment.
  data_.Gold = SaturatingAdd(data_.Gold, SaturatingMul(data_.GoldPerClick, ranNumb0));
  ShowIfSet(getGempanel, false);
  ShowVideoPaid(SaturatingMul(data_.GoldPerClick, ranNumb0));
  CountVideo();
  if (skills != nullptr) skills->StartVideoOffersCooldown();
}

void Interface::ExchangeGems(std::int32_t gems, std::int64_t taps) {
  // Checked before anything changes, so a refusal costs nothing but a sound. Having exactly the
  // price is enough and leaves 0 gems.
  if (data_.Gem < gems) {
    PlayIfSet(nopesd);
    return;
  }
  data_.Gem = SaturatingSub32(data_.Gem, gems);
  data_.Gold = SaturatingAdd(data_.Gold, SaturatingMul(data_.GoldPerClick, taps));
  PlayIfSet(newcoinsd);
  if (feedback != nullptr) feedback->CoinsFromPointer();
}

// Price and taps both come from the rules, so the numbers in these two names do not decide what is
// paid.
void Interface::Clickx200() { ExchangeGems(data_.rules().rewards.exchanges[0].gems, data_.rules().rewards.exchanges[0].taps); }
void Interface::Clickx3500() { ExchangeGems(data_.rules().rewards.exchanges[1].gems, data_.rules().rewards.exchanges[1].taps); }

// ---- The console's view ----

void Interface::Expose(Inspector& inspector) {
  auto target = inspector.Expose("Interface", *this);
  target.Link("admobbanner", admobbanner)
      .Link("feedback", feedback)
      .Link("audiomixer", audiomixer)
      .Link("skillManger", skills)
      .Link("localManage", localManage);
  // The table copies the pointers as they are now, so the scene's parts must be assigned before
  // Expose runs.
  const std::pair<const char*, GameObject*> objects[] = {
      {"createpn", createpn},       {"cavepn", cavepn},         {"unitpn", unitpn},
      {"skillpn", skillpn},         {"shoppn", shoppn},         {"dailypn", dailypn},
      {"countpn", countpn},         {"countbutton", countbutton}, {"exitpn", exitpn},
      {"settingpn", settingpn},     {"manualPanel", manualPanel}, {"expanel", expanel},
      {"expanelParent", expanelParent}, {"InstatParent", InstatParent}, {"warningpn", warningpn},
      {"resetBT", resetBT},         {"saveBT", saveBT},         {"loadBT", loadBT},
      {"cloudloadsaveTx", cloudloadsaveTx}, {"getGempanel", getGempanel}, {"startBt1", startBt1},
      {"startBt2", startBt2},       {"findBt", findBt},         {"okBt", okBt},
      {"startcloseBt", startcloseBt}, {"greengem", greengem},   {"redgem", redgem},
      {"findGem", findGem},       {"fileLoadBT", fileLoadBT},
  };
  for (const auto& [name, object] : objects) target.Widget(name, object);
  // These fields point to components, so the object behind each is passed, with a test first
  // because any of them may be unset.
  target.Widget("interfacehide", interfacehide ? &interfacehide->object() : nullptr)
      .Widget("soundvalue1", soundvalue1 ? &soundvalue1->object() : nullptr)
      .Widget("soundvalue2", soundvalue2 ? &soundvalue2->object() : nullptr);
  // The names must match the fields: the arrows and the language marks count from 0, the other
  // numbered groups from 1.
  for (int i = 0; i < 6; ++i) target.Widget("startbutton" + std::to_string(i), startbutton[i]);
  const std::pair<const char*, Image*> tabs[] = {{"button1", button1}, {"button2", button2}, {"button3", button3}};
  for (const auto& [name, tab] : tabs) target.Widget(name, tab);
  target.Widget("numbersFullBt", numbersFullBt).Widget("numbersShortBt", numbersShortBt);
  const std::pair<const char*, Label*> labels[] = {
      {"counterTx", counterTx},     {"totalgem", totalgem},       {"settingCounter", settingCounter},
      {"unlockCave", unlockCave},   {"dragTx", dragTx},           {"createSCS", createSCS},
      {"shopMenu", shopMenu},       {"dailyMenu", dailyMenu},     {"hideShow", hideShow}, {"hotkeysTx", hotkeysTx},
      {"qustionText", qustionText}, {"warningText", warningText}, {"cancelSettingtx", cancelSettingtx},
      {"resettx", resettx},         {"savetx", savetx},           {"loadtx", loadtx},
      {"seSaveTx", seSaveTx},       {"seLoadTx", seLoadTx},       {"seResetTx", seResetTx},
      {"seMenualTx", seMenualTx},   {"seFxTx", seFxTx},           {"seBgmTx", seBgmTx},
      {"dailyTx", dailyTx},         {"spSpopTx", spSpopTx},       {"spWatchTx", spWatchTx},
      {"exCancelTx", exCancelTx},   {"exExitTx", exExitTx},       {"exExitqutTx", exExitqutTx},
      {"countTx", countTx},         {"createbtTx", createbtTx},   {"shopbtTx", shopbtTx},
      {"createSkill", createSkill}, {"createCave", createCave},   {"createCharac", createCharac},
      {"notyetTx", notyetTx},       {"savedcTx", savedcTx},       {"startpanelTitle", startpanelTitle},
      {"startpanelInfo", startpanelInfo}, {"startAd", startAd},   {"findAd", findAd},
      {"startpanelAway", startpanelAway}, {"seNumbersTx", seNumbersTx}, {"numbersFullTx", numbersFullTx},
      {"numbersShortTx", numbersShortTx}, {"seIntroTx", seIntroTx},
  };
  for (const auto& [name, label] : labels) target.Widget(name, label);
  for (int i = 0; i < 5; ++i) target.Widget("dailyBt" + std::to_string(i + 1), dailyBt[i]);
  for (int i = 0; i < 4; ++i) target.Widget("spBuyTx" + std::to_string(i + 1), spBuyTx[i]);
  for (int i = 0; i < 2; ++i) target.Widget("spExTx" + std::to_string(i + 1), spExTx[i]);
  for (int i = 0; i < 3; ++i) target.Widget("spClickTx" + std::to_string(i + 1), spClickTx[i]);
  for (int i = 0; i < 6; ++i) target.Widget("tutoTxs" + std::to_string(i + 1), tutoTxs[i]);
  for (int i = 0; i < kLanguageCount; ++i) target.Widget("languageMarks" + std::to_string(i), languageMarks[i]);
  for (int i = 0; i < 2; ++i) target.Widget("tuneMarks" + std::to_string(i + 1), tuneMarks[i]);
  target.Widget("bong", bong)
      .Widget("nopesd", nopesd)
      .Widget("newcoinsd", newcoinsd)
      .Widget("loopbgm1", loopbgm1)
      .Widget("loopbgm2", loopbgm2)
      .Widget("InstatIntro", InstatIntro)
      .Field("createState", createState)
      .Field("ranNumb0", ranNumb0)
      .Field("greenOrRedRate", greenOrRedRate)
      .Field("redGemRandomRate", redGemRandomRate)
      .Field("greenGemRandomRate", greenGemRandomRate);

  // The first part of each pair is the name the console calls, and it need not be the method's:
  // "Exitpn" runs AskToExit and "Skillgem" runs ShowBoxReward. Only methods without parameters fit
  // this table.
  const std::pair<const char*, void (Interface::*)()> operations[] = {
      {"Createpn", &Interface::Createpn},       {"Shoppn", &Interface::Shoppn},
      {"Dailypn", &Interface::Dailypn},         {"Countpn", &Interface::Countpn},
      {"Cavepn", &Interface::Cavepn},           {"Unitpa", &Interface::Unitpa},
      {"Skillpn", &Interface::Skillpn},         {"Exitpn", &Interface::AskToExit},
      {"ExitFunxion", &Interface::ExitFunxion}, {"Expanel", &Interface::Expanel},
      {"Menuepn", &Interface::Menuepn},         {"MenualButton", &Interface::MenualButton},
      {"MenualButton2", &Interface::MenualButton2}, {"IntroButton", &Interface::IntroButton},
      {"IntroButton2", &Interface::IntroButton2}, {"TutoCaveUnlock", &Interface::TutoCaveUnlock},
      {"ClickChekcing", &Interface::ClickChekcing}, {"Settingpn", &Interface::Settingpn},
      {"Bgmkind1", &Interface::Bgmkind1},       {"Bgmkind2", &Interface::Bgmkind2},
      {"Gamereset", &Interface::Gamereset},     {"Savebutton", &Interface::Savebutton},
      {"Loadbutton", &Interface::Loadbutton},   {"CancelButton", &Interface::CancelButton},
      {"RealReset", &Interface::RealReset},     {"Lang", &Interface::Lang},
      {"StartGetgem", &Interface::OfferWelcomeBack}, {"Getgem", &Interface::Getgem},
      {"AdStartGem", &Interface::AdStartGem},   {"Skillgem", &Interface::ShowBoxReward},
      {"Okbutton", &Interface::Okbutton},       {"FindGetgem", &Interface::FindGetgem},
      {"AdFindGema", &Interface::AdFindGema},   {"Clickx200", &Interface::Clickx200},
      {"Clickx3500", &Interface::Clickx3500},   {"NumberFull", &Interface::NumberFull},
      {"NumberShort", &Interface::NumberShort},
  };
  for (const auto& [name, operation] : operations) {
    // The method pointer is copied into the lambda, since the table is gone once Expose returns.
    // The captured this must outlive the registered calls.
    target.Call(name, [this, call = operation] { (this->*call)(); });
  }
  // The number is captured by value, so each operation keeps its own language instead of sharing
  // the loop's counter.
  for (int language = 0; language < kLanguageCount; ++language) {
    target.Call(kLanguageOperations[language], [this, language] { ChooseLanguage(language); });
  }
  // The two volume sliders hand their value to their operations.
  for (const auto& [name, operation] : {std::pair{"SetBGMvolume", &Interface::SetBGMvolume},
                                        std::pair{"SetFXvolume", &Interface::SetFXvolume}}) {
    target.Call(name, Inspector::Operation([this, set = operation](std::optional<std::string_view> argument)
                                               -> std::optional<std::string> {
      // A missing argument and one that is not a number end alike: the message goes back and the
      // volume stays as it was. An empty result means the value was applied.
      const auto value = argument ? ParseFloat(*argument) : std::nullopt;
      if (!value) return "takes the slider's value, a decimal number";
      (this->*set)(*value);
      return std::nullopt;
    }));
  }
}

}  // namespace cavetap
