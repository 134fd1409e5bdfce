// Helpers for the scene's references that may be left unset: every operation
// of the game tolerates a missing widget and simply skips the step that needs it.
#pragma once

#include <string>
#include <utility>

#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "toolkit/label.h"

namespace cavetap {

inline void PlayIfSet(AudioSource* sound) {
  if (sound != nullptr) sound->Play();
}

inline void ShowIfSet(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

inline void SetText(Label* label, std::string text) {
  if (label != nullptr) label->text = std::move(text);
}

}  // namespace cavetap
