#include "ui/settings_panel.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/audio_mixer.h"
#include "engine/audio_source.h"
#include "engine/decimal.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "state/data_controller.h"
#include "toolkit/if_set.h"
#include "toolkit/slider.h"
#include "ui/manual_panel.h"
#include "ui/panel_switches.h"
#include "ui/shell_panels.h"

namespace cavetap {
namespace {

// What a reload under the open settings hands over to the scene it loads.
constexpr const char* kSettingsStayOpen = "settings stay open";

}  // namespace

void SettingsPanel::Start() {
  (data_.TuneChoice == 1 ? parts_.firstTune : parts_.secondTune).Play();
  // The stored volumes take effect in the mixer whether or not the sliders report their change.
  const float music = data_.MusicVolume, effects = data_.EffectsVolume;
  parts_.musicVolume.SetWithoutNotify(music);
  parts_.effectsVolume.SetWithoutNotify(effects);
  parts_.mixer.SetFloat("musicvolume", music);
  parts_.mixer.SetFloat("fxvolume", effects);
  // A change of the number style reloads the scene under the open settings; they stay open.
  if (engine().TakeHandedOver(kSettingsStayOpen) && !parts_.panel.activeSelf()) {
    parts_.panel.SetActive(true);
    StartSequence(ReopenSettings());
  }
}

void SettingsPanel::ToggleSettings() {
  parts_.click.Play();
  GameObject& panel = parts_.panel;
  if (Animator* animator = AnimatorOf(panel)) {
    const bool wasOpen = animator->GetBool("open");
    animator->SetBool("open", !wasOpen);
    parts_.panels.ShowBanner(!wasOpen);
    parts_.panels.UpdateFieldBlock();
  }
  panel.SetActive(!panel.activeSelf());
  parts_.panels.ShowBanner(IsShown(panel));
  parts_.panels.UpdateFieldBlock();
}

void SettingsPanel::ToggleManualFromSettings() {
  parts_.manual.Flip();
  ToggleSettings();
  parts_.manual.Fill();
}

void SettingsPanel::PlayIntroFromSettings() {
  parts_.manual.PlayIntro();
  ToggleSettings();
}

Task SettingsPanel::ReopenSettings() {
  // The banner and the field's block follow once every part of the new scene
  // has started, since the banner and the field start hidden and open.
  co_await NextFrame();
  if (!IsShown(parts_.panel)) co_return;
  parts_.panels.ShowBanner(true);
  parts_.panels.UpdateFieldBlock();
}

void SettingsPanel::PlayFirstTune() {
  if (data_.TuneChoice == 1) return;
  data_.TuneChoice = 1;
  parts_.secondTune.Stop();
  parts_.firstTune.Play();
  MarkChoices();
}

void SettingsPanel::PlaySecondTune() {
  if (data_.TuneChoice == 2) return;
  data_.TuneChoice = 2;
  parts_.firstTune.Stop();
  parts_.secondTune.Play();
  MarkChoices();
}

void SettingsPanel::MarkChoices() {
  const bool brief = data_.NumberStyle == 1;
  parts_.numbersFull.color = brief ? kOtherTab : kChosenTab;
  parts_.numbersShort.color = brief ? kChosenTab : kOtherTab;
  for (int i = 0; i < kLanguageCount; ++i) ShowIfSet(marks_.languages[i], data_.LanguageChoice == i);
  // Any stored tune but the first plays the second.
  ShowIfSet(marks_.tunes[0], data_.TuneChoice == 1);
  ShowIfSet(marks_.tunes[1], data_.TuneChoice != 1);
}

void SettingsPanel::SetMusicVolume(float decibels) {
  parts_.mixer.SetFloat("musicvolume", decibels);
  data_.MusicVolume = decibels;
}

void SettingsPanel::SetEffectsVolume(float decibels) {
  parts_.mixer.SetFloat("fxvolume", decibels);
  data_.EffectsVolume = decibels;
}

void SettingsPanel::ChooseLanguage(int language) {
  // Unlike the first start's choice, no intro follows.
  parts_.panels.ShowBanner(false);
  data_.LanguageChoice = language;
  engine().LoadScene(0);
}

void SettingsPanel::ChooseNumberStyle(std::int32_t style) {
  parts_.click.Play();
  if (data_.NumberStyle == style) return;
  data_.NumberStyle = style;
  // Every label that shows gold is written anew, as after a change of language,
  // but the settings the player chose it in stay open.
  if (IsShown(parts_.panel)) engine().HandOver(kSettingsStayOpen);
  engine().LoadScene(0);
}

void SettingsPanel::Expose(Inspector& inspector) {
  auto target = inspector.Expose("Interface", *this);
  target.Links({{"audiomixer", &parts_.mixer}})
      .Widgets({{"settingpn", &parts_.panel},
                {"soundvalue1", &parts_.musicVolume.object()},
                {"soundvalue2", &parts_.effectsVolume.object()},
                {"loopbgm1", &parts_.firstTune},
                {"loopbgm2", &parts_.secondTune},
                {"numbersFullBt", &parts_.numbersFull},
                {"numbersShortBt", &parts_.numbersShort}})
      .Calls(*this, {{"Settingpn", &SettingsPanel::ToggleSettings},
                     {"Bgmkind1", &SettingsPanel::PlayFirstTune},
                     {"Bgmkind2", &SettingsPanel::PlaySecondTune},
                     {"NumberFull", &SettingsPanel::ShowNumbersFull},
                     {"NumberShort", &SettingsPanel::ShowNumbersShort},
                     {"MenualButton2", &SettingsPanel::ToggleManualFromSettings},
                     {"IntroButton2", &SettingsPanel::PlayIntroFromSettings}});
  for (int i = 0; i < kLanguageCount; ++i) target.Widget("languageMarks" + std::to_string(i), marks_.languages[i]);
  for (int i = 0; i < 2; ++i) target.Widget("tuneMarks" + std::to_string(i + 1), marks_.tunes[i]);
  for (int language = 0; language < kLanguageCount; ++language) {
    target.Call(kLanguageOperations[language], [this, language] { ChooseLanguage(language); });
  }
  // The two volume sliders hand their value to their operations.
  for (const auto& [name, operation] : {std::pair{"SetBGMvolume", &SettingsPanel::SetMusicVolume},
                                        std::pair{"SetFXvolume", &SettingsPanel::SetEffectsVolume}}) {
    target.Call(name, Inspector::Operation([this, set = operation](std::optional<std::string_view> argument)
                                               -> std::optional<std::string> {
      const auto value = argument ? ParseFloat(*argument) : std::nullopt;
      if (!value) return "takes the slider's value, a decimal number";
      (this->*set)(*value);
      return std::nullopt;
    }));
  }
}

}  // namespace cavetap
