// EventLock: the cover over an event character in the shop (the console's
// "Lockunit[NAME]"). It comes off when the player has reached its milestones
// (total taps, videos, recharge videos, random boxes) and presses unlock, or
// pays its price in gems; the unlock is saved under the character's name.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"

namespace cavetap {

class AudioSource;
class DataController;
class GameObject;
class Label;
class GameTexts;

class EventLock : public Component {
 public:
  EventLock(DataController& data, std::string name) : characterName(std::move(name)), data_(data) {}

  // Set when the scene is assembled.
  GameTexts* texts = nullptr;
  Label* gemPriceCaption = nullptr;
  Label* milestoneCaption = nullptr;
  Label* warningCaption = nullptr;
  GameObject* cover = nullptr;     // shown while locked
  std::int32_t milestoneKind = 0;  // 1 taps, 2 videos, 3 recharge videos, 4 random boxes
  std::string characterName;
  std::int32_t tapsNeeded = 0;
  std::int32_t videosNeeded = 0;
  std::int32_t rechargesNeeded = 0;
  std::int32_t boxesNeeded = 0;
  std::int32_t gemPrice = 0;
  bool unlocked = false;
  AudioSource* unlockSound = nullptr;
  AudioSource* refusalSound = nullptr;

  // Unlocks when every milestone is reached.
  void Unlock();
  // Unlocks for the gem price.
  void UnlockForGems();
  // Writes the cover's texts in the current language.
  void WriteTexts();

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  void TakeOff();

  DataController& data_;
};

}  // namespace cavetap
