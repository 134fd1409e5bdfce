// Lockunit: the cover over an event character in the shop. It comes off when
// the player has reached its milestones (total taps, videos, recharge videos,
// random boxes) and presses unlock, or pays its price in gems; the unlock is
// saved under the character's name.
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

class Lockunit : public Component {
 public:
  Lockunit(DataController& data, std::string name) : monsName(std::move(name)), data_(data) {}

  // Set when the scene is assembled.
  GameTexts* localmanager = nullptr;
  Label* redlockText = nullptr;  // the gem price
  Label* infotx = nullptr;       // the milestone
  Label* warinningTx = nullptr;
  GameObject* selfs = nullptr;   // the cover, shown while locked
  std::int32_t uiselect = 0;     // 1 taps, 2 videos, 3 recharge videos, 4 random boxes
  std::string monsName;
  std::int32_t clicklimit = 0;
  std::int32_t adslimit = 0;
  std::int32_t resetlimit = 0;
  std::int32_t boxlimit = 0;
  std::int32_t redGemLimit = 0;
  bool isPurchased = false;
  AudioSource* bongsd = nullptr;
  AudioSource* nopesd = nullptr;

  // Unlocks when every milestone is reached.
  void Unlock();
  // Unlocks for the gem price.
  void UnlockRed();
  // Writes the cover's texts in the current language.
  void Languagecontrol();

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  void TakeOff();

  DataController& data_;
};

}  // namespace cavetap
