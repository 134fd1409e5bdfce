// SqliteStore: the key-value store kept in an SQLite file on the device.
// Each frame's writes are one transaction in write-ahead-log mode, so a commit
// survives a crash or a kill of the game the moment it returns; the log is
// pushed all the way to the disk at least every 5 seconds and at close, so a
// power loss costs at most those seconds. A file that cannot be read as a store
// is reported, set aside under a new name (never deleted) and a fresh store
// takes its place; the report names the newest good backup (see Backups) and
// the command that brings it back. An open store holds the file's StoreLock,
// so no other game or command writes it meanwhile.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/store_lock.h"
#include "services/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cavetap {

class Log;

class SqliteStore final : public KeyValueStore {
 public:
  // Opens or creates the store at `path` (and its folder), taking its lock.
  // Returns nullptr when another process holds the lock, when the file cannot
  // be opened for a reason other than its content (a permission), or when not
  // even a fresh store can be made there; the log says why.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path, Log& log);
  // The same on the store whose lock the caller already took.
  static std::unique_ptr<SqliteStore> Open(StoreLock lock, Log& log);
  ~SqliteStore() override;

  void Sync() override;
  // A copy among the backups beside the store file (see Backups).
  std::filesystem::path BackUp(std::string_view kind, double playSeconds, std::string& error) override;

  // Every key of the store file at `path`, sorted, read without changing the
  // file; nothing, and why in `error`, when it cannot be read whole.
  static std::optional<std::vector<std::pair<std::string, StoredValue>>> ReadKeys(const std::filesystem::path& path,
                                                                                 std::string& error);

  static constexpr std::chrono::seconds kSyncInterval{5};

 protected:
  bool Persist(bool wiped, const std::vector<Write>& writes) override;

 private:
  SqliteStore(sqlite3* db, std::filesystem::path path, Log& log) : db_(db), path_(std::move(path)), log_(log) {}
  // Opens the file under `lock`; nullptr, with the log saying why, if that fails.
  static std::unique_ptr<SqliteStore> OpenLocked(StoreLock& lock, Log& log);
  // Prepares the schema and reads every row; an error message on failure.
  std::optional<std::string> Prepare();

  sqlite3* db_;
  std::filesystem::path path_;
  Log& log_;
  // Every frame's statements, prepared once.
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::chrono::steady_clock::time_point lastSync_ = std::chrono::steady_clock::now();
  std::optional<StoreLock> lock_;  // held while the store is open, released after the file is closed
};

}  // namespace cavetap
