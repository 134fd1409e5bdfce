// SaveNotice: a small notice on the play field, in the current language, for
// as long as the game's progress cannot be saved (the saved game is read-only,
// the disk is full, its folder cannot be written). It goes as soon as saving
// works again; the log says why, once.
#pragma once

#include "engine/component.h"

namespace cavetap {

class GameObject;
class Label;
class GameTexts;

class SaveNotice : public Component {
 public:
  // Set when the scene is assembled.
  GameTexts* texts = nullptr;
  GameObject* notice = nullptr;  // shown while progress cannot be saved
  Label* noticeText = nullptr;   // its text

  void Start() override;
  void Update() override;
  void Expose(Inspector& inspector) override;

 private:
  void Show();
};

}  // namespace cavetap
