/*
 * Runs each cloud save or load as a chain of service callbacks and a sequence that polls once a
 * frame. The callbacks meet in the Inbox, where a request ends through one Finish: it stores the
 * result, lowers the in-flight count and then raises the request's flag. SaveSequence and
 * LoadSequence wait for that flag before they act on the answer. A loaded text goes to LoadRecord,
 * which parses all of it before it stores a field and reloads the scene last.
 */
#include "cloud/cloud_save_flow.h"

#include <atomic>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "engine/audio_source.h"
#include "cloud/cloud_record.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/utf8.h"
#include "state/data_controller.h"
#include "toolkit/if_set.h"

namespace cavetap {
namespace {

using Status = CloudSaves::Status;
using Metadata = CloudSaves::Metadata;


std::string YesNo(bool value) { return value ? "true" : "false"; }

// Pairs a getter with a setter that turns down whatever text it is given; the string the setter
// returns is the reason.
Inspector::Property ReadOnly(std::string name, std::function<std::string()> read) {
  return {std::move(read), [name = std::move(name)](std::string_view) -> std::optional<std::string> {
            return name + " is set by the cloud save itself and cannot be set";
          }};
}

}  // namespace

// One load in flight: its text, handed to the waiting sequence by `done`.
struct CloudSaveFlow::LoadRequest {
  std::optional<std::string> text;  // nothing: the load brought no record
  std::atomic<bool> done{false};
};

// One save in flight: whether its commit went through, handed to the saved
// panel's sequence by `done`.
struct CloudSaveFlow::SaveRequest {
  // Needs no atomic of its own: it is written before done is released and read after done is
  // acquired.
  bool saved = false;
  std::atomic<bool> done{false};
};

// What the service's callbacks touch: the service, the log, and atomics.
struct CloudSaveFlow::Inbox : std::enable_shared_from_this<Inbox> {
  Inbox(CloudSaves& cloud, Log& log) : cloud(cloud), log(log) {}

  // Held by reference, so the service and the log must outlive a pending callback; the callbacks
  // keep only the Inbox alive.
  CloudSaves& cloud;
  Log& log;
  std::atomic<int> inFlight{0};  // saves and loads not yet ended

  void Begin() { inFlight.fetch_add(1); }
  void End() { inFlight.fetch_sub(1); }

  // A failed open ends the request here, since no commit follows; otherwise OnGameSave ends it, so
  // the count drops once either way.
  void OnFileOpenToSave(const std::shared_ptr<SaveRequest>& request, const Status& status, const Metadata& game,
                        std::vector<std::uint8_t> bytes) {
    if (!status.ok()) {
      log.Warning("Error opening Saved Game" + status.name);
      Finish(*request, false);
      return;
    }
    // The callback holds the Inbox and the request, so both last until the answer even if the flow
    // is gone by then.
    cloud.Commit(game, std::move(bytes), CloudSaves::MetadataUpdate{},
                 [self = shared_from_this(), request](Status answer, Metadata saved) {
                   self->OnGameSave(*request, answer, saved);
                 });
  }

  void OnGameSave(SaveRequest& request, const Status& status, const Metadata&) {
    if (!status.ok()) log.Warning("Error Saving" + status.name);
    Finish(request, status.ok());
  }

  void Finish(SaveRequest& request, bool saved) {
    request.saved = saved;
    // The count drops before the flag rises, so a sequence that sees done no longer finds its own
    // request counted in isProcessing.
    End();
    request.done.store(true, std::memory_order_release);
  }

  void OnFileOpenToLoad(const std::shared_ptr<LoadRequest>& request, const Status& status, const Metadata& game) {
    if (!status.ok()) {
      log.Warning("Error opening Saved Game" + status.name);
      Finish(*request, std::nullopt);
      return;
    }
    cloud.Read(game, [self = shared_from_this(), request](Status answer, std::vector<std::uint8_t> bytes) {
      self->OnGameLoad(*request, answer, bytes);
    });
  }

  void OnGameLoad(LoadRequest& request, const Status& status, const std::vector<std::uint8_t>& bytes) {
    if (!status.ok()) {
      log.Warning("Error Saving" + status.name);
      Finish(request, std::nullopt);
    } else if (bytes.empty()) {
      // A saved game without bytes is handled like a failed read: no text, so the sequence shows
      // the not-yet panel.
      log.Info("No Data saved to the cloud");
      Finish(request, std::nullopt);
    } else {
      Finish(request, DecodeUtf8(bytes));
    }
  }

  // The text goes first, the flag last: whoever sees the flag sees the text.
  void Finish(LoadRequest& request, std::optional<std::string> text) {
    request.text = std::move(text);
    End();
    request.done.store(true, std::memory_order_release);
  }
};

CloudSaveFlow::CloudSaveFlow(DataController& data, CloudSaves& cloud)
    : data_(data), cloud_(cloud), inbox_(std::make_shared<Inbox>(cloud, data.log())) {}

bool CloudSaveFlow::isProcessing() const { return inbox_->inFlight.load() > 0; }

bool CloudSaveFlow::isAuthenticated() const { return cloud_.IsSignedIn(); }

void CloudSaveFlow::Wake() { cloud_.Initialise({.savedGames = true, .debugLog = false}); }

void CloudSaveFlow::Start() {
  ShowIfSet(notYetPanel, false);
  ShowIfSet(savedPanel, false);
}

void CloudSaveFlow::Login() {
  cloud_.SignIn([inbox = inbox_](bool signedIn) {
    if (!signedIn) inbox->log.Info("Fail Login");
  });
}

void CloudSaveFlow::CloseNotYet() { ShowIfSet(notYetPanel, false); }

void CloudSaveFlow::ShowNotYet() {
  PlayIfSet(refusalSound);
  ShowIfSet(notYetPanel, true);
}

// The sign-in callback does nothing but log a failure, so the refused request is not taken up
// again; the player has to press the button once more.
void CloudSaveFlow::Refuse() {
  Login();
  ShowNotYet();
}

// ---- Saving ----

void CloudSaveFlow::SaveButton() {
  std::string record = BuildCloudRecord(data_);
  // Set from the record just built, so they read 45 and 188 even when SaveToCloud then refuses.
  buildingRowsDone = kCloudRecordBuildings;
  characterRowsDone = kCloudRecordCharacters;
  SaveToCloud(std::move(record));
}

void CloudSaveFlow::SaveToCloud(std::string dataToSave) {
  // Signing in is the sole condition: a request in flight does not hold back a save, as it does a
  // load.
  if (!cloud_.IsSignedIn()) {
    Refuse();
    return;
  }
  loadedData_ = std::move(dataToSave);
  // Counted before Open, because a callback that answered at once would otherwise lower the count
  // first.
  inbox_->Begin();
  // Each save carries its own bytes, so a later save cannot change what an earlier one commits.
  std::vector<std::uint8_t> bytes = EncodeUtf8(loadedData_);
  const auto request = std::make_shared<SaveRequest>();
  cloud_.Open(kSavedGameName, kDataSource, kConflictPolicy,
              [inbox = inbox_, request, bytes = std::move(bytes)](Status status, Metadata game) {
                inbox->OnFileOpenToSave(request, status, game, bytes);
              });
  if (saveConfirmation != nullptr) saveConfirmation->AskToCloudSave();
  StartSequence(SaveSequence(request));
}

// The request is taken by value, so the coroutine frame owns a share of it across each co_await.
Task CloudSaveFlow::SaveSequence(std::shared_ptr<SaveRequest> request) {
  // The saved panel tells the truth: it waits for the commit's answer.
  while (!request->done.load(std::memory_order_acquire)) co_await NextFrame();
  if (!request->saved) {
    ShowNotYet();
    co_return;
  }
  ShowIfSet(savedPanel, true);
  co_await WaitSeconds(3);
  ShowIfSet(savedPanel, false);
}

// ---- Loading ----

void CloudSaveFlow::LoadButton() {
  LoadFromCloud([this](const std::string& dataToLoad) { LoadRecord(dataToLoad); });
}

void CloudSaveFlow::LoadFromCloud(std::function<void(const std::string&)> afterLoadAction) {
  // A save in flight blocks a load as well, since isProcessing counts both kinds.
  if (cloud_.IsSignedIn() && !isProcessing()) {
    StartSequence(LoadSequence(std::move(afterLoadAction)));
    return;
  }
  Refuse();
}

Task CloudSaveFlow::LoadSequence(std::function<void(const std::string&)> afterLoadAction) {
  const auto request = std::make_shared<LoadRequest>();
  inbox_->Begin();
  engine().log().Info("Loading game progress from the cloud.");
  cloud_.Open(kSavedGameName, kDataSource, kConflictPolicy, [inbox = inbox_, request](Status status, Metadata game) {
    inbox->OnFileOpenToLoad(request, status, game);
  });
  while (!request->done.load(std::memory_order_acquire)) co_await NextFrame();
  if (!request->text) {
    // A failed open or read, or nothing saved: the load ends without loading anything.
    ShowNotYet();
    co_return;
  }
  // The callback finished with the text before it raised the flag, so the text can be moved out
  // without a lock.
  loadedData_ = std::move(*request->text);
  if (afterLoadAction) afterLoadAction(loadedData_);
}

void CloudSaveFlow::LoadRecord(const std::string& dataToLoad) {
  auto parsed = ParseCloudRecord(dataToLoad, levelLimits);
  if (const auto* error = std::get_if<CloudRecordError>(&parsed)) {
    // A refusal resets this counter alone; the row counters keep the numbers of the last save or
    // load.
    fieldsStored = 0;
    data_.log().Warning("The cloud save was not loaded, and nothing was changed: " + error->message + ".");
    ShowNotYet();
    return;
  }
  // The values are stored before the reload below, because the fresh scene starts from them.
  ApplyCloudRecord(data_, std::get<CloudRecord>(parsed));
  buildingRowsDone = kCloudRecordBuildings;
  characterRowsDone = kCloudRecordCharacters;
  fieldsStored = static_cast<std::int32_t>(kCloudRecordFields);
  if (banner != nullptr) banner->Hide();
  engine().LoadScene(0);
}

// The last three values go through ReadOnly, so an attempt to set one gets a refusal text.
void CloudSaveFlow::Expose(Inspector& inspector) {
  inspector.Expose("GooglePlayServiceManager", *this)
      .Links({{"interfacess", saveConfirmation},
              {"admobbn", banner}})
      .Fields({{"buildcount", &buildingRowsDone},
               {"chacount", &characterRowsDone},
               {"dataNumb", &fieldsStored}})
      .Widgets({{"nopesd", refusalSound},
                {"notyetPn", notYetPanel},
                {"savedPn", savedPanel}})
      .Value("isProcessing", ReadOnly("isProcessing", [this] { return YesNo(isProcessing()); }))
      .Value("isAuthenticated", ReadOnly("isAuthenticated", [this] { return YesNo(isAuthenticated()); }))
      .Value("loadedData", ReadOnly("loadedData", [this] { return loadedData_; }))
      .Calls(*this, {{"SaveButton", &CloudSaveFlow::SaveButton},
                     {"LoadButton", &CloudSaveFlow::LoadButton},
                     {"Login", &CloudSaveFlow::Login},
                     {"CloseNotYet", &CloudSaveFlow::CloseNotYet}});
}

}  // namespace cavetap
