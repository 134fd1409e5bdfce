// ScriptedCloudSaves: a cloud saved-games service whose answers a test or the
// console decides. It keeps saved games by name in memory. A sign-in waits
// until AnswerSignIn; an open, read or commit succeeds unless FailNext armed
// an error for it, and the saved game itself can be looked at (Get) or
// replaced (Put) from outside.
//
// Like a real service it answers every request on a worker thread of its own,
// never on the caller's, so the game's callbacks meet the threading they will
// meet there. When an answer comes is up to the test:
//   - AtOnce (the default): a request made outside the worker returns once it
//     and every request its callbacks made in turn have been answered, so the
//     caller can look at the game right after;
//   - WhenTold: requests wait until AnswerNext, one at a time, oldest first;
//   - OnItsOwn: the worker answers as soon as it can while the caller goes on,
//     as a real service would.
// A request made from inside a callback is queued and answered after it.
//
// A request is answered with an error when one is armed for its kind (taken
// when the request is made), else when saved games were not enabled
// (ERROR_NOT_CONFIGURED), nobody is signed in (ERROR_NOT_AUTHORIZED) or a read
// or commit names a game that is not open (ERROR_BAD_INPUT). A commit closes
// the game; its description and played time take the update's.
//
// The destructor stops the worker: requests not yet answered are dropped, and
// no callback runs once it has returned. It must not be destroyed from inside
// one of its callbacks.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/worker.h"
#include "services/cloud_saves.h"

namespace cavetap {

class ScriptedCloudSaves final : public CloudSaves {
 public:
  enum class Answering { AtOnce, WhenTold, OnItsOwn };
  enum class Operation { Open, Read, Commit };
  // The name the game saves under, which Get and Put address unless told otherwise.
  static constexpr const char* kDefaultName = "game_save_data";

  // One open as it was asked for.
  struct OpenRequest {
    std::string name;
    DataSource source;
    ConflictPolicy policy;
    friend bool operator==(const OpenRequest&, const OpenRequest&) = default;
  };

  ScriptedCloudSaves();
  ~ScriptedCloudSaves() override;

  void Initialise(const Configuration& configuration) override;
  // Waits for AnswerSignIn, unless already signed in: then it is answered
  // (true) like any request.
  void SignIn(SignInCallback done) override;
  bool IsSignedIn() const override;
  void Open(const std::string& name, DataSource source, ConflictPolicy policy, OpenCallback done) override;
  void Read(const Metadata& game, ReadCallback done) override;
  void Commit(const Metadata& game, std::vector<std::uint8_t> bytes, const MetadataUpdate& update,
              CommitCallback done) override;

  // ---- Controls ----

  // Answers every sign-in waiting for the player: signed in, or not (a
  // failure also signs out). Returns false, and does nothing, if none waits.
  // Blocks until the callbacks have returned.
  bool AnswerSignIn(bool ok);
  void SignOut();
  // The next request of that kind answers with the error `statusName`. False
  // (nothing armed) for an empty name or the success name.
  bool FailNext(Operation operation, std::string statusName);
  // The saved game's bytes as text, or nothing if it was never saved.
  std::optional<std::string> Get(std::string_view name = kDefaultName) const;
  // Stores `text` as the saved game, as another device's commit would.
  void Put(std::string text, std::string_view name = kDefaultName);

  // When requests are answered from now on; requests already waiting keep their way.
  void SetAnswering(Answering answering);
  // WhenTold: answers the oldest waiting request and returns once its callback
  // has; false if none waits.
  bool AnswerNext();
  // Blocks until every request queued so far, and whatever follows from it,
  // is answered; requests held for AnswerNext stay held.
  void Flush();

  // ---- What a test or the console can see ----
  std::optional<Configuration> configuration() const;
  std::size_t waitingSignIns() const;
  std::size_t heldRequests() const;
  // Every open so far, oldest first.
  std::vector<OpenRequest> opens() const;
  std::optional<MetadataUpdate> lastUpdate() const;

  // "open", "read" or "commit"; nothing for any other text.
  static std::optional<Operation> ParseOperation(std::string_view text);

 private:
  struct Game {
    std::vector<std::uint8_t> bytes;
    std::string description;
    std::chrono::milliseconds playedTime{0};
  };
  using Answer = std::function<void()>;

  // Queues `answer` as the current way of answering says, and waits if it says so.
  void Submit(Answer answer);
  // The error armed for `operation`, taken; nothing if none.
  std::optional<std::string> TakeFailure(Operation operation);
  // With mutex_ held: why a request on `game` cannot be answered, if it cannot.
  std::optional<Status> Refusal(const Metadata* game) const;

  mutable std::mutex mutex_;
  std::deque<Answer> held_;  // waiting for AnswerNext
  Answering answering_ = Answering::AtOnce;

  std::optional<Configuration> configuration_;
  bool signedIn_ = false;
  std::vector<SignInCallback> waitingSignIns_;
  std::array<std::optional<std::string>, 3> failNext_;
  std::map<std::string, Game, std::less<>> games_;
  std::vector<OpenRequest> opens_;
  std::optional<MetadataUpdate> lastUpdate_;

  Worker worker_{Worker::AtStop::DropQueued};  // last: starts once everything above is ready
};

}  // namespace cavetap
