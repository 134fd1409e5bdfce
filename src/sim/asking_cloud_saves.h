// AskingCloudSaves: a cloud slot whose sign-in waits for the player's yes or
// no, as a phone's sign-in sheet does; everything else goes straight to the
// slot it wraps (in the window, the folder slot). A yes signs in to that slot,
// a no answers the sign-in as failed.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "services/cloud_saves.h"

namespace cavetap {

class AskingCloudSaves final : public CloudSaves {
 public:
  explicit AskingCloudSaves(std::unique_ptr<CloudSaves> slot) : slot_(std::move(slot)) {}

  void Initialise(const Configuration& configuration) override { slot_->Initialise(configuration); }
  // Waits for Answer, unless already signed in.
  void SignIn(SignInCallback done) override;
  bool IsSignedIn() const override { return slot_->IsSignedIn(); }
  void Open(const std::string& name, DataSource source, ConflictPolicy policy, OpenCallback done) override {
    slot_->Open(name, source, policy, std::move(done));
  }
  void Read(const Metadata& game, ReadCallback done) override { slot_->Read(game, std::move(done)); }
  void Commit(const Metadata& game, std::vector<std::uint8_t> bytes, const MetadataUpdate& update,
              CommitCallback done) override {
    slot_->Commit(game, std::move(bytes), update, std::move(done));
  }

  // Whether a sign-in waits for the player.
  bool asking() const;
  // The player's answer to every waiting sign-in.
  void Answer(bool yes);

 private:
  std::unique_ptr<CloudSaves> slot_;
  mutable std::mutex mutex_;
  std::vector<SignInCallback> waiting_;
};

}  // namespace cavetap
