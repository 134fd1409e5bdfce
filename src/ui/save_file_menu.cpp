#include "ui/save_file_menu.h"

#include <filesystem>

#include "cloud/cloud_record.h"
#include "cloud/save_file.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/player_files.h"
#include "lang/local_manage.h"
#include "lang/text_tables.h"
#include "state/data_controller.h"
#include "toolkit/if_set.h"
#include "toolkit/label.h"
#include "ui/interface.h"

namespace cavetap {
namespace fs = std::filesystem;

void SaveFileMenu::Start() {
  if (localManage == nullptr) return;
  SetText(saveTx, localManage->fileSaveFN);
  SetText(loadTx, localManage->fileLoadFN);
  SetText(notice, "");
}

void SaveFileMenu::Tell(const std::string& text) {
  if (localManage != nullptr) SetText(notice, FillIn(text, {{"{file}", file}}));
}

void SaveFileMenu::SaveToFile() {
  if (const auto problem = WriteFileWhole(file, SaveFileText(BuildCloudRecord(data_)))) {
    engine().log().Warning("The game could not be saved to " + file + ": " + *problem + ".");
    if (localManage != nullptr) Tell(localManage->fileNotWrittenFN);
    return;
  }
  HandFileToPlayer(file);
  if (localManage != nullptr) Tell(localManage->fileSavedFN);
}

void SaveFileMenu::LoadFromFile() {
  if (shell == nullptr || localManage == nullptr) return;
  std::error_code error;
  if (!fs::is_regular_file(file, error)) {
    Tell(localManage->fileMissingFN);
    return;
  }
  SetText(notice, "");
  shell->OpenConfirmation(loadBT, FillIn(localManage->fileLoadQuestionFN, {{"{file}", file}}),
                               localManage->fileLoadWarningFN, loadtx, localManage->loadssFN);
}

void SaveFileMenu::RealLoadFromFile() {
  if (shell != nullptr) shell->CancelButton();  // the question closes
  std::string problem;
  const auto bytes = ReadFileWhole(file, problem);
  auto read = bytes ? ReadSaveFile(*bytes, limits) : SaveFileError{problem};
  if (const auto* refused = std::get_if<SaveFileError>(&read)) {
    engine().log().Warning("The save file " + file + " is refused: " + refused->message + ".");
    if (localManage != nullptr) Tell(localManage->fileDamagedFN);
    return;
  }
  engine().store().Commit();  // the copy holds the game as it is now
  const fs::path backup = engine().store().BackUp("before-import", -1, problem);
  if (backup.empty() && !problem.empty()) {
    engine().log().Warning("The game could not be backed up (" + problem + "), so " + file + " was not loaded.");
    if (localManage != nullptr) Tell(localManage->fileDamagedFN);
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
