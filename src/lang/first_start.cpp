#include "lang/first_start.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/scene.h"
#include "lang/languages.h"
#include "state/data_controller.h"

namespace cavetap {

void FirstStart::Wake() {
  poster_.SetActive(true);
  // Nothing is heard on the first start until the intro begins.
  if (data_.FirstStartStep == 1) engine().audio().SetVolume(0);
}

void FirstStart::Start() {
  const int state = data_.FirstStartStep;
  if (state == 3) {
    StartSequence(IntroThenSound());
    return;
  }
  poster_.SetActive(true);
  if (state == 1) {
    if (languagePanel_ != nullptr) languagePanel_->SetActive(true);
  } else if (languagePanel_ != nullptr) {
    scene().Destroy(*languagePanel_);
    languagePanel_ = nullptr;
  }
}

Task FirstStart::IntroThenSound() {
  // Straight from the language choice to the intro: the field is never seen half made in between.
  PlayFirstIntro();
  co_await WaitSeconds(0.6);
  engine().audio().SetVolume(1);
}

void FirstStart::PlayFirstIntro() {
  shell_.PlayIntro();
  if (languagePanel_ != nullptr) {
    languagePanel_->SetActive(false);
    scene().Destroy(*languagePanel_);
    languagePanel_ = nullptr;
  }
}

void FirstStart::ChooseFirstLanguage(int language) {
  data_.LanguageChoice = language;
  data_.FirstStartStep = 3;
  engine().LoadScene(0);
}

void FirstStart::Expose(Inspector& inspector) {
  auto target = inspector.Expose("LocalManage", *this);
  target.Links({{"interfaces", &shell_}})
      .Widgets({{"loadingLang", languagePanel_}, {"Mainposter", &poster_}})
      .Calls(*this, {{"FirstIntro", &FirstStart::PlayFirstIntro}});
  // The first start's language choices: store the index, mark the intro due, reload.
  for (int language = 0; language < kLanguageCount; ++language) {
    target.Call(kLanguageOperations[language], [this, language] { ChooseFirstLanguage(language); });
  }
}

}  // namespace cavetap
