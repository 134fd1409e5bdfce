// FolderCloudSaves: the cloud saved games of the desktop build. Each saved
// game is one file, named after it, in a folder the player chooses (by
// default $XDG_DATA_HOME/cavetap/cloud/, else ~/.local/share/cavetap/cloud/);
// a folder that a sync tool carries between machines carries the progress
// with it. Signing in succeeds when the folder exists or can be made, and can
// be written. A game never saved opens fine and reads as no bytes.
//
// A commit is atomic and durable: the bytes go to a temporary file beside the
// game, which is flushed to the device and renamed over the old file, and then
// the folder itself is flushed. A crash at any moment leaves the old file or
// the new one, never a mix; the temporary files a crash leaves behind are
// cleared at the next sign-in. The folder keeps only the bytes, so a commit
// that would change the description, cover image or played time is refused
// (ERROR_BAD_INPUT), and a game's played time reads 0. There is one copy of
// each game, so the data source and the conflict policy change nothing.
//
// Requests are answered in order on a worker thread, as a real service's
// would be. A failure of the folder answers ERROR_INTERNAL and, when a log is
// given, says why there; with the debug log on, every request is logged too.
// The destructor still answers the requests already made (a save made just
// before the game closes lands), then stops the worker; no callback runs once
// it has returned. It must not be destroyed from inside one of its callbacks.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/worker.h"
#include "services/cloud_saves.h"

namespace cavetap {

class Log;

class FolderCloudSaves final : public CloudSaves {
 public:
  // The most bytes a saved game in the folder may hold before it is refused unread.
  static constexpr std::size_t kMostBytes = 4 * 1024 * 1024;

  explicit FolderCloudSaves(std::filesystem::path folder, Log* log = nullptr);
  ~FolderCloudSaves() override;

  // $XDG_DATA_HOME/cavetap/cloud/, else ~/.local/share/cavetap/cloud/.
  static std::filesystem::path DefaultFolder();
  const std::filesystem::path& folder() const { return folder_; }

  void Initialise(const Configuration& configuration) override;
  void SignIn(SignInCallback done) override;
  bool IsSignedIn() const override { return signedIn_; }
  void Open(const std::string& name, DataSource source, ConflictPolicy policy, OpenCallback done) override;
  void Read(const Metadata& game, ReadCallback done) override;
  void Commit(const Metadata& game, std::vector<std::uint8_t> bytes, const MetadataUpdate& update,
              CommitCallback done) override;

  // Blocks until every request made so far, and every request their callbacks
  // made in turn, has been answered; for the console, whose commands must not
  // depend on how fast the worker runs. From inside a callback it returns at once.
  void Flush();

 private:
  void Submit(Worker::Job job) { worker_.Post(std::move(job)); }
  // Why a request cannot be served, if it cannot; `game` for reads and commits.
  std::optional<Status> Refusal(const std::string& name, const Metadata* game) const;
  // Makes the folder, checks that it takes a file, clears what crashes left.
  bool PrepareFolder();
  Status Failed(const std::string& what) const;
  void Debug(const std::string& what) const;

  const std::filesystem::path folder_;
  Log* const log_;
  std::atomic<bool> savedGames_{false};
  std::atomic<bool> debugLog_{false};
  std::atomic<bool> signedIn_{false};

  Worker worker_{Worker::AtStop::RunQueued};  // last: starts once everything above is ready
};

}  // namespace cavetap
