// GemPacks: the gem store's side of the game. Each gem pack's purchase
// button reports a completed purchase to the pack's operation here, which adds
// the pack's gems to the saved balance; a failed purchase of any pack shows a
// short message in the player's language for 5 seconds.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "lang/languages.h"

namespace cavetap {

class DataController;
class GameObject;

class GemPacks : public Component {
 public:
  explicit GemPacks(DataController& data) : data_(data) {}

  // Set when the scene is assembled.
  GameObject* failureMessage = nullptr;  // the failure message, with a Label; hidden until a failure
  std::array<std::string, kLanguageCount> failureTexts;  // the message, by language index

  // A completed purchase of each pack: 40000, 90000, 170000 and 400000 gems.
  void Grant40000Gems();
  void Grant90000Gems();
  void Grant170000Gems();
  void Grant400000Gems();
  // A failed purchase: the message in the current language, hidden 5 seconds later.
  void ShowPurchaseFailure();

  void Expose(Inspector& inspector) override;

 private:
  void AddGems(std::int32_t gems);
  Task HideFailureLater();

  DataController& data_;
};

}  // namespace cavetap
