// GameShell: the interface shell. It opens and closes the panels that cover
// the play field (the build panel and its tabs, the shop, the daily missions,
// the statistics, the exit panel, the manual, the settings) and keeps the block
// flag `screencont` of DataController true while one covers the field, so that
// taps do not pay meanwhile. It walks the player through the guided tutorial,
// runs the reward panel (the welcome-back reward, the random box, the found gem
// and the gem exchange) and the settings (music, volumes, language, the
// confirmations of save, load and reset), and writes every caption.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ads/video_rewards.h"
#include "cloud/cloud_shell.h"
#include "engine/component.h"
#include "field/field_shell.h"
#include "lang/first_start_shell.h"
#include "lang/languages.h"
#include "skills/box_reward.h"
#include "state/data_controller.h"

namespace cavetap {

class Banner;
class AudioMixer;
class AudioSource;
class CanvasGroup;
class DataController;
class Feedback;
class GameObject;
class Image;
class Label;
class GameTexts;
class VideoOffers;
class Slider;
struct Template;

class GameShell : public Component,
                  public FieldShell,
                  public BoxReward,
                  public VideoRewards,
                  public FirstStartShell,
                  public SaveConfirmation {
 public:
  explicit GameShell(DataController& data) : data_(data) {}

  // ---- Set when the scene is assembled ----

  // Panels.
  GameObject* createpn = nullptr;  // the build panel (animator "open")
  GameObject* cavepn = nullptr;    // its three pages: caves, characters, skills
  GameObject* unitpn = nullptr;
  GameObject* skillpn = nullptr;
  Image* button1 = nullptr;  // the tab buttons of those pages
  Image* button2 = nullptr;
  Image* button3 = nullptr;
  GameObject* shoppn = nullptr;      // animator "open"
  GameObject* dailypn = nullptr;     // animator "open"
  GameObject* countpn = nullptr;     // the statistics panel, animator "open"
  GameObject* countbutton = nullptr; // the tab that slides it, animator "close"
  Label* counterTx = nullptr;
  GameObject* exitpn = nullptr;      // shown and hidden by activation
  GameObject* settingpn = nullptr;
  GameObject* manualPanel = nullptr;
  GameObject* expanel = nullptr;        // the character detail panel and its frame
  GameObject* expanelParent = nullptr;
  CanvasGroup* interfacehide = nullptr;  // the whole shell, for the hide-all switch
  const Template* InstatIntro = nullptr;  // the intro pages
  GameObject* InstatParent = nullptr;     // where an intro is placed
  std::array<GameObject*, 6> startbutton{};  // startbutton0 ... startbutton5, the tutorial arrows
  Banner* admobbanner = nullptr;
  AudioSource* bong = nullptr;  // the click sound

  // The eight texts of the manual.
  Label* totalgem = nullptr;
  Label* settingCounter = nullptr;
  Label* unlockCave = nullptr;
  Label* dragTx = nullptr;
  Label* createSCS = nullptr;
  Label* shopMenu = nullptr;
  Label* dailyMenu = nullptr;
  Label* hideShow = nullptr;
  Label* hotkeysTx = nullptr;  // the window's keys

  // Settings.
  AudioSource* loopbgm1 = nullptr;
  AudioSource* loopbgm2 = nullptr;
  Slider* soundvalue1 = nullptr;  // music volume
  Slider* soundvalue2 = nullptr;  // effects volume
  AudioMixer* audiomixer = nullptr;
  GameObject* warningpn = nullptr;  // the confirmation panel (animator "open")
  Label* qustionText = nullptr;
  Label* warningText = nullptr;
  Label* cancelSettingtx = nullptr;
  GameObject* resetBT = nullptr;
  GameObject* saveBT = nullptr;
  GameObject* loadBT = nullptr;
  Label* resettx = nullptr;
  Label* savetx = nullptr;
  Label* loadtx = nullptr;

  // The captions `WriteCaptions` writes.
  Label *seSaveTx = nullptr, *seLoadTx = nullptr, *seResetTx = nullptr, *seMenualTx = nullptr;
  Label *seFxTx = nullptr, *seBgmTx = nullptr, *dailyTx = nullptr;
  std::array<Label*, 5> dailyBt{};  // dailyBt1 ... dailyBt5
  Label* spSpopTx = nullptr;
  std::array<Label*, 4> spBuyTx{};  // spBuyTx1 ... spBuyTx4
  std::array<Label*, 2> spExTx{};   // spExTx1, spExTx2
  std::array<Label*, 3> spClickTx{};  // spClickTx1 ... spClickTx3
  Label *spWatchTx = nullptr, *exCancelTx = nullptr, *exExitTx = nullptr, *exExitqutTx = nullptr;
  Label *countTx = nullptr, *createbtTx = nullptr, *shopbtTx = nullptr;
  Label *createSkill = nullptr, *createCave = nullptr, *createCharac = nullptr;
  GameObject* cloudloadsaveTx = nullptr;  // carries its label
  Label *notyetTx = nullptr, *savedcTx = nullptr;
  std::array<Label*, 6> tutoTxs{};  // tutoTxs1 ... tutoTxs6
  // The number style's caption and its two buttons' captions.
  Label *seNumbersTx = nullptr, *numbersFullTx = nullptr, *numbersShortTx = nullptr;
  Image *numbersFullBt = nullptr, *numbersShortBt = nullptr;  // the one in force is lit
  // The intro button's caption.
  Label* seIntroTx = nullptr;
  // The marks on the settings' language and tune buttons: the one in force shows its mark.
  std::array<GameObject*, kLanguageCount> languageMarks{};
  std::array<GameObject*, 2> tuneMarks{};
  // The confirmation's button that loads a save file (the SaveFileMenu's question).
  GameObject* fileLoadBT = nullptr;

  // The reward panel and what it shows.
  GameObject* getGempanel = nullptr;
  GameObject* startBt1 = nullptr;      // take the plain welcome-back reward
  GameObject* startBt2 = nullptr;      // watch a video for double
  GameObject* findBt = nullptr;        // watch a video for the found gem
  GameObject* okBt = nullptr;          // close the random box
  GameObject* startcloseBt = nullptr;  // give up the found gem
  GameObject* greengem = nullptr;      // the icon of a gold reward
  GameObject* redgem = nullptr;        // the icon of a gem reward
  GameObject* findGem = nullptr;       // the found gem on the play field
  Label* startpanelTitle = nullptr;
  Label* startpanelInfo = nullptr;
  Label* startpanelAway = nullptr;  // what the time away was worth, under the welcome-back offer
  Label* startAd = nullptr;
  Label* findAd = nullptr;
  AudioSource* nopesd = nullptr;
  AudioSource* newcoinsd = nullptr;
  Feedback* feedback = nullptr;  // coins that fly to the counter when a reward pays
  VideoOffers* videoOffers = nullptr;
  GameTexts* texts = nullptr;

  // ---- State ----

  // Which page the build panel remembers: 1 caves or skills, 2 characters.
  std::int32_t createState = 1;
  // The last draws: the found gem's multiplier, and the random box's kind and amounts.
  std::int32_t ranNumb0 = 0;
  std::int32_t greenOrRedRate = 0;
  std::int32_t redGemRandomRate = 0;
  std::int32_t greenGemRandomRate = 0;

  // ---- Panels ----
  void ToggleBuildPanel();
  void ToggleShop();
  void ToggleDailyMissions();
  void ToggleStatistics();
  void ShowCavesTab();
  void ShowCharactersTab();
  void ShowSkillsTab();
  void AskToExit() override;
  void QuitGame();
  void ToggleDetailPanel();
  void ToggleHideAll();
  void ToggleManual() override;
  void ToggleManualFromSettings();
  void PlayIntro() override;
  void PlayIntroFromSettings();
  void TutorialAfterCaveUnlock();
  // Works out whether a panel covers the play field and sets the block flag.
  void UpdateFieldBlock();
  // The statistics: taps, recharges and random boxes so far.
  std::string StatisticsText() const;
  Task HideCharactersPageOnceClosed();

  // ---- Settings ----
  void ToggleSettings();
  void PlayFirstTune();
  void PlaySecondTune();
  void SetMusicVolume(float volumes1);
  void SetEffectsVolume(float volumes2);
  void AskToReset();
  void AskToCloudSave() override;
  void AskToCloudLoad();
  void CloseConfirmation();
  void ResetGame();
  // Gold in full ("N0") or short ("1.23M"): stored, then every label is written anew.
  void ShowNumbersFull() { ChooseNumberStyle(0); }
  void ShowNumbersShort() { ChooseNumberStyle(1); }
  // Writes every caption from the current texts.
  void WriteCaptions();
  // Opens the confirmation on `button` (one of its action buttons), with its texts.
  void OpenConfirmation(GameObject* button, const std::string& question, const std::string& warning, Label* caption,
                        const std::string& action);

  // ---- The reward panel ----
  void OfferWelcomeBack() override;
  void TakeWelcomeBack();
  void PayDoubleWelcomeBack() override;
  void ShowBoxReward() override;
  void CloseBoxReward();
  void OfferFoundGem();
  void PayFoundGem() override;
  GameObject* doubleOfferButton() const override { return startBt2; }
  GameObject* foundOfferButton() const override { return findBt; }
  // The gem exchange: gems for 200 or 3500 taps' worth of gold.
  void ExchangeSmallGems();
  void ExchangeLargeGems();

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  void ChooseLanguage(int language);
  // What a watched video paid, rising from the reward panel, and coins to the counter.
  void ShowVideoPaid(std::int64_t gold);
  // The build panel's lists scroll to the first rows of the cave on show.
  void ShowCaveRows();
  void ShowTab(GameObject* page, Image* tab, std::int32_t state);
  void ChooseNumberStyle(std::int32_t style);
  // Settings shown again after a reload made under them: their banner and the field's block.
  Task ReopenSettings();
  // Shows the marks of the language and the tune in force.
  void MarkChoices();
  // "Away for 3 h 25 min ..." for the welcome-back offer.
  std::string AwaySummary() const;
  void ShowBanner(bool shown);
  void FillManual();
  // Gold per second times the seconds away.
  std::int64_t AwayIncome() const;
  void CountVideo();
  void ShowPanel(bool welcomeBack, bool foundGem, bool box);
  void ShowIcon(bool gems);
  void SetAdPurpose(AdPurpose purpose);
  void ExchangeGems(std::int32_t gems, std::int64_t taps);

  DataController& data_;
};

}  // namespace cavetap
