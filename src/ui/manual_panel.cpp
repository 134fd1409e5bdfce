/*
 * Shows and hides the manual's panel, writes its lines and tells the field whether it is covered.
 * ToggleManual makes the whole change: the tutorial restarts, the panel flips, the settings panel
 * gives way, and Fill then works from what is really on show. The table pairs each label by index
 * with its text and console name, so its order must match the order of the labels in the parts.
 */
#include "ui/manual_panel.h"

#include <utility>

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/required.h"
#include "engine/scene.h"
#include "lang/game_texts.h"
#include "state/data_controller.h"
#include "toolkit/label.h"
#include "ui/panel_switches.h"
#include "ui/tutorial.h"

namespace cavetap {
namespace {

// The manual's lines, in order, and the names the console knows them by.
constexpr std::array<std::pair<const char*, TextId>, 8> kLines = {{
    {"totalgem", TextId::ManualStatus},
    {"settingCounter", TextId::ManualSettings},
    {"unlockCave", TextId::ManualUnlockCave},
    {"dragTx", TextId::ManualSwipe},
    {"createSCS", TextId::ManualBuild},
    {"shopMenu", TextId::ManualShop},
    {"dailyMenu", TextId::DailyMissions},
    {"hideShow", TextId::ManualHideShow},
}};

}  // namespace

ManualPanel::ManualPanel(DataController& data, const ManualPanelParts& parts) : data_(data), parts_(parts) {
  RequireAll(parts_.lines, "the manual's lines");
}

// Reads the panel's own flag, while Fill asks whether it is shown through its parents too.
void ManualPanel::Flip() { parts_.panel.SetActive(!parts_.panel.activeSelf()); }

void ManualPanel::Fill() {
  const bool open = IsShown(parts_.panel);
  // Written before the early return, so that a call after hiding clears the block as well.
  data_.fieldCovered = open;
  if (!open) return;
  for (std::size_t i = 0; i < kLines.size(); ++i) parts_.lines[i]->text = parts_.texts.Get(kLines[i].second);
  parts_.keys.text = parts_.texts.Get(TextId::Hotkeys);
}

void ManualPanel::ToggleManual() {
  parts_.tutorial.Restart();
  Flip();
  // Only opening the manual hides the settings; closing it does not bring them back.
  if (IsShown(parts_.panel)) parts_.settingsPanel.SetActive(false);
  Fill();
}

void ManualPanel::PlayIntro() { scene().Instantiate(parts_.intro, parts_.introParent); }

void ManualPanel::Expose(Inspector& inspector) {
  auto target = inspector.Expose("Interface", *this);
  target
      .Widgets({{"manualPanel", &parts_.panel},
                {"hotkeysTx", &parts_.keys},
                {"InstatIntro", &parts_.intro},
                {"InstatParent", &parts_.introParent}})
      .Calls(*this, {{"MenualButton", &ManualPanel::ToggleManual}, {"IntroButton", &ManualPanel::PlayIntro}});
  for (std::size_t i = 0; i < kLines.size(); ++i) target.Widget(kLines[i].first, parts_.lines[i]);
}

}  // namespace cavetap
