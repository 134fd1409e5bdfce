// Interface: the interface shell, the panels that cover the play field. It
// keeps the block flag `screencont` of DataController true while a panel
// covers the field, so that taps on the field do not pay meanwhile.
#pragma once

#include <cstdint>

#include "platform/component.h"

namespace cavetap {

class AdmobBanner;
class AudioSource;
class DataController;
class GameObject;
class Label;
class LocalManage;
class SkillManager;
struct Template;

class Interface : public Component {
 public:
  explicit Interface(DataController& data) : data_(data) {}

  // Set when the scene is assembled.
  GameObject* exitpn = nullptr;  // the exit panel, shown and hidden by activation
  AudioSource* bong = nullptr;   // the click sound
  AdmobBanner* admobbanner = nullptr;  // shown while the exit panel is open
  const Template* InstatIntro = nullptr;  // the intro pages
  GameObject* InstatParent = nullptr;     // where an intro is placed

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
  Label* startAd = nullptr;
  Label* findAd = nullptr;
  AudioSource* nopesd = nullptr;
  AudioSource* newcoinsd = nullptr;
  SkillManager* skillManger = nullptr;
  LocalManage* localManage = nullptr;

  // The last draws: the found gem's multiplier, and the random box's kind and amounts.
  std::int32_t ranNumb0 = 0;
  std::int32_t greenOrRedRate = 0;
  std::int32_t redGemRandomRate = 0;
  std::int32_t greenGemRandomRate = 0;

  // Opens the exit panel, or closes it when it is open.
  void Exitpn();
  // Works out whether a panel covers the play field and sets the block flag.
  void ClickChekcing();
  // Quits the application (the exit panel's confirm control).
  void ExitFunxion();
  // Places a new copy of the intro.
  void IntroButton();
  // The reward panel: the welcome-back reward, the random box, the found gem.
  void StartGetgem();
  void Getgem();
  void AdStartGem();
  void Skillgem();
  void Okbutton();
  void FindGetgem();
  void AdFindGema();
  // The gem exchange: gems for 200 or 3500 taps' worth of gold.
  void Clickx200();
  void Clickx3500();

  void Expose(Inspector& inspector) override;

 private:
  // Gold per second times the seconds away.
  std::int64_t AwayIncome() const;
  void CountVideo();
  void ShowPanel(bool welcomeBack, bool foundGem, bool box);
  void ShowIcon(bool gems);
  void SetAdPurpose(std::int32_t code);
  void ExchangeGems(std::int32_t gems, std::int64_t taps);

  DataController& data_;
};

}  // namespace cavetap
