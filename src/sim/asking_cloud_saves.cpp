/*
 * Holds sign-in callbacks until Answer passes them to the wrapped slot or calls them with false.
 */
#include "sim/asking_cloud_saves.h"

namespace cavetap {

void AskingCloudSaves::SignIn(SignInCallback done) {
  if (slot_->IsSignedIn()) {
    slot_->SignIn(std::move(done));
    return;
  }
  std::lock_guard lock(mutex_);
  waiting_.push_back(std::move(done));
}

bool AskingCloudSaves::asking() const {
  std::lock_guard lock(mutex_);
  return !waiting_.empty();
}

void AskingCloudSaves::Answer(bool yes) {
  std::vector<SignInCallback> answered;
  {
    std::lock_guard lock(mutex_);
    answered.swap(waiting_);
  }
  // Runs without the lock, since a callback may call SignIn, which takes the same mutex; such a
  // sign-in waits for the next answer.
  for (SignInCallback& done : answered) {
    if (yes) {
      slot_->SignIn(std::move(done));
    } else if (done) {
      done(false);
    }
  }
}

}  // namespace cavetap
