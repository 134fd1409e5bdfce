// SettingsPanel: the settings over the field: the two tunes and the volumes of
// music and effects, the number style, and the language. A change of language
// or of number style reloads the scene, in which the settings stay open.
#pragma once

#include <array>
#include <cstdint>

#include "engine/component.h"
#include "lang/languages.h"

namespace cavetap {

class AudioMixer;
class AudioSource;
class DataController;
class GameObject;
class Image;
class ManualPanel;
class ShellPanels;
class Slider;

struct SettingsPanelParts {
  GameObject& panel;
  AudioSource& firstTune;
  AudioSource& secondTune;
  Slider& musicVolume;    // decibels, -80 silent to 0 full
  Slider& effectsVolume;
  AudioMixer& mixer;
  Image& numbersFull;     // the number style's buttons: the one in force is lit
  Image& numbersShort;
  AudioSource& click;
  ShellPanels& panels;    // the field's block and the banner
  ManualPanel& manual;    // opened from the settings, as is the intro
};

// The marks on the language and tune buttons, made with the buttons after the
// settings: the one in force shows its mark.
struct ChoiceMarks {
  std::array<GameObject*, kLanguageCount> languages{};
  std::array<GameObject*, 2> tunes{};
};

class SettingsPanel : public Component {
 public:
  SettingsPanel(DataController& data, const SettingsPanelParts& parts) : data_(data), parts_(parts) {}
  void ConnectMarks(const ChoiceMarks& marks) { marks_ = marks; }

  void ToggleSettings();
  // The manual or the intro instead of the settings.
  void ToggleManualFromSettings();
  void PlayIntroFromSettings();
  void PlayFirstTune();
  void PlaySecondTune();
  void SetMusicVolume(float decibels);
  void SetEffectsVolume(float decibels);
  // Gold in full ("N0") or short ("1.23M"): stored, then every label is written anew.
  void ShowNumbersFull() { ChooseNumberStyle(0); }
  void ShowNumbersShort() { ChooseNumberStyle(1); }
  // Lights the number style, the language and the tune in force.
  void MarkChoices();

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  void ChooseLanguage(int language);
  void ChooseNumberStyle(std::int32_t style);
  // Settings shown again after a reload made under them: their banner and the field's block.
  Task ReopenSettings();

  DataController& data_;
  SettingsPanelParts parts_;
  ChoiceMarks marks_;
};

}  // namespace cavetap
