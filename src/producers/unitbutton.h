// Unitbutton: one row of the character shop. The player buys the character
// once and levels it up for gold; its yield adds to the gold per second that
// the income tick pays. A character asks for its cave to be open, for a number
// of buildings, and for the character before it at a given level. Hidden
// characters are free and yield a fixed amount.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/color.h"
#include "engine/component.h"

namespace cavetap {

class AudioSource;
class DataController;
class GameObject;
class Image;
class InstateManager;
class Label;
class LocalManage;
struct Template;

class Unitbutton : public Component {
 public:
  Unitbutton(DataController& data, std::int32_t number) : characternumb(number), data_(data) {}

  // Set when the scene is assembled.
  Unitbutton* precharacter = nullptr;  // the row whose level this one asks for
  InstateManager* instateManager = nullptr;
  LocalManage* localManage = nullptr;
  AudioSource* buySd = nullptr;
  AudioSource* nopeSd = nullptr;
  AudioSource* firstbuySd = nullptr;
  AudioSource* pagesd = nullptr;
  GameObject* expanel = nullptr;  // the detail panel
  const Template* instCharacter = nullptr;
  Image* thumnails = nullptr;
  Label* chaname = nullptr;
  Label* chainfo = nullptr;
  Label* detail = nullptr;
  std::int32_t countMap = 0;
  std::array<Color, 9> shineByCave{};  // the detail's shine, by cave
  Label* buttontx = nullptr;
  Label* infotx = nullptr;
  GameObject* button = nullptr;
  std::string mostername;  // key prefix of the saved row, set at start
  std::int32_t characternumb;
  std::int32_t ExceptHiddenNumb = 0;
  std::int32_t buildLimitNumb = 0;
  Image* shineR = nullptr;
  GameObject* instantClone = nullptr;
  float sizexy = 2.5f;
  GameObject* expanelParent = nullptr;
  GameObject* instateParent = nullptr;
  const Template* secPrefab = nullptr;
  std::int32_t levelLimit = 10;
  std::int32_t needlevel = 0;
  bool isPurchased = false;
  std::int32_t level = 0;
  std::int64_t startPerclick = 0;
  std::int64_t startCost = 0;
  std::int64_t unitCost = 0;
  std::int64_t unitPersec = 0;
  bool hidden = false;
  std::string needCave;
  std::string backCha;
  std::int32_t backChalv = 0;
  GameObject* startbutton = nullptr;

  // Buys the character, or levels it up.
  void PurchaseCha();
  // Fills the detail panel with this character and opens or closes it.
  void Expanel();
  // Works out the price and the yield from the level.
  void UpdateCost();
  // Writes the picture tint, the button label and the description.
  void Uiupdate();

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  DataController& data_;
};

}  // namespace cavetap
