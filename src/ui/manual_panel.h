// ManualPanel: the manual (what each part of the screen is for, and the
// window's keys) and the intro replayed from it. The first start opens the
// manual once the first intro is over, and the guided tutorial starts again.
#pragma once

#include <array>

#include "engine/component.h"
#include "lang/first_start_shell.h"

namespace cavetap {

class DataController;
class GameObject;
class GameTexts;
class Label;
class Tutorial;
struct Template;

struct ManualPanelParts {
  GameObject& panel;                 // shown and hidden by activation
  std::array<Label*, 8> lines;       // every one set: the scene refuses to build without
  Label& keys;                       // the window's keys
  const Template& intro;             // the intro pages
  GameObject& introParent;           // where an intro is placed
  GameObject& settingsPanel;         // gives way to the manual
  Tutorial& tutorial;
  const GameTexts& texts;
};

class ManualPanel : public Component, public FirstStartShell {
 public:
  ManualPanel(DataController& data, const ManualPanelParts& parts);

  void ToggleManual() override;
  void PlayIntro() override;
  // Shows the manual when hidden and hides it when shown, and no more.
  void Flip();
  // Writes the manual's texts while it is shown; the field is blocked while it is.
  void Fill();

  void Expose(Inspector& inspector) override;

 private:
  DataController& data_;
  ManualPanelParts parts_;
};

}  // namespace cavetap
