// ShellPanels: the panels that cover the play field and the build panel's
// tabs. It opens and closes the build panel, the shop, the daily missions, the
// statistics, the exit question and the character detail, hides and shows the
// whole shell, and keeps the block flag `screencont` of DataController true
// while a panel covers the field, so that taps do not pay meanwhile. It is the
// shell as the play field calls it, and it shows and hides the banner.
#pragma once

#include <cstdint>
#include <string>

#include "cloud/cloud_shell.h"
#include "engine/component.h"
#include "field/field_shell.h"

namespace cavetap {

class AudioSource;
class Banner;
class CanvasGroup;
class DataController;
class GameObject;
class GameTexts;
class Image;
class Label;
class RewardPanel;
class Tutorial;

struct ShellPanelsParts {
  GameObject& buildPanel;     // animator "open"
  GameObject& cavePage;       // the build panel's three pages
  GameObject& characterPage;
  GameObject& skillPage;
  Image& caveTab;             // and their tabs
  Image& characterTab;
  Image& skillTab;
  GameObject& shopPanel;      // animator "open"
  GameObject& dailyPanel;     // animator "open"
  GameObject& statisticsPanel;  // animator "open"
  GameObject& statisticsTab;    // slides it, animator "close"
  Label& statistics;
  GameObject& exitPanel;      // shown and hidden by activation
  GameObject& settingsPanel;  // covers the field while shown
  GameObject& detailPanel;    // the character detail panel and its frame
  GameObject& detailFrame;
  CanvasGroup& wholeShell;    // for the hide-all switch
  AudioSource& click;
  Tutorial& tutorial;
  RewardPanel& reward;        // the welcome-back offer the field asks for
  const GameTexts& texts;
};

class ShellPanels : public Component, public FieldShell, public BannerSwitch {
 public:
  ShellPanels(DataController& data, const ShellPanelsParts& parts) : data_(data), parts_(parts) {}

  // The banner comes with the outside services, after the shell.
  void ConnectBanner(Banner& banner) { banner_ = &banner; }
  void ShowBanner(bool shown);
  // The banner as the confirmation hides it before a reset.
  void Hide() override { ShowBanner(false); }

  enum class Page { Caves, Characters, Skills };
  void ToggleBuildPanel();
  void ShowPage(Page page);
  void ToggleShop();
  void ToggleDailyMissions();
  void ToggleStatistics();
  void AskToExit() override;
  void OfferWelcomeBack() override;
  void QuitGame();
  void ToggleDetailPanel();
  void ToggleHideAll();
  // Works out whether a panel covers the play field and sets the block flag.
  void UpdateFieldBlock();
  // The statistics: taps, recharges and random boxes so far.
  std::string StatisticsText() const;
  void WriteStatistics();

  void Expose(Inspector& inspector) override;

 private:
  // The build panel's lists scroll to the first rows of the cave on show.
  void ShowCaveRows();
  Task HideCharactersPageOnceClosed();

  DataController& data_;
  ShellPanelsParts parts_;
  Banner* banner_ = nullptr;
  // Which page the build panel remembers: 1 caves or skills, 2 characters.
  std::int32_t remembered_ = 1;
};

}  // namespace cavetap
