// Interface: the interface shell, the panels that cover the play field. It
// keeps the block flag `screencont` of DataController true while a panel
// covers the field, so that taps on the field do not pay meanwhile.
#pragma once

#include <cstdint>

#include "platform/component.h"

namespace cavetap {

class AudioSource;
class DataController;
class GameObject;
struct Template;

class Interface : public Component {
 public:
  explicit Interface(DataController& data) : data_(data) {}

  // Set when the scene is assembled.
  GameObject* exitpn = nullptr;  // the exit panel, shown and hidden by activation
  AudioSource* bong = nullptr;   // the click sound
  const Template* InstatIntro = nullptr;  // the intro pages
  GameObject* InstatParent = nullptr;     // where an intro is placed

  // How often the welcome-back offer was opened; its panel comes with the rewards.
  std::int32_t startGetgemCalls = 0;

  // Opens the exit panel, or closes it when it is open.
  void Exitpn();
  // Works out whether a panel covers the play field and sets the block flag.
  void ClickChekcing();
  // Quits the application (the exit panel's confirm control).
  void ExitFunxion();
  // Places a new copy of the intro.
  void IntroButton();
  // Opens the welcome-back offer.
  void StartGetgem();

  void Expose(Inspector& inspector) override;

 private:
  DataController& data_;
};

}  // namespace cavetap
