// SaveFileMenu: the settings' two buttons beside the cloud ones that save the
// game to a file and load it back. The file is one fixed, named save file in
// the player's documents folder, and the menu says where (in a browser the file
// is downloaded, and the one to load is picked in the browser's file chooser).
// Saving writes the file whole or not at all; loading asks first (the shell's
// confirmation), refuses a damaged or foreign file whole, keeps a backup of the
// game it replaces, then loads it like a cloud load and starts the scene again.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cloud/cloud_record.h"
#include "engine/component.h"
#include "engine/player_files.h"

namespace cavetap {

class DataController;
class GameObject;
class Confirmation;
class Label;
class GameTexts;

class SaveFileMenu : public Component {
 public:
  explicit SaveFileMenu(DataController& data) : data_(data) {}

  // ---- Set when the scene is assembled ----
  Confirmation* confirmation = nullptr;  // asks before a load
  GameTexts* texts = nullptr;
  Label* saveCaption = nullptr;           // the two settings buttons' captions
  Label* loadCaption = nullptr;
  GameObject* confirmLoadButton = nullptr;      // the confirmation's button that loads
  Label* confirmLoadCaption = nullptr;           // its caption
  Label* notice = nullptr;           // where the file went, or why nothing was loaded
  std::string file;                  // the save file's path
  CloudRecordLimits limits;          // the rows' highest levels, which a loaded file must keep to

  void SaveToFile();
  void LoadFromFile();      // picks the file, then opens the question
  void RealLoadFromFile();  // the answer: back up, load, start again

  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  void Tell(const std::string& text, const std::string& name);
  void AskToLoad(const ChosenFile& chosen);
  // The file the question is about; on the desktop `file` itself.
  ChosenFile Chosen() const;

  DataController& data_;
  std::optional<ChosenFile> chosen_;
  // Alive as long as the menu: a file picked after the scene has gone finds no menu.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace cavetap
