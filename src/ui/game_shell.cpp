/*
 * Runs the panels, tabs, settings, captions and reward panel around the field, all working on the
 * state kept in data_. Operations flip or show a panel, then work out data_.screencont again if it
 * covers the field. The tutorial's arrows move on through data_.TutoArrow as certain buttons are
 * used. The welcome-back and found-gem rewards are offered by one method and paid by another,
 * while a box pays at once. A new language or number style is stored first and then takes effect
 * through a reload, after which Start sets up the sound and captions again.
 */
#include "ui/game_shell.h"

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
#include "lang/game_texts.h"
#include "lang/text_tables.h"
#include "skills/video_offers.h"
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

void GameShell::Start() {
  // The guided tutorial never survives a restart.
  data_.TutoArrow = 6;
  PlayIfSet(data_.BgmKind == 1 ? loopbgm1 : loopbgm2);
  // The stored volumes take effect in the mixer whether or not the sliders report their change.
  const float music = data_.SoundBGM, effects = data_.SoundFx;
  // The slider clamps its own copy to its limits; the mixer below gets the stored volume as it is.
  if (soundvalue1 != nullptr) soundvalue1->SetWithoutNotify(music);
  if (soundvalue2 != nullptr) soundvalue2->SetWithoutNotify(effects);
  if (audiomixer != nullptr) {
    audiomixer->SetFloat("musicvolume", music);
    audiomixer->SetFloat("fxvolume", effects);
  }
  WriteCaptions();
  // A change of the number style reloads the scene under the open settings; they stay open.
  if (engine().TakeHandedOver(kSettingsStayOpen) && settingpn != nullptr && !settingpn->activeSelf()) {
    // Shown directly, since ToggleSettings would also play the click and flip the animator.
    settingpn->SetActive(true);
    StartSequence(ReopenSettings());
  }
}

// ---- Panels and the block flag ----

namespace {

// Turns a missing panel and a panel without an animator into the same null, so callers need one
// test for both.
Animator* AnimatorOf(GameObject* panel) { return panel != nullptr ? panel->Get<Animator>() : nullptr; }

// Flips a panel's "open"; false when there is no animated panel to flip.
bool FlipOpen(GameObject* panel) {
  Animator* animator = AnimatorOf(panel);
  if (animator == nullptr) return false;
  animator->SetBool("open", !animator->GetBool("open"));
  return true;
}

// Reads the switch, not the progress of the animation: a panel counts as closed from the moment it
// is flipped, even while it is still moving.
bool IsOpen(GameObject* panel) {
  const Animator* animator = AnimatorOf(panel);
  return animator != nullptr && animator->GetBool("open");
}

bool IsShown(const GameObject* panel) { return panel != nullptr && panel->activeInHierarchy(); }

constexpr Color kSelectedTab{217, 101, 0, 200};
constexpr Color kOtherTab{50, 30, 30, 200};

}  // namespace

// Animated panels count by their "open" switch, the settings and exit panels by being shown. The
// manual is not among them; FillManual sets the block for it.
void GameShell::UpdateFieldBlock() {
  const bool covered = IsOpen(createpn) || IsOpen(shoppn) || IsOpen(dailypn) || IsShown(settingpn) || IsShown(exitpn);
  data_.screencont = covered;
  engine().log().Info(covered ? "true" : "False");
}

// Opens or closes the build panel and, at step 1 of the tutorial, moves the arrow on. Without an
// animator the panel stays as it is, but the tutorial still advances.
void GameShell::ToggleBuildPanel() {
  PlayIfSet(bong);
  if (createpn == nullptr) return;
  if (Animator* animator = AnimatorOf(createpn)) {
    const bool wasOpen = animator->GetBool("open");
    animator->SetBool("open", !wasOpen);
    data_.screencont = !wasOpen;
    // Only on opening, so the lists are pointed at the stage the player is in now.
    if (!wasOpen) ShowCaveRows();
    // State 2 is what ShowCharactersTab leaves behind. That page is hidden after a closing and has
    // to be shown again here on the next opening.
    if (createState == 2) {
      if (wasOpen) {
        StartSequence(HideCharactersPageOnceClosed());
      } else {
        ShowIfSet(unitpn, true);
      }
    }
  }
  // The steps in order: ToggleManual sets 0, TutorialAfterCaveUnlock 1, this method 2,
  // ShowCavesTab 3, and ShowCharactersTab goes from 4 to 5. Each swap hides the arrow of the old
  // step and shows that of the new one.
  if (data_.TutoArrow == 1) {
    ShowIfSet(startbutton[1], false);
    ShowIfSet(startbutton[2], true);
    data_.TutoArrow = 2;
  }
}

Task GameShell::HideCharactersPageOnceClosed() {
  // The characters page goes once the panel's closing animation has had its time.
  co_await WaitSeconds(0.4);
  ShowIfSet(unitpn, false);
}

void GameShell::ToggleShop() {
  PlayIfSet(bong);
  FlipOpen(shoppn);
  // Has to follow the flip, because it reads the switch the flip has just changed.
  UpdateFieldBlock();
}

void GameShell::ToggleDailyMissions() {
  PlayIfSet(bong);
  FlipOpen(dailypn);
  UpdateFieldBlock();
}

void GameShell::ToggleStatistics() {
  PlayIfSet(bong);
  if (countpn != nullptr || countbutton != nullptr) {
    // The tab's "close" switch leads and the panel's "open" is set to the same value, so the two
    // cannot drift apart. Without an animated tab neither moves.
    if (Animator* tab = AnimatorOf(countbutton)) {
      const bool shown = !tab->GetBool("close");
      tab->SetBool("close", shown);
      if (Animator* panel = AnimatorOf(countpn)) panel->SetBool("open", shown);
    }
  }
  // Written on closing as well as opening. The counts are not followed live here; they are those
  // of the moment of the press.
  SetText(counterTx, StatisticsText());
}

// Gives three lines, each a word, " : " and its count, or an empty string without texts.
std::string GameShell::StatisticsText() const {
  if (texts == nullptr) return {};
  const GameTexts& t = *texts;
  return t.Get(TextId::Taps) + " : " + t.N0(data_.ClickCounter) + "\n" + t.Get(TextId::Recharges) + " : " + t.N0(data_.ResetCounter) +
         "\n" + t.Get(TextId::RandomBoxes) + " : " + t.N0(data_.RandomBox);
}

void GameShell::ShowCaveRows() {
  const std::int32_t stage = data_.Stagemode;
  // The stage indexes kFirstCharacter below, so one outside 0 to kStageCount - 1 leaves both lists
  // as they are.
  if (stage < 0 || stage >= kStageCount) return;
  const auto focus = [](GameObject* page, const std::string& row) {
    if (page == nullptr) return;
    // Only hands the row to the page's ListFocus; a page that has none is passed over.
    if (auto* list = page->Get<ListFocus>()) list->row = page->FindChild(row);
  };
  // Building rows are numbered on across the stages, so stage 0 starts at Building0 and stage 1 at
  // kBuildingsPerStage. Characters follow no such product, and their first row comes from a table.
  focus(cavepn, "Building" + std::to_string(stage * kBuildingsPerStage));
  focus(unitpn, "Character" + std::to_string(kFirstCharacter[static_cast<std::size_t>(stage)]));
}

// Shows one page and hides the other two, lights its tab and remembers the state for
// ToggleBuildPanel. Callers check the page first, because a null one would hide all three.
void GameShell::ShowTab(GameObject* page, Image* tab, std::int32_t state) {
  for (GameObject* each : {cavepn, unitpn, skillpn}) ShowIfSet(each, each == page);
  for (Image* each : {button1, button2, button3}) {
    if (each != nullptr) each->color = each == tab ? kSelectedTab : kOtherTab;
  }
  createState = state;
}

void GameShell::ShowCavesTab() {
  PlayIfSet(bong);
  if (cavepn != nullptr) ShowTab(cavepn, button1, 1);
  ShowCaveRows();
  // At any other step the tab opens just the same and the arrows stay where they are.
  if (data_.TutoArrow == 2) {
    ShowIfSet(startbutton[2], false);
    ShowIfSet(startbutton[3], true);
    data_.TutoArrow = 3;
  }
}

void GameShell::ShowCharactersTab() {
  PlayIfSet(bong);
  if (unitpn != nullptr) ShowTab(unitpn, button2, 2);
  ShowCaveRows();
  if (data_.TutoArrow == 4) {
    ShowIfSet(startbutton[4], false);
    ShowIfSet(startbutton[5], true);
    data_.TutoArrow = 5;
  }
}

void GameShell::ShowSkillsTab() {
  PlayIfSet(bong);
  if (skillpn == nullptr) return;
  // Passes 1 like the caves tab: ToggleBuildPanel only tells 2 from the rest.
  ShowTab(skillpn, button3, 1);
}

void GameShell::ShowBanner(bool shown) {
  if (admobbanner == nullptr) return;
  if (shown) {
    admobbanner->Show();
  } else {
    admobbanner->Hide();
  }
}

void GameShell::AskToExit() {
  PlayIfSet(bong);
  // Flips the panel's own active state, so a second press takes the question away again.
  if (exitpn != nullptr) exitpn->SetActive(!exitpn->activeSelf());
  // Read after the flip, so the banner shows while the question is up and goes when it is
  // dismissed.
  ShowBanner(IsShown(exitpn));
  UpdateFieldBlock();
}

void GameShell::QuitGame() { engine().RequestQuit(); }

void GameShell::ToggleDetailPanel() {
  // The parent is flipped only along with the panel; without this check it could flip alone and
  // fall out of step.
  if (AnimatorOf(expanel) == nullptr) return;
  FlipOpen(expanel);
  FlipOpen(expanelParent);
}

void GameShell::ToggleHideAll() {
  PlayIfSet(bong);
  if (interfacehide == nullptr) return;
  // The exact comparison works because this method writes only 0 and 1. Any other alpha, say 0.5,
  // counts as hidden and goes to 1.
  const bool hide = interfacehide->alpha == 1.0f;
  interfacehide->alpha = hide ? 0.0f : 1.0f;
  // An unseen group must also stop taking input, or taps meant for the field would land on its
  // invisible buttons.
  interfacehide->interactable = !hide;
  interfacehide->blocksRaycasts = !hide;
}

// Sets the field's block from the manual alone and writes its labels only while it is shown. It
// must run after UpdateFieldBlock, which does not count the manual and would overwrite the block.
void GameShell::FillManual() {
  const bool open = IsShown(manualPanel);
  data_.screencont = open;
  if (!open || texts == nullptr) return;
  const GameTexts& t = *texts;
  SetText(totalgem, t.Get(TextId::ManualStatus));
  SetText(settingCounter, t.Get(TextId::ManualSettings));
  SetText(unlockCave, t.Get(TextId::ManualUnlockCave));
  SetText(dragTx, t.Get(TextId::ManualSwipe));
  SetText(createSCS, t.Get(TextId::ManualBuild));
  SetText(shopMenu, t.Get(TextId::ManualShop));
  SetText(dailyMenu, t.Get(TextId::DailyMissions));
  SetText(hideShow, t.Get(TextId::ManualHideShow));
  SetText(hotkeysTx, t.Get(TextId::Hotkeys));
}

void GameShell::ToggleManual() {
  // Both opening and closing the manual put the tutorial back to step 0, where it waits for
  // TutorialAfterCaveUnlock.
  data_.TutoArrow = 0;
  ShowIfSet(startbutton[0], true);
  if (manualPanel != nullptr) manualPanel->SetActive(!manualPanel->activeSelf());
  // The settings give way only when the manual has just opened; closing it does not bring them
  // back.
  if (IsShown(manualPanel)) ShowIfSet(settingpn, false);
  FillManual();
}

// Swaps the two panels. ToggleSettings ends by setting the block without regard to the manual, so
// FillManual has to come last: with the manual now open, it turns the block on again.
void GameShell::ToggleManualFromSettings() {
  if (manualPanel != nullptr) manualPanel->SetActive(!manualPanel->activeSelf());
  ToggleSettings();
  FillManual();
}

void GameShell::PlayIntro() {
  if (InstatIntro != nullptr && InstatParent != nullptr) scene().Instantiate(*InstatIntro, *InstatParent);
}

void GameShell::PlayIntroFromSettings() {
  PlayIntro();
  ToggleSettings();
}

// Moves to step 1 from whatever step is current, but not while GroundLevel is still 0.
void GameShell::TutorialAfterCaveUnlock() {
  if (data_.GroundLevel == 0) return;
  ShowIfSet(startbutton[0], false);
  ShowIfSet(startbutton[1], true);
  data_.TutoArrow = 1;
}

// ---- Settings ----

void GameShell::ToggleSettings() {
  PlayIfSet(bong);
  // The animator's switch and the active state are flipped separately; a panel without an animator
  // still opens and closes by the second.
  if (Animator* animator = AnimatorOf(settingpn)) {
    const bool wasOpen = animator->GetBool("open");
    animator->SetBool("open", !wasOpen);
    ShowBanner(!wasOpen);
    UpdateFieldBlock();
  }
  // The active state has the last word: the banner and the block are worked out again from it,
  // over what the animator's branch has set.
  if (settingpn != nullptr) settingpn->SetActive(!settingpn->activeSelf());
  ShowBanner(IsShown(settingpn));
  UpdateFieldBlock();
}

Task GameShell::ReopenSettings() {
  // The banner and the field's block follow once every part of the new scene
  // has started, since the banner and the field start hidden and open.
  co_await NextFrame();
  // The settings may have been closed during the frame waited; the banner must not come up without
  // them.
  if (!IsShown(settingpn)) co_return;
  ShowBanner(true);
  UpdateFieldBlock();
}

void GameShell::PlayFirstTune() {
  // Choosing the tune already playing leaves it running instead of starting it over.
  if (data_.BgmKind == 1) return;
  data_.BgmKind = 1;
  // The other tune is stopped first, so that the two do not sound together.
  if (loopbgm2 != nullptr) loopbgm2->Stop();
  PlayIfSet(loopbgm1);
  MarkChoices();
}

void GameShell::PlaySecondTune() {
  if (data_.BgmKind == 2) return;
  data_.BgmKind = 2;
  if (loopbgm1 != nullptr) loopbgm1->Stop();
  PlayIfSet(loopbgm2);
  MarkChoices();
}

void GameShell::MarkChoices() {
  // With LanguageChoice at 2 only languageMarks[2] shows; a value outside the range leaves no
  // language marked.
  for (int i = 0; i < kLanguageCount; ++i) ShowIfSet(languageMarks[i], data_.LanguageChoice == i);
  // Any stored tune but the first plays the second.
  ShowIfSet(tuneMarks[0], data_.BgmKind == 1);
  ShowIfSet(tuneMarks[1], data_.BgmKind != 1);
}

void GameShell::SetMusicVolume(float volumes1) {
  if (audiomixer != nullptr) audiomixer->SetFloat("musicvolume", volumes1);
  // Stored even without a mixer, because Start reads it to set the slider and the mixer again.
  data_.SoundBGM = volumes1;
}

void GameShell::SetEffectsVolume(float volumes2) {
  if (audiomixer != nullptr) audiomixer->SetFloat("fxvolume", volumes2);
  data_.SoundFx = volumes2;
}

void GameShell::ChooseLanguage(int language) {
  // Unlike the first start's choice, no intro follows.
  ShowBanner(false);
  data_.LanguageChoice = language;
  // Comes after the choice is stored, since the new scene's MarkChoices reads it.
  engine().LoadScene(0);
}

// The questions share one panel, so each opening replaces all the texts and leaves only the given
// button shown. Opening and closing are the same flip: a call while the panel is open would close
// it.
void GameShell::OpenConfirmation(GameObject* button, const std::string& question, const std::string& warning,
                                 Label* caption, const std::string& action) {
  for (GameObject* each : {resetBT, saveBT, loadBT, fileLoadBT}) ShowIfSet(each, each == button);
  SetText(qustionText, question);
  SetText(warningText, warning);
  SetText(cancelSettingtx, texts ? texts->Get(TextId::Cancel) : std::string());
  SetText(caption, action);
  PlayIfSet(bong);
  FlipOpen(warningpn);
}

void GameShell::AskToReset() {
  // Without texts the panel still opens on its button, with empty words. The two cloud questions
  // do the same.
  if (texts == nullptr) return OpenConfirmation(resetBT, {}, {}, resettx, {});
  OpenConfirmation(resetBT, texts->Get(TextId::ResetQuestion), texts->Get(TextId::ResetWarning), resettx, texts->Get(TextId::ResetGame));
}

void GameShell::AskToCloudSave() {
  if (texts == nullptr) return OpenConfirmation(saveBT, {}, {}, savetx, {});
  OpenConfirmation(saveBT, texts->Get(TextId::CloudSaveQuestion), texts->Get(TextId::CloudSaveWarning), savetx, texts->Get(TextId::Save));
}

void GameShell::AskToCloudLoad() {
  if (texts == nullptr) return OpenConfirmation(loadBT, {}, {}, loadtx, {});
  OpenConfirmation(loadBT, texts->Get(TextId::CloudLoadQuestion), texts->Get(TextId::CloudLoadWarning), loadtx, texts->Get(TextId::Load));
}

void GameShell::CloseConfirmation() {
  PlayIfSet(bong);
  FlipOpen(warningpn);
}

// Acts at once; the asking is done beforehand by AskToReset.
void GameShell::ResetGame() {
  ShowBanner(false);
  data_.DeleteKey();
}

void GameShell::WriteCaptions() {
  // The number style colours and the marks of the choices come after this return, so without texts
  // they are not written either.
  if (texts == nullptr) return;
  const GameTexts& t = *texts;
  SetText(seSaveTx, t.Get(TextId::Save));
  SetText(seLoadTx, t.Get(TextId::Load));
  SetText(seResetTx, t.Get(TextId::ResetGame));
  SetText(seMenualTx, t.Get(TextId::Manual));
  SetText(seIntroTx, t.Get(TextId::Intro));
  SetText(seFxTx, t.Get(TextId::SoundEffects));
  SetText(seBgmTx, t.Get(TextId::Music));
  SetText(dailyTx, t.Get(TextId::DailyMissions));
  // The first two buttons read "x 200", the other three "x 250".
  for (int i = 0; i < 5; ++i) SetText(dailyBt[i], t.Get(TextId::Taps) + (i < 2 ? "\nx 200" : "\nx 250"));
  SetText(spSpopTx, t.Get(TextId::Shop));
  for (Label* label : spBuyTx) SetText(label, t.Get(TextId::Buy));
  for (Label* label : spExTx) SetText(label, t.Get(TextId::Exchange));
  // These counts are written out here, not read from data_.rules(), where the exchanges take their
  // taps.
  SetText(spClickTx[0], t.Get(TextId::Taps) + "\nx 300");
  SetText(spClickTx[1], t.Get(TextId::Taps) + "\nx 200");
  SetText(spClickTx[2], t.Get(TextId::Taps) + "\nx " + t.N0(3500));
  SetText(spWatchTx, t.Get(TextId::WatchVideo));
  SetText(exCancelTx, t.Get(TextId::Cancel));
  SetText(exExitTx, t.Get(TextId::Quit));
  SetText(exExitqutTx, t.Get(TextId::QuitQuestion));
  SetText(countTx, t.Get(TextId::Stats));
  SetText(createbtTx, t.Get(TextId::Build));
  SetText(shopbtTx, t.Get(TextId::Shop));
  SetText(counterTx, StatisticsText());
  SetText(createSkill, t.Get(TextId::Skills));
  SetText(createCave, t.Get(TextId::Cave));
  SetText(createCharac, t.Get(TextId::Characters));
  // This part is the object that carries the label, not the label itself, so the label is looked
  // up first.
  if (cloudloadsaveTx != nullptr) SetText(cloudloadsaveTx->Get<Label>(), t.Get(TextId::CloudSaveLoad));
  SetText(notyetTx, t.Get(TextId::CloudNotYet));
  SetText(savedcTx, t.Get(TextId::CloudSaved));
  SetText(seNumbersTx, t.Get(TextId::Numbers));
  SetText(numbersFullTx, t.Get(TextId::NumbersFull));
  SetText(numbersShortTx, t.Get(TextId::NumbersShort));
  // Only style 1 counts as short; any other stored value lights the full button. The colours are
  // those of the build panel's tabs.
  if (numbersFullBt != nullptr) numbersFullBt->color = data_.NumberStyle == 1 ? kOtherTab : kSelectedTab;
  if (numbersShortBt != nullptr) numbersShortBt->color = data_.NumberStyle == 1 ? kSelectedTab : kOtherTab;
  MarkChoices();
  // Get returns a reference, so the array can hold addresses instead of copies; they are used up
  // in the loop below.
  const std::array<const std::string*, 6> tutorial = {&t.Get(TextId::Tutorial1), &t.Get(TextId::Tutorial2), &t.Get(TextId::Tutorial3),
                                                      &t.Get(TextId::Tutorial4), &t.Get(TextId::Tutorial5), &t.Get(TextId::Tutorial6)};
  for (int i = 0; i < 6; ++i) SetText(tutoTxs[i], *tutorial[i]);
}

// ---- The reward panel ----

std::int64_t GameShell::AwayIncome() const { return SaturatingMul(data_.GetGoldPerSec2, data_.SaveTimeAfter); }

// Counts a video twice over, in the running total and towards the daily mission. The total stops
// at its limit instead of wrapping round.
void GameShell::CountVideo() {
  data_.AdsCounter = SaturatingAdd32(data_.AdsCounter, 1);
  data_.CountTowards(DailyMission::Videos);
}

// One panel serves all three rewards. Each caller sets exactly one of the flags, and the buttons
// of the other two are hidden, whatever the panel showed before.
void GameShell::ShowPanel(bool welcomeBack, bool foundGem, bool box) {
  ShowIfSet(getGempanel, true);
  ShowIfSet(startBt1, welcomeBack);
  ShowIfSet(startBt2, welcomeBack);
  ShowIfSet(findBt, foundGem);
  ShowIfSet(startcloseBt, foundGem);
  ShowIfSet(okBt, box);
}

// The green icon stands for gold and the red one for gems, so exactly one is chosen for each
// reward.
void GameShell::ShowIcon(bool gems) {
  ShowIfSet(greengem, !gems);
  ShowIfSet(redgem, gems);
}

// The purpose is stored before the offers are told to show their cooldowns again.
void GameShell::SetAdPurpose(AdPurpose purpose) {
  data_.SetAdPurpose(purpose);
  if (videoOffers != nullptr) videoOffers->ShowOfferCooldowns();
}

// Only shows the offer and pays nothing. TakeWelcomeBack or PayDoubleWelcomeBack works out the sum
// again when it pays.
void GameShell::OfferWelcomeBack() {
  PlayIfSet(bong);
  ShowPanel(true, false, false);
  ShowIcon(false);
  if (texts != nullptr) {
    SetText(startAd, texts->Get(TextId::WatchVideo));
    SetText(startpanelTitle, texts->Get(TextId::WelcomeBack));
  }
  // A quarter of the away income is offered. At 10 gold a second and 3,600 seconds away the income
  // is 36,000: 9,000 as offered here, 18,000 for the double.
  SetText(startpanelInfo, std::string("+").append(FormatGold(AwayIncome() / 4, texts)));
  SetText(startpanelAway, AwaySummary());
  SetAdPurpose(AdPurpose::WelcomeBack);
}

std::string GameShell::AwaySummary() const {
  if (texts == nullptr) return {};
  // A negative time away is shown as zero.
  const std::int64_t seconds = std::max<std::int32_t>(data_.SaveTimeAfter, 0);
  // 5,400 seconds are at least an hour, so the hours text is used with 1 and 30 (90 minutes, less
  // the full hour). 1,500 seconds use the minutes text with 25.
  const std::string time = FillIn(seconds < 3600 ? texts->Get(TextId::AwayMinutes) : texts->Get(TextId::AwayHours),
                                  {{"{h}", std::to_string(seconds / 3600)}, {"{m}", std::to_string(seconds / 60 % 60)}});
  // The finished time goes in as one piece. The two sums are a quarter and a half of the income,
  // the same shares the two paying methods use.
  return FillIn(texts->Get(TextId::AwayWorth), {{"{time}", time},
                                           {"{gold}", texts->Gold(AwayIncome() / 4)},
                                           {"{double}", texts->Gold(AwayIncome() / 2)}});
}

void GameShell::ChooseNumberStyle(std::int32_t style) {
  PlayIfSet(bong);
  // Choosing the style already in force plays the click but does not reload.
  if (data_.NumberStyle == style) return;
  data_.NumberStyle = style;
  // Every label that shows gold is written anew, as after a change of language,
  // but the settings the player chose it in stay open.
  if (IsShown(settingpn)) engine().HandOver(kSettingsStayOpen);
  // Comes last, because the new scene's Start takes what was handed over and colours the buttons
  // by the stored style.
  engine().LoadScene(0);
}

// The plain payment: no video is counted and no cooldown starts. The coins fly from the pointer,
// which has just pressed the button.
void GameShell::TakeWelcomeBack() {
  data_.Gold = SaturatingAdd(data_.Gold, AwayIncome() / 4);
  ShowIfSet(getGempanel, false);
  if (feedback != nullptr) feedback->CoinsFromPointer();
}

// Pays half the away income, twice what TakeWelcomeBack gives, then counts the video and starts
// the cooldown of the video offers.
void GameShell::PayDoubleWelcomeBack() {
  data_.Gold = SaturatingAdd(data_.Gold, AwayIncome() / 2);
  ShowIfSet(getGempanel, false);
  ShowVideoPaid(AwayIncome() / 2);
  CountVideo();
  if (videoOffers != nullptr) videoOffers->StartVideoOffersCooldown();
}

// Draws the reward and pays it straight away; the panel only reports it, and CloseBoxReward just
// hides it.
void GameShell::ShowBoxReward() {
  ShowPanel(false, false, true);
  Random& random = engine().random();
  const RewardRules& rewards = data_.rules().rewards;
  greenOrRedRate = random.Range(1, rewards.boxGemsOneIn + 1);
  // Only a draw of exactly 2 gives gems. With boxGemsOneIn at 10, and an upper bound that is
  // itself not drawn, the numbers run from 1 to 10 and one box in ten holds gems.
  if (greenOrRedRate == 2) {
    redGemRandomRate = Draw(random, rewards.boxGems);
    data_.Gem = SaturatingAdd32(data_.Gem, redGemRandomRate);
    SetText(startpanelInfo, std::string("+").append(FormatN0(redGemRandomRate, texts)));
    ShowIcon(true);
    if (feedback != nullptr) feedback->CoinsFromPointer(Feedback::Counter::Gems);
  } else {
    greenGemRandomRate = Draw(random, rewards.boxGoldTaps);
    // The gold is worth a number of taps: 300 taps at 50 gold each give 15,000. Very large
    // products stop at the limit instead of overflowing.
    const std::int64_t gold = SaturatingMul(data_.GoldPerClick, greenGemRandomRate);
    data_.Gold = SaturatingAdd(data_.Gold, gold);
    SetText(startpanelInfo, std::string("+").append(FormatGold(gold, texts)));
    ShowIcon(false);
    if (feedback != nullptr) feedback->CoinsFromPointer();
  }
  // The panel is shared, so a title and summary left by an earlier offer have to be cleared.
  SetText(startpanelTitle, "");
  SetText(startpanelAway, "");
  CountVideo();
  // This is the count StatisticsText shows; the daily mission keeps its own.
  data_.RandomBox = SaturatingAdd32(data_.RandomBox, 1);
  data_.CountTowards(DailyMission::Boxes);
  // Replaces whatever purpose an earlier offer left behind.
  SetAdPurpose(AdPurpose::ShopBonus);
}

void GameShell::ShowVideoPaid(std::int64_t gold) {
  // The panel is needed for its place on the screen, so without it the coins are not shown either.
  if (feedback == nullptr || getGempanel == nullptr) return;
  // From the middle of the reward panel the video closed over.
  const Point2 at = Feedback::CentreOf(*getGempanel);
  feedback->Announce(at, std::string("+").append(FormatGold(gold, texts)));
  feedback->CoinsFrom(at);
}

void GameShell::CloseBoxReward() { ShowIfSet(getGempanel, false); }

void GameShell::OfferFoundGem() {
  PlayIfSet(bong);
  ShowIfSet(getGempanel, true);
  // The found gem disappears as soon as its offer opens, whether or not the offer is then taken.
  ShowIfSet(findGem, false);
  ShowPanel(false, true, false);
  SetText(startpanelAway, "");
  // The green icon, since a found gem pays in gold.
  ShowIcon(false);
  if (texts != nullptr) SetText(findAd, texts->Get(TextId::WatchVideo));
  // Kept in the field for PayFoundGem. A draw of 400 at 25 gold a tap offers 10,000.
  ranNumb0 = Draw(engine().random(), data_.rules().rewards.foundGemTaps);
  if (texts != nullptr) SetText(startpanelTitle, texts->Get(TextId::FoundGem));
  const std::int64_t gold = SaturatingMul(data_.GoldPerClick, ranNumb0);
  SetText(startpanelInfo, std::string("+").append(FormatGold(gold, texts)));
  SetAdPurpose(AdPurpose::FoundGem);
}

// Works the sum out from the kept draw and the gold per tap of this moment, so OfferFoundGem must
// have run before.
void GameShell::PayFoundGem() {
  data_.Gold = SaturatingAdd(data_.Gold, SaturatingMul(data_.GoldPerClick, ranNumb0));
  ShowIfSet(getGempanel, false);
  ShowVideoPaid(SaturatingMul(data_.GoldPerClick, ranNumb0));
  CountVideo();
  if (videoOffers != nullptr) videoOffers->StartVideoOffersCooldown();
}

void GameShell::ExchangeGems(std::int32_t gems, std::int64_t taps) {
  // Holding exactly the price is enough. With too few gems only the refusal sounds, and neither
  // gems nor gold change.
  if (data_.Gem < gems) {
    PlayIfSet(nopesd);
    return;
  }
  // After the check above the result cannot fall below zero.
  data_.Gem = SaturatingSub32(data_.Gem, gems);
  data_.Gold = SaturatingAdd(data_.Gold, SaturatingMul(data_.GoldPerClick, taps));
  PlayIfSet(newcoinsd);
  if (feedback != nullptr) feedback->CoinsFromPointer();
}

// The rules must hold at least two exchanges: the first is the small one, the second the large.
void GameShell::ExchangeSmallGems() { ExchangeGems(data_.rules().rewards.exchanges[0].gems, data_.rules().rewards.exchanges[0].taps); }
void GameShell::ExchangeLargeGems() { ExchangeGems(data_.rules().rewards.exchanges[1].gems, data_.rules().rewards.exchanges[1].taps); }

// ---- The console's view ----

void GameShell::Expose(Inspector& inspector) {
  auto target = inspector.Expose("Interface", *this);
  target.Link("admobbanner", admobbanner)
      .Link("feedback", feedback)
      .Link("audiomixer", audiomixer)
      .Link("skillManger", videoOffers)
      .Link("localManage", texts);
  // Tables of name and member keep the listing to one loop per kind; a part that is not set is
  // still passed on, as null.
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
  // These members are components, so their objects are listed instead; the tests keep object()
  // from being called on null.
  target.Widget("interfacehide", interfacehide ? &interfacehide->object() : nullptr)
      .Widget("soundvalue1", soundvalue1 ? &soundvalue1->object() : nullptr)
      .Widget("soundvalue2", soundvalue2 ? &soundvalue2->object() : nullptr);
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
  // The names of these arrays count from 1, so dailyBt[0] is dailyBt1, whereas startbutton and
  // languageMarks keep the index from 0.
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

  const std::pair<const char*, void (GameShell::*)()> operations[] = {
      {"Createpn", &GameShell::ToggleBuildPanel},       {"Shoppn", &GameShell::ToggleShop},
      {"Dailypn", &GameShell::ToggleDailyMissions},         {"Countpn", &GameShell::ToggleStatistics},
      {"Cavepn", &GameShell::ShowCavesTab},           {"Unitpa", &GameShell::ShowCharactersTab},
      {"Skillpn", &GameShell::ShowSkillsTab},         {"Exitpn", &GameShell::AskToExit},
      {"ExitFunxion", &GameShell::QuitGame}, {"Expanel", &GameShell::ToggleDetailPanel},
      {"Menuepn", &GameShell::ToggleHideAll},         {"MenualButton", &GameShell::ToggleManual},
      {"MenualButton2", &GameShell::ToggleManualFromSettings}, {"IntroButton", &GameShell::PlayIntro},
      {"IntroButton2", &GameShell::PlayIntroFromSettings}, {"TutoCaveUnlock", &GameShell::TutorialAfterCaveUnlock},
      {"ClickChekcing", &GameShell::UpdateFieldBlock}, {"Settingpn", &GameShell::ToggleSettings},
      {"Bgmkind1", &GameShell::PlayFirstTune},       {"Bgmkind2", &GameShell::PlaySecondTune},
      {"Gamereset", &GameShell::AskToReset},     {"Savebutton", &GameShell::AskToCloudSave},
      {"Loadbutton", &GameShell::AskToCloudLoad},   {"CancelButton", &GameShell::CloseConfirmation},
      {"RealReset", &GameShell::ResetGame},     {"Lang", &GameShell::WriteCaptions},
      {"StartGetgem", &GameShell::OfferWelcomeBack}, {"Getgem", &GameShell::TakeWelcomeBack},
      {"AdStartGem", &GameShell::PayDoubleWelcomeBack},   {"Skillgem", &GameShell::ShowBoxReward},
      {"Okbutton", &GameShell::CloseBoxReward},       {"FindGetgem", &GameShell::OfferFoundGem},
      {"AdFindGema", &GameShell::PayFoundGem},   {"Clickx200", &GameShell::ExchangeSmallGems},
      {"Clickx3500", &GameShell::ExchangeLargeGems},   {"NumberFull", &GameShell::ShowNumbersFull},
      {"NumberShort", &GameShell::ShowNumbersShort},
  };
  for (const auto& [name, operation] : operations) {
    // The pointer is copied into the lambda, which runs long after the loop's own variables are
    // gone. It also holds this, so the shell has to outlive the operation.
    target.Call(name, [this, call = operation] { (this->*call)(); });
  }
  for (int language = 0; language < kLanguageCount; ++language) {
    // Captured by value, so each operation keeps its own language number.
    target.Call(kLanguageOperations[language], [this, language] { ChooseLanguage(language); });
  }
  // The two volume sliders hand their value to their operations.
  for (const auto& [name, operation] : {std::pair{"SetBGMvolume", &GameShell::SetMusicVolume},
                                        std::pair{"SetFXvolume", &GameShell::SetEffectsVolume}}) {
    // Unlike the operations above, these take an argument. They return a message when it cannot be
    // used and nothing on success.
    target.Call(name, Inspector::Operation([this, set = operation](std::optional<std::string_view> argument)
                                               -> std::optional<std::string> {
      // A missing argument and one that is not a number both end up empty here, so both get the
      // message and leave the volume as it was.
      const auto value = argument ? ParseFloat(*argument) : std::nullopt;
      if (!value) return "takes the slider's value, a decimal number";
      (this->*set)(*value);
      return std::nullopt;
    }));
  }
}

}  // namespace cavetap
