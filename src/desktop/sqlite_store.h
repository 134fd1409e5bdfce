// SqliteStore: the key-value store kept in an SQLite file on the device.
// Each frame's writes are one transaction in write-ahead-log mode, so a commit
// survives a crash or a kill of the game the moment it returns; the log is
// pushed all the way to the disk at least every 5 seconds and at close, so a
// power loss costs at most those seconds. A file that cannot be read as a store
// is reported, set aside under a new name (never deleted) and a fresh store
// takes its place; the report names the newest good backup (see Backups) and
// the command that brings it back.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cavetap {

class Log;

class SqliteStore final : public KeyValueStore {
 public:
  // Opens or creates the store at `path` (and its folder). Returns nullptr only
  // when not even a fresh store can be made there; the log says why.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path, Log& log);
  ~SqliteStore() override;

  void Sync() override;
  // A copy among the backups beside the store file (see Backups).
  std::filesystem::path BackUp(std::string_view kind, double playSeconds, std::string& error) override;

  // Every key of the store file at `path`, sorted, read without changing the
  // file; nothing, and why in `error`, when it cannot be read whole.
  static std::optional<std::vector<std::pair<std::string, StoredValue>>> ReadKeys(const std::filesystem::path& path,
                                                                                 std::string& error);

  static constexpr std::chrono::seconds kSyncInterval{5};

  // While it lives, tells whether a store is open on the file at `path` in
  // any process (an open store holds a shared lock on its file), and keeps
  // stores that open meanwhile from claiming it: what a command that rewrites
  // a saved game checks first, so it never writes under a running game.
  class Exclusive {
   public:
    explicit Exclusive(const std::filesystem::path& path);
    ~Exclusive();
    Exclusive(const Exclusive&) = delete;
    Exclusive& operator=(const Exclusive&) = delete;
    bool inUse() const { return inUse_; }

   private:
    int fd_ = -1;
    bool inUse_ = false;
  };

 protected:
  bool Persist(bool wiped, const std::vector<Write>& writes) override;

 private:
  SqliteStore(sqlite3* db, std::filesystem::path path, Log& log) : db_(db), path_(std::move(path)), log_(log) {}
  // Prepares the schema and reads every row; an error message on failure.
  std::optional<std::string> Prepare();
  void MarkInUse();

  sqlite3* db_;
  std::filesystem::path path_;
  Log& log_;
  // Every frame's statements, prepared once.
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::chrono::steady_clock::time_point lastSync_ = std::chrono::steady_clock::now();
  int inUse_ = -1;  // the file, locked shared while the store is open
};

}  // namespace cavetap
