// CloudSaveFlow: the cloud save. It moves the cloud record (see
// cloud/cloud_record.h) to and from the saved game "game_save_data" of the
// cloud saved-games service: a save opens the game and commits the record, a
// load opens it, reads it and, once the read is in, checks the record, stores
// it and reloads the game scene so that everything starts again from it. The
// player signs in on demand. Two small panels say what happened: the not-yet
// panel, with the refusal sound, when the player is not signed in, a load is
// already running, a load brought nothing usable or a save failed; the saved
// panel for three seconds once the service has taken a save.
//
// The service answers on a thread of its own. Its callbacks only log and
// hand over the bytes read, through an atomic flag, to the load's timed
// sequence, which applies the record on the game's thread; what they touch is
// shared with them, so a scene reload in the middle of a request is safe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cloud/cloud_record.h"
#include "cloud/cloud_shell.h"
#include "engine/component.h"
#include "services/cloud_saves.h"

namespace cavetap {

class AudioSource;
class DataController;
class GameObject;

class CloudSaveFlow : public Component {
 public:
  CloudSaveFlow(DataController& data, CloudSaves& cloud);

  static constexpr const char* kSavedGameName = "game_save_data";
  // How both save and load open it.
  static constexpr CloudSaves::DataSource kDataSource = CloudSaves::DataSource::CacheOrNetwork;
  static constexpr CloudSaves::ConflictPolicy kConflictPolicy = CloudSaves::ConflictPolicy::LongestPlaytime;

  // Set when the scene is assembled; each may be left unset.
  SaveConfirmation* saveConfirmation = nullptr;  // the shell's save confirmation, closed as a save starts
  AudioSource* refusalSound = nullptr;           // the shell's refusal sound
  BannerSwitch* banner = nullptr;         // hidden before a load reloads the scene
  GameObject* notYetPanel = nullptr;
  GameObject* savedPanel = nullptr;
  CloudRecordLimits levelLimits;     // the rows' highest levels, which a loaded record must keep to

  // The record writer's and reader's counters: the building and character
  // rows written or stored last, and the fields stored by the last load (505,
  // or 0 when its record was refused).
  std::int32_t buildingRowsDone = 0;
  std::int32_t characterRowsDone = 0;
  std::int32_t fieldsStored = 0;

  // True from the start of a cloud save or load until its service answers end
  // it. Overlapping saves keep it true until the last one is answered.
  bool isProcessing() const;
  // The record being saved, or the record last read.
  const std::string& loadedData() const { return loadedData_; }
  // Whether the service reports the player as signed in.
  bool isAuthenticated() const;

  // The save and load confirmation buttons.
  void SaveButton();
  void LoadButton();
  // The load callback of LoadButton: checks the whole record, stores it and
  // reloads the scene; a bad record changes nothing and shows the not-yet panel.
  void LoadRecord(const std::string& dataToLoad);

  void SaveToCloud(std::string dataToSave);
  // Calls `afterLoadAction` with the text read, unless the load fails.
  void LoadFromCloud(std::function<void(const std::string&)> afterLoadAction);
  void Login();
  void CloseNotYet();

  void Wake() override;
  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  struct Inbox;
  struct LoadRequest;
  struct SaveRequest;

  // Plays the refusal sound and shows the not-yet panel.
  void ShowNotYet();
  // Refuses a save or load: starts the sign-in, then as ShowNotYet.
  void Refuse();
  Task SaveSequence(std::shared_ptr<SaveRequest> request);
  Task LoadSequence(std::function<void(const std::string&)> afterLoadAction);

  DataController& data_;
  CloudSaves& cloud_;
  std::shared_ptr<Inbox> inbox_;  // shared with the service's callbacks
  std::string loadedData_;
};

}  // namespace cavetap
