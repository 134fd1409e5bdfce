// FirstStart: the game's first start. Silent until a language is chosen, it
// shows the language panel over the title poster; once a language is chosen
// the scene reloads in it and the first intro begins, with the sound.
#pragma once

#include "engine/component.h"
#include "lang/first_start_shell.h"

namespace cavetap {

class DataController;
class GameObject;

// What the first start is made of.
struct FirstStartParts {
  GameObject& languagePanel;  // removed once a language is chosen
  GameObject& poster;         // the title poster
  FirstStartShell& shell;     // places the intro
};

class FirstStart : public Component {
 public:
  FirstStart(DataController& data, const FirstStartParts& parts)
      : data_(data), languagePanel_(&parts.languagePanel), poster_(parts.poster), shell_(parts.shell) {}

  // Places the first intro and removes the language panel.
  void PlayFirstIntro();

  void Wake() override;
  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  void ChooseFirstLanguage(int language);
  Task IntroThenSound();

  DataController& data_;
  GameObject* languagePanel_;  // gone once removed
  GameObject& poster_;
  FirstStartShell& shell_;
};

}  // namespace cavetap
