/*
 * Turns each open, read and commit into a closure that is either held for AnswerNext or posted to
 * the worker. The closure examines the configuration, the sign-in and the saved games when it
 * runs, so a held request is judged by the state at its answer, while an armed failure is fixed
 * when the request is made. Callers and worker share that state under mutex_, which is released
 * before a callback runs because callbacks may make new requests. Sign-ins made while signed out
 * skip this path and wait for AnswerSignIn.
 */
#include "sim/scripted_cloud_saves.h"

#include <utility>

namespace cavetap {
namespace {

// Gives the slot in failNext_: Open 0, Read 1, Commit 2. A further operation needs a larger array.
std::size_t Index(ScriptedCloudSaves::Operation operation) { return static_cast<std::size_t>(operation); }

}  // namespace

ScriptedCloudSaves::ScriptedCloudSaves() = default;

// Members are destroyed in reverse order, so worker_, declared last, goes first, while the mutex
// and the games its closures use still exist.
ScriptedCloudSaves::~ScriptedCloudSaves() = default;

// ---- The worker ----------------------------------------------------------------

void ScriptedCloudSaves::Submit(Answer answer) {
  Answering answering;
  {
    std::lock_guard lock(mutex_);
    answering = answering_;
    if (answering == Answering::WhenTold) {
      held_.push_back(std::move(answer));
      return;
    }
  }
  worker_.Post(std::move(answer));
  // Must come after the lock is released: the answer takes mutex_ itself, so waiting for it with
  // the lock held would never end.
  if (answering == Answering::AtOnce) worker_.Flush();
}

std::optional<std::string> ScriptedCloudSaves::TakeFailure(Operation operation) {
  std::lock_guard lock(mutex_);
  // Emptying the slot makes one armed error serve exactly one request.
  return std::exchange(failNext_[Index(operation)], std::nullopt);
}

std::optional<CloudSaves::Status> ScriptedCloudSaves::Refusal(const Metadata* game) const {
  // The order decides which error wins: reading a closed game while signed out gives
  // ERROR_NOT_AUTHORIZED, not ERROR_BAD_INPUT. Open passes null, having no opened game yet, and
  // checks the name itself.
  if (!configuration_ || !configuration_->savedGames) return Status::Error(Status::kNotConfigured);
  if (!signedIn_) return Status::Error(Status::kNotAuthorized);
  if (game != nullptr && (!game->isOpen || game->name.empty())) return Status::Error(Status::kBadInput);
  return std::nullopt;
}

// ---- The service ---------------------------------------------------------------

void ScriptedCloudSaves::Initialise(const Configuration& configuration) {
  std::lock_guard lock(mutex_);
  configuration_ = configuration;
}

void ScriptedCloudSaves::SignIn(SignInCallback done) {
  {
    std::lock_guard lock(mutex_);
    if (!signedIn_) {
      waitingSignIns_.push_back(std::move(done));
      return;
    }
  }
  Submit([done = std::move(done)] {
    if (done) done(true);
  });
}

bool ScriptedCloudSaves::IsSignedIn() const {
  std::lock_guard lock(mutex_);
  return signedIn_;
}

void ScriptedCloudSaves::Open(const std::string& name, DataSource source, ConflictPolicy policy, OpenCallback done) {
  // Taken before the request is queued, so with WhenTold a FailNext made after this call hits the
  // next open, not the one being held. TakeFailure locks mutex_, so it cannot move into the block
  // below.
  auto failure = TakeFailure(Operation::Open);
  {
    std::lock_guard lock(mutex_);
    opens_.push_back({name, source, policy});
  }
  Submit([this, name, failure = std::move(failure), done = std::move(done)] {
    Status status;
    Metadata game;
    {
      std::lock_guard lock(mutex_);
      if (failure) {
        status = Status::Error(*failure);
      } else if (auto refused = Refusal(nullptr)) {
        status = *refused;
      } else if (name.empty()) {
        status = Status::Error(Status::kBadInput);
      } else {
        // Opening adds nothing to games_: a name never saved gets an empty description and zero
        // time, and Get still finds nothing for it until a Commit or Put.
        game = {name, true, {}, std::chrono::milliseconds{0}};
        if (const auto found = games_.find(name); found != games_.end()) {
          game.description = found->second.description;
          game.playedTime = found->second.playedTime;
        }
      }
    }
    if (done) done(std::move(status), std::move(game));
  });
}

void ScriptedCloudSaves::Read(const Metadata& game, ReadCallback done) {
  Submit([this, game, failure = TakeFailure(Operation::Read), done = std::move(done)] {
    // The default status is success, so an open game with no entry in games_ answers success with
    // no bytes.
    Status status;
    std::vector<std::uint8_t> bytes;
    {
      std::lock_guard lock(mutex_);
      if (failure) {
        status = Status::Error(*failure);
      } else if (auto refused = Refusal(&game)) {
        status = *refused;
      } else if (const auto found = games_.find(game.name); found != games_.end()) {
        bytes = found->second.bytes;
      }
    }
    if (done) done(std::move(status), std::move(bytes));
  });
}

void ScriptedCloudSaves::Commit(const Metadata& game, std::vector<std::uint8_t> bytes, const MetadataUpdate& update,
                                CommitCallback done) {
  {
    std::lock_guard lock(mutex_);
    // Noted when the request is made, so lastUpdate shows it even if the commit is held or later
    // refused.
    lastUpdate_ = update;
  }
  Submit([this, game, bytes = std::move(bytes), update, failure = TakeFailure(Operation::Commit),
          done = std::move(done)]() mutable {
    Status status;
    Metadata committed;
    {
      std::lock_guard lock(mutex_);
      if (failure) {
        status = Status::Error(*failure);
      } else if (auto refused = Refusal(&game)) {
        status = *refused;
      } else {
        // Creates the entry on a first commit. Parts missing from the update keep their values:
        // with 5000 ms saved and an update holding just a description, the answer carries the new
        // description and still 5000 ms.
        Game& saved = games_[game.name];
        saved.bytes = std::move(bytes);
        if (update.description) saved.description = *update.description;
        if (update.playedTime) saved.playedTime = *update.playedTime;
        // The false marks the returned game as closed; committing with it again is refused as
        // ERROR_BAD_INPUT until the name is reopened.
        committed = {game.name, false, saved.description, saved.playedTime};
      }
    }
    if (done) done(std::move(status), std::move(committed));
  });
}

// ---- Controls ------------------------------------------------------------------

bool ScriptedCloudSaves::AnswerSignIn(bool ok) {
  std::vector<SignInCallback> waiting;
  {
    std::lock_guard lock(mutex_);
    if (waitingSignIns_.empty()) return false;
    waiting = std::exchange(waitingSignIns_, {});
    // Set before the callbacks run, so one that opens a game straight away already counts as
    // signed in.
    signedIn_ = ok;
  }
  worker_.Run([waiting = std::move(waiting), ok] {
    for (const SignInCallback& done : waiting) {
      if (done) done(ok);
    }
  });
  return true;
}

void ScriptedCloudSaves::SignOut() {
  std::lock_guard lock(mutex_);
  signedIn_ = false;
}

bool ScriptedCloudSaves::FailNext(Operation operation, std::string statusName) {
  // An error named SUCCESS would pass ok() and look like a request that worked.
  if (statusName.empty() || statusName == Status::kSuccess) return false;
  std::lock_guard lock(mutex_);
  // Arming the same operation twice before a request replaces the first error; they do not queue
  // up.
  failNext_[Index(operation)] = std::move(statusName);
  return true;
}

std::optional<std::string> ScriptedCloudSaves::Get(std::string_view name) const {
  std::lock_guard lock(mutex_);
  const auto found = games_.find(name);
  if (found == games_.end()) return std::nullopt;
  return std::string(found->second.bytes.begin(), found->second.bytes.end());
}

void ScriptedCloudSaves::Put(std::string text, std::string_view name) {
  std::lock_guard lock(mutex_);
  // Replaces the bytes alone: an existing description and played time stay. Unlike Commit, this
  // needs neither a sign-in nor enabled saved games.
  Game& saved = games_[std::string(name)];
  saved.bytes.assign(text.begin(), text.end());
}

void ScriptedCloudSaves::SetAnswering(Answering answering) {
  std::lock_guard lock(mutex_);
  // Leaves held_ alone, so requests held under WhenTold still need AnswerNext after a switch to
  // another mode.
  answering_ = answering;
}

bool ScriptedCloudSaves::AnswerNext() {
  Answer answer;
  {
    std::lock_guard lock(mutex_);
    if (held_.empty()) return false;
    // Taken out under the lock but run after it, because the answer locks mutex_ and its callback
    // may add further requests to held_.
    answer = std::move(held_.front());
    held_.pop_front();
  }
  worker_.Run(std::move(answer));
  return true;
}

void ScriptedCloudSaves::Flush() { worker_.Flush(); }

// ---- What a test or the console can see ----------------------------------------

std::optional<CloudSaves::Configuration> ScriptedCloudSaves::configuration() const {
  std::lock_guard lock(mutex_);
  return configuration_;
}

std::size_t ScriptedCloudSaves::waitingSignIns() const {
  std::lock_guard lock(mutex_);
  return waitingSignIns_.size();
}

std::size_t ScriptedCloudSaves::heldRequests() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

std::vector<ScriptedCloudSaves::OpenRequest> ScriptedCloudSaves::opens() const {
  std::lock_guard lock(mutex_);
  return opens_;
}

std::optional<CloudSaves::MetadataUpdate> ScriptedCloudSaves::lastUpdate() const {
  std::lock_guard lock(mutex_);
  return lastUpdate_;
}

std::optional<ScriptedCloudSaves::Operation> ScriptedCloudSaves::ParseOperation(std::string_view text) {
  if (text == "open") return Operation::Open;
  if (text == "read") return Operation::Read;
  if (text == "commit") return Operation::Commit;
  return std::nullopt;
}

}  // namespace cavetap
