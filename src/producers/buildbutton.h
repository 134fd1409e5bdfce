// Buildbutton: one row of the building shop. The player buys the building once
// and then levels it up for gold; every level adds the building's gold per tap
// to GoldPerClick. Buildings are bought in number order, each once its cave is
// open and as many buildings as its number have been bought.
#pragma once

#include <cstdint>
#include <string>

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

class Buildbutton : public Component {
 public:
  Buildbutton(DataController& data, std::int32_t number) : buildNumb(number), data_(data) {}

  // Set when the scene is assembled.
  InstateManager* instateManager = nullptr;
  LocalManage* localManage = nullptr;
  AudioSource* buySd = nullptr;
  AudioSource* nopeSd = nullptr;
  AudioSource* firstbuySd = nullptr;
  std::string buildName;  // key prefix of the saved row, set at start
  std::int32_t countMap = 0;
  Label* buttontx = nullptr;
  Label* infotx = nullptr;
  GameObject* button = nullptr;
  const Template* instBuild = nullptr;
  GameObject* instateParent = nullptr;
  Image* thumnail = nullptr;
  std::int32_t buildNumb;
  bool isPurchased = false;
  std::int32_t level = 1;
  std::int64_t startPerclick = 0;
  std::int64_t startCost = 0;
  std::int64_t buildCost = 0;
  std::int64_t buildPerClick = 0;
  std::int32_t levelLimit = 1500;
  std::string needCave;
  GameObject* startbutton = nullptr;
  GameObject* startbutton1 = nullptr;

  // Buys the building, or levels it up.
  void PurchaseBuild();
  // Works out the price and the gold per tap from the level.
  void UpdateCost();
  // Writes the picture tint, the button label and the description.
  void Uiupdate();

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  DataController& data_;
};

}  // namespace cavetap
