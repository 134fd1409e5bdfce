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
#include "ui/game_shell.h"

namespace cavetap {
namespace fs = std::filesystem;

void SaveFileMenu::Start() {
  if (texts == nullptr) return;
  SetText(saveTx, texts->Get(TextId::FileSave));
  SetText(loadTx, texts->Get(TextId::FileLoad));
  SetText(notice, "");
}

void SaveFileMenu::Tell(const std::string& text) {
  if (texts != nullptr) SetText(notice, FillIn(text, {{"{file}", file}}));
}

void SaveFileMenu::SaveToFile() {
  if (const auto problem = WriteFileWhole(file, SaveFileText(BuildCloudRecord(data_)))) {
    engine().log().Warning("The game could not be saved to " + file + ": " + *problem + ".");
    if (texts != nullptr) Tell(texts->Get(TextId::FileNotWritten));
    return;
  }
  HandFileToPlayer(file);
  if (texts != nullptr) Tell(texts->Get(TextId::FileSaved));
}

void SaveFileMenu::LoadFromFile() {
  if (shell == nullptr || texts == nullptr) return;
  std::error_code error;
  if (!fs::is_regular_file(file, error)) {
    Tell(texts->Get(TextId::FileMissing));
    return;
  }
  SetText(notice, "");
  shell->OpenConfirmation(loadBT, FillIn(texts->Get(TextId::FileLoadQuestion), {{"{file}", file}}),
                               texts->Get(TextId::FileLoadWarning), loadtx, texts->Get(TextId::Load));
}

void SaveFileMenu::RealLoadFromFile() {
  if (shell != nullptr) shell->CloseConfirmation();  // the question closes
  std::string problem;
  const auto bytes = ReadFileWhole(file, problem);
  auto read = bytes ? ReadSaveFile(*bytes, limits) : SaveFileError{problem};
  if (const auto* refused = std::get_if<SaveFileError>(&read)) {
    engine().log().Warning("The save file " + file + " is refused: " + refused->message + ".");
    if (texts != nullptr) Tell(texts->Get(TextId::FileDamaged));
    return;
  }
  engine().store().Commit();  // the copy holds the game as it is now
  const fs::path backup = engine().store().BackUp("before-import", -1, problem);
  if (backup.empty() && !problem.empty()) {
    engine().log().Warning("The game could not be backed up (" + problem + "), so " + file + " was not loaded.");
    if (texts != nullptr) Tell(texts->Get(TextId::FileDamaged));
    return;
  }
  ApplyCloudRecord(data_, std::get<CloudRecord>(read));
  engine().log().Info("Loaded the save file " + file + (backup.empty() ? "." : "; the game before it is " +
                                                                                 backup.string() + "."));
  engine().LoadScene(0);
}

void SaveFileMenu::Expose(Inspector& inspector) {
  inspector.Expose("SaveFileMenu", *this)
      .Widget("saveTx", saveTx)
      .Widget("loadTx", loadTx)
      .Widget("loadBT", loadBT)
      .Widget("loadtx", loadtx)
      .Widget("notice", notice)
      .Field("file", file)
      .Call("SaveToFile", [this] { SaveToFile(); })
      .Call("LoadFromFile", [this] { LoadFromFile(); })
      .Call("RealLoadFromFile", [this] { RealLoadFromFile(); });
}

}  // namespace cavetap
