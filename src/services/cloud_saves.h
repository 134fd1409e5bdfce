// CloudSaves: the cloud saved-games service as the game sees it. The player
// signs in; a saved game is then opened by name, read, and written by a commit
// of new bytes to the opened game. Every request answers later, through a
// callback, with a status: success, or one of the service's error codes,
// each with a name ("ERROR_TIMEOUT", ...).
//
// A service may answer on a thread of its own. A callback must only touch
// state that is safe to share between threads (an atomic flag, the log, data
// it owns), must not wait for the game's main thread, and must not throw. It
// may call back into the service: an open's callback typically reads or
// commits. Once the service is destroyed no callback runs, so what the
// callbacks refer to (the game's log, say) must outlive the service.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cavetap {

class CloudSaves {
 public:
  // A request's outcome. The names of the common error codes are below; a
  // service may answer with any other name of its own.
  struct Status {
    std::string name = kSuccess;

    static constexpr const char* kSuccess = "SUCCESS";
    static constexpr const char* kTimeout = "ERROR_TIMEOUT";
    static constexpr const char* kNotAuthorized = "ERROR_NOT_AUTHORIZED";  // nobody is signed in
    static constexpr const char* kNotConfigured = "ERROR_NOT_CONFIGURED";  // saved games were not enabled
    static constexpr const char* kBadInput = "ERROR_BAD_INPUT";            // a bad name, a game not opened, ...
    static constexpr const char* kInternal = "ERROR_INTERNAL";

    bool ok() const { return name == kSuccess; }
    static Status Success() { return {}; }
    static Status Error(std::string errorName) { return {std::move(errorName)}; }
    friend bool operator==(const Status&, const Status&) = default;
  };

  struct Configuration {
    bool savedGames = false;  // requests for saved games are refused unless enabled
    bool debugLog = false;    // the service's own log of every request
    friend bool operator==(const Configuration&, const Configuration&) = default;
  };

  // Where an open looks for the saved game.
  enum class DataSource { CacheOrNetwork, NetworkOnly };
  // Which version an open keeps when two devices saved different ones.
  enum class ConflictPolicy { LongestPlaytime, MostRecentlySaved };

  // A saved game as an open or a commit describes it. Only an open game
  // (`isOpen`) can be read or committed to; a commit closes it.
  struct Metadata {
    std::string name;
    bool isOpen = false;
    std::string description;
    std::chrono::milliseconds playedTime{0};
    friend bool operator==(const Metadata&, const Metadata&) = default;
  };

  // What a commit changes besides the bytes; each part left empty stays as it was.
  struct MetadataUpdate {
    std::optional<std::string> description;
    std::optional<std::vector<std::uint8_t>> coverImage;
    std::optional<std::chrono::milliseconds> playedTime;
    bool changesNothing() const { return !description && !coverImage && !playedTime; }
    friend bool operator==(const MetadataUpdate&, const MetadataUpdate&) = default;
  };

  using SignInCallback = std::function<void(bool signedIn)>;
  using OpenCallback = std::function<void(Status, Metadata)>;
  using ReadCallback = std::function<void(Status, std::vector<std::uint8_t>)>;  // no bytes: nothing saved yet
  using CommitCallback = std::function<void(Status, Metadata)>;

  CloudSaves() = default;
  CloudSaves(const CloudSaves&) = delete;
  CloudSaves& operator=(const CloudSaves&) = delete;
  virtual ~CloudSaves() = default;

  // Sets the client up. May be called again (each scene does); the last call counts.
  virtual void Initialise(const Configuration& configuration) = 0;

  // Signs the local player in; the callback says whether that worked.
  virtual void SignIn(SignInCallback done) = 0;
  virtual bool IsSignedIn() const = 0;

  // Opens the saved game `name`; one that was never saved opens empty.
  virtual void Open(const std::string& name, DataSource source, ConflictPolicy policy, OpenCallback done) = 0;
  virtual void Read(const Metadata& game, ReadCallback done) = 0;
  virtual void Commit(const Metadata& game, std::vector<std::uint8_t> bytes, const MetadataUpdate& update,
                      CommitCallback done) = 0;
};

}  // namespace cavetap
