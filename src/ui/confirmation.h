// Confirmation: the question asked before a reset, a cloud save, a cloud load
// or a load from a file, with its warning and the one action button it is for.
#pragma once

#include <string>

#include "cloud/cloud_shell.h"
#include "engine/component.h"

namespace cavetap {

class AudioSource;
class DataController;
class GameObject;
class GameTexts;
class Label;

struct ConfirmationParts {
  GameObject& panel;  // animator "open"
  Label& question;
  Label& warning;
  Label& cancelCaption;
  GameObject& resetButton;
  GameObject& saveButton;
  GameObject& loadButton;
  GameObject& fileLoadButton;  // the save file menu's question
  Label& resetCaption;
  Label& saveCaption;
  Label& loadCaption;
  AudioSource& click;
  BannerSwitch& banner;  // hidden before a reset
  const GameTexts& texts;
};

class Confirmation : public Component, public SaveConfirmation {
 public:
  Confirmation(DataController& data, const ConfirmationParts& parts) : data_(data), parts_(parts) {}

  // Opens on `button` (one of its action buttons), with its texts.
  void Open(GameObject& button, const std::string& question, const std::string& warning, Label& caption,
            const std::string& action);
  void Close();
  void AskToReset();
  void AskToCloudSave() override;
  void AskToCloudLoad();
  void ResetGame();
  GameObject& fileLoadButton() const { return parts_.fileLoadButton; }

  void Expose(Inspector& inspector) override;

 private:
  DataController& data_;
  ConfirmationParts parts_;
};

}  // namespace cavetap
