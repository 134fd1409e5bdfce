// Helpers for widgets a small scene may leave unset, as the components' own
// tests do. The game scene sets every one: BuildGameScene refuses to finish
// while a component's widget, template or link is unset (Scene::Unwired).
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
