/*
 * Writes the running game to a save file, and loads one back in two stages: a question, then the
 * load itself. LoadFromFile passes the picked file to AskToLoad, which keeps it in chosen_ and
 * opens the confirmation; RealLoadFromFile takes it from there once the player agrees. Outcomes
 * are shown to the player through Tell, while the detailed reason for a failed write, read or
 * backup goes to the log.
 */
#include "ui/save_file_menu.h"

#include <filesystem>

#include "cloud/cloud_record.h"
#include "cloud/save_file.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/player_files.h"
#include "lang/game_texts.h"
#include "lang/text_tables.h"
#include "state/data_controller.h"
#include "toolkit/if_set.h"
#include "toolkit/label.h"
#include "ui/confirmation.h"

namespace cavetap {
namespace fs = std::filesystem;

void SaveFileMenu::Start() {
  if (texts == nullptr) return;
  SetText(saveCaption, texts->Get(TextId::FileSave));
  SetText(loadCaption, texts->Get(TextId::FileLoad));
  SetText(notice, "");
}

void SaveFileMenu::Tell(const std::string& text, const std::string& name) {
  if (texts != nullptr) SetText(notice, FillIn(text, {{"{file}", name}}));
}

// With nothing picked, `file` serves as both path and shown name, so a load called without the
// question still has a file to read.
ChosenFile SaveFileMenu::Chosen() const { return chosen_ ? *chosen_ : ChosenFile{file, file}; }

void SaveFileMenu::SaveToFile() {
  // A returned value is the problem met; an empty result means the file was written.
  if (const auto problem = WriteFileWhole(file, SaveFileText(BuildCloudRecord(data_)))) {
    engine().log().Warning("The game could not be saved to " + file + ": " + *problem + ".");
    if (texts != nullptr) Tell(texts->Get(TextId::FileNotWritten), file);
    return;
  }
  const std::string handed = HandFileToPlayer(file);
  if (texts != nullptr) Tell(texts->Get(TextId::FileSaved), handed);
}

void SaveFileMenu::LoadFromFile() {
  if (confirmation == nullptr || texts == nullptr) return;
  // The callback may run after this menu is destroyed, so the weak token is tested before `this`
  // is used. Capturing the shared pointer itself would keep the token alive and make the test
  // useless.
  ChooseFileToRead(file, kMostSaveFileBytes, [this, alive = std::weak_ptr<int>(alive_)](const ChosenFile& picked) {
    if (!alive.expired()) AskToLoad(picked);
  });
}

void SaveFileMenu::AskToLoad(const ChosenFile& picked) {
  if (confirmation == nullptr || texts == nullptr) return;
  chosen_ = picked;
  std::error_code error;
  // The error_code form does not throw. A directory, an absent path and a failed query all count
  // as a missing file.
  if (!fs::is_regular_file(picked.path, error)) {
    Tell(texts->Get(TextId::FileMissing), picked.name);
    return;
  }
  SetText(notice, "");
  if (confirmLoadButton == nullptr || confirmLoadCaption == nullptr) return;
  confirmation->Open(*confirmLoadButton, FillIn(texts->Get(TextId::FileLoadQuestion), {{"{file}", picked.name}}),
                     texts->Get(TextId::FileLoadWarning), *confirmLoadCaption, texts->Get(TextId::Load));
}

void SaveFileMenu::RealLoadFromFile() {
  if (confirmation != nullptr) confirmation->Close();  // the question closes
  // Taken as a copy, because the reset on the next step destroys the stored one.
  const ChosenFile picked = Chosen();
  chosen_.reset();  // a load of its own asks again
  std::string problem;
  const auto bytes = ReadFileWhole(picked.path, problem);
  // An unreadable file becomes a SaveFileError too, so it takes the same refusal branch as a
  // damaged one.
  auto read = bytes ? ReadSaveFile(*bytes, limits) : SaveFileError{problem};
  if (const auto* refused = std::get_if<SaveFileError>(&read)) {
    engine().log().Warning("The save file " + picked.name + " is refused: " + refused->message + ".");
    if (texts != nullptr) Tell(texts->Get(TextId::FileDamaged), picked.name);
    return;
  }
  engine().store().Commit();  // the copy holds the game as it is now
  const fs::path backup = engine().store().BackUp("before-import", -1, problem);
  // An empty path without a problem does not stop the load; an empty path with one does.
  if (backup.empty() && !problem.empty()) {
    engine().log().Warning("The game could not be backed up (" + problem + "), so " + picked.name +
                           " was not loaded.");
    if (texts != nullptr) Tell(texts->Get(TextId::FileDamaged), picked.name);
    return;
  }
  // Reached only with a record that was read in full and no backup problem, so each earlier return
  // leaves the game's data as it was.
  ApplyCloudRecord(data_, std::get<CloudRecord>(read));
  engine().log().Info("Loaded the save file " + picked.name + (backup.empty() ? "." : "; the game before it is " +
                                                                                 backup.string() + "."));
  engine().LoadScene(0);
}

void SaveFileMenu::Expose(Inspector& inspector) {
  inspector.Expose("SaveFileMenu", *this)
      .Field("file", file)
      .Widgets({{"saveTx", saveCaption},
                {"loadTx", loadCaption},
                {"loadBT", confirmLoadButton},
                {"loadtx", confirmLoadCaption},
                {"notice", notice}})
      .Calls(*this, {{"SaveToFile", &SaveFileMenu::SaveToFile},
                     {"LoadFromFile", &SaveFileMenu::LoadFromFile},
                     {"RealLoadFromFile", &SaveFileMenu::RealLoadFromFile}});
}

}  // namespace cavetap
