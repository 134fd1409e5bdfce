#include "desktop/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <system_error>

#include "desktop/backups.h"
#include "desktop/durable_files.h"
#include "desktop/store_location.h"
#include "engine/log.h"

namespace cavetap {
namespace {

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Runs a prepared statement that returns no rows, and makes it ready to run again.
bool StepOnce(sqlite3_stmt* statement) {
  const bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  return done;
}

std::string SetAsideName(const std::filesystem::path& path) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::filesystem::path aside = path;
  aside += std::string(".corrupt-") + stamp;
  std::error_code error;  // a name the system cannot even look up is taken as free; the rename then says why
  for (int n = 2; std::filesystem::exists(aside, error); ++n) {
    aside = path;
    aside += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
  }
  return aside.string();
}

// Renames the store file and its journal files; false if the file stays in the way.
bool SetAside(const std::filesystem::path& path, Log& log, std::string& asideName) {
  asideName = SetAsideName(path);
  std::error_code error;
  std::filesystem::rename(path, asideName, error);
  if (error) {
    log.Warning("The saved game " + path.string() + " could not be moved aside: " + error.message());
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path companion = path;
    companion += suffix;
    if (std::filesystem::exists(companion, error)) std::filesystem::rename(companion, asideName + suffix, error);
  }
  return true;
}

// True when opening failed for a reason outside the file: another program holds
// it or the device refused. Such a file may be a perfectly good saved game.
bool NotTheFilesFault(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
      return true;
    default:
      return false;
  }
}

// Reads every row of the table kv: each good one goes to `keep`, each that is
// not a value of its kind to `bad`. False if the table cannot be read.
bool ReadRows(sqlite3* db, const std::function<void(std::string, StoredValue)>& keep,
              const std::function<void(const std::string&, std::string_view)>& bad) {
  sqlite3_stmt* rows = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM kv", -1, &rows, nullptr) != SQLITE_OK) return false;
  int step;
  while ((step = sqlite3_step(rows)) == SQLITE_ROW) {
    const auto* keyText = sqlite3_column_text(rows, 0);
    const auto* kindText = sqlite3_column_text(rows, 1);
    if (keyText == nullptr || kindText == nullptr) continue;
    std::string key(reinterpret_cast<const char*>(keyText));
    const std::string_view kind(reinterpret_cast<const char*>(kindText));
    const int type = sqlite3_column_type(rows, 2);
    if (kind == "int" && type == SQLITE_INTEGER) {
      const sqlite3_int64 number = sqlite3_column_int64(rows, 2);
      if (number >= INT32_MIN && number <= INT32_MAX) {
        keep(std::move(key), StoredValue{static_cast<std::int32_t>(number)});
        continue;
      }
    } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      keep(std::move(key), StoredValue{static_cast<float>(sqlite3_column_double(rows, 2))});
      continue;
    } else if (kind == "text" && type == SQLITE_TEXT) {
      const auto* text = sqlite3_column_text(rows, 2);
      keep(std::move(key), StoredValue{std::string(reinterpret_cast<const char*>(text),
                                                   static_cast<std::size_t>(sqlite3_column_bytes(rows, 2)))});
      continue;
    }
    bad(key, kind);
  }
  sqlite3_finalize(rows);
  return step == SQLITE_DONE;
}

// A file or folder of the player's loses what the group and others may do with
// it; one that is not theirs, or a link, is left alone.
void MakePrivate(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || info.st_uid != ::geteuid()) return;
  if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return;
  if ((info.st_mode & 077) != 0) ::chmod(path.c_str(), info.st_mode & 07700);
}

// Saved games made before they were kept private are open to all: the saved
// game, its journals and its backups become the player's alone to read.
void KeepPrivate(const std::filesystem::path& path) {
  for (const char* journal : {"", "-wal", "-shm"}) MakePrivate(path.string() + journal);
  const std::filesystem::path folder = Backups(path).folder();
  MakePrivate(folder);
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    MakePrivate(it->path());
  }
}

// What the message about a damaged saved game adds: the newest good backup and how to bring it back.
std::string RestoreHint(const std::filesystem::path& path) {
  const auto copies = Backups(path).List();
  if (copies.empty()) return {};
  const Backups::Copy& newest = copies.front();
  std::string command = "cavetap restore " + std::to_string(newest.number);
  std::error_code error;
  if (!std::filesystem::equivalent(path.parent_path(), DefaultStorePath().parent_path(), error) ||
      path.filename() != DefaultStorePath().filename()) {
    command += " --store " + path.string();
  }
  return " The newest good backup is " + newest.file.string() + " (" + Backups::Describe(newest) +
         "); \"" + command + "\" brings it back.";
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path, Log& log) {
  std::string error;
  auto lock = StoreLock::Take(path, error);
  if (!lock) {
    log.Warning("The saved game is left as it is: " + error + ".");
    return nullptr;
  }
  return Open(std::move(*lock), log);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(StoreLock lock, Log& log) {
  auto store = OpenLocked(lock, log);
  if (store) store->lock_.emplace(std::move(lock));
  return store;
}

std::unique_ptr<SqliteStore> SqliteStore::OpenLocked(StoreLock& lock, Log& log) {
  const std::filesystem::path& path = lock.store();

  // A file of no bytes opens as an empty store; unless its write-ahead log
  // brings rows back, the game that was there is gone, and the log says so.
  std::error_code sizeError;
  const bool emptyFile = std::filesystem::is_regular_file(path, sizeError) &&
                         std::filesystem::file_size(path, sizeError) == 0 && !sizeError;

  for (int attempt = 0; attempt < 2; ++attempt) {
    // A new saved game is the player's alone to read (SQLite gives its journals the same permissions).
    if (const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string problem;
    int code = opened;
    std::unique_ptr<SqliteStore> store;
    if (opened != SQLITE_OK) {
      problem = ErrorOf(db);
      sqlite3_close(db);
    } else {
      store.reset(new SqliteStore(db, path, log));
      const auto refused = store->Prepare();
      if (!refused) {
        if (emptyFile && attempt == 0 && store->size() == 0) {
          log.Warning("The saved game " + path.string() + " is an empty file; a new game begins.");
        }
        KeepPrivate(path);
        return store;
      }
      problem = *refused;
      code = sqlite3_errcode(db);
      store.reset();
    }
    if (attempt == 1) break;
    if (NotTheFilesFault(code)) {
      log.Warning("The saved game " + path.string() + " cannot be opened now (" + problem + "); it is left as it is.");
      return nullptr;
    }
    std::string aside;
    std::error_code lookup;
    if (!std::filesystem::exists(path, lookup) || !SetAside(path, log, aside)) {
      log.Warning("The saved game " + path.string() + " cannot be used (" + problem + ").");
      return nullptr;
    }
    log.Warning("The saved game " + path.string() + " could not be read (" + problem + "); it was kept as " +
                aside + " and a new game begins." + RestoreHint(path));
  }
  log.Warning("No saved game can be kept at " + path.string() + ".");
  return nullptr;
}

std::optional<std::string> SqliteStore::Prepare() {
  sqlite3_busy_timeout(db_, 2000);
  if (!Exec(db_, "PRAGMA journal_mode=WAL") || !Exec(db_, "PRAGMA synchronous=NORMAL")) return ErrorOf(db_);

  // A damaged file must be noticed now, not halfway through a game.
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return ErrorOf(db_);
  std::string verdict;
  if (sqlite3_step(check) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(check, 0);
    verdict = text ? reinterpret_cast<const char*>(text) : "";
  } else {
    verdict = ErrorOf(db_);
  }
  sqlite3_finalize(check);
  if (verdict != "ok") return "integrity check: " + verdict;

  if (!Exec(db_, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) "
                 "WITHOUT ROWID")) {
    return ErrorOf(db_);
  }

  const bool read = ReadRows(
      db_, [this](std::string key, StoredValue value) { Preload(std::move(key), std::move(value)); },
      [this](const std::string& key, std::string_view kind) {
        log_.Warning("The saved value \"" + key + "\" is not a valid " + std::string(kind) + "; it is ignored.");
      });
  if (!read) return ErrorOf(db_);

  const auto prepare = [this](const char* sql, sqlite3_stmt*& statement) {
    return sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK;
  };
  if (!prepare("BEGIN IMMEDIATE", begin_) || !prepare("COMMIT", commit_) ||
      !prepare("INSERT INTO kv (key, kind, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
               upsert_)) {
    return ErrorOf(db_);
  }
  return std::nullopt;
}

SqliteStore::~SqliteStore() {
  Commit();
  for (sqlite3_stmt* statement : {begin_, commit_, upsert_}) sqlite3_finalize(statement);
  // Closing the last connection checkpoints the log into the file and syncs it.
  sqlite3_close(db_);
}

bool SqliteStore::Persist(bool wiped, const std::vector<Write>& writes) {
  bool ok = StepOnce(begin_);
  if (ok && wiped) ok = Exec(db_, "DELETE FROM kv");
  for (std::size_t i = 0; ok && i < writes.size(); ++i) {
    const Write& write = writes[i];
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, write.key->data(), static_cast<int>(write.key->size()), SQLITE_STATIC);
    const std::string_view kind = KindName(*write.value);
    sqlite3_bind_text(upsert_, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
    if (const auto* number = std::get_if<std::int32_t>(write.value)) {
      sqlite3_bind_int(upsert_, 3, *number);
    } else if (const auto* real = std::get_if<float>(write.value)) {
      sqlite3_bind_double(upsert_, 3, *real);
    } else {
      const auto& text = std::get<std::string>(*write.value);
      sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    ok = sqlite3_step(upsert_) == SQLITE_DONE;
  }
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (ok) ok = StepOnce(commit_);
  if (!ok) {
    // Said once, when saving stops working, not at every frame that tries again.
    if (!commitsFailing()) {
      log_.Warning("Progress cannot be saved (" + ErrorOf(db_) +
                   "); the game plays on and keeps trying, but what is not saved is lost if it closes.");
    }
    Exec(db_, "ROLLBACK");
    return false;
  }
  if (commitsFailing()) log_.Info("Progress is saved again.");
  if (std::chrono::steady_clock::now() - lastSync_ >= kSyncInterval) Sync();
  SavedFilesChanged();
  return true;
}

void SqliteStore::Sync() {
  // A checkpoint syncs the log first, then copies it into the file and syncs that.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  lastSync_ = std::chrono::steady_clock::now();
}

}  // namespace cavetap

namespace cavetap {

std::filesystem::path SqliteStore::BackUp(std::string_view kind, double playSeconds, std::string& error) {
  return Backups(path_).Take(db_, kind, playSeconds, error);
}

std::optional<std::vector<std::pair<std::string, StoredValue>>> SqliteStore::ReadKeys(
    const std::filesystem::path& path, std::string& error) {
  sqlite3* db = nullptr;
  std::vector<std::pair<std::string, StoredValue>> keys;
  bool read = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  if (read) {
    read = ReadRows(
        db, [&keys](std::string key, StoredValue value) { keys.emplace_back(std::move(key), std::move(value)); },
        [&](const std::string& key, std::string_view kind) {
          if (error.empty()) error = "the value \"" + key + "\" is not a valid " + std::string(kind);
        });
  }
  if (!read) {
    error = ErrorOf(db);
    // Why the system refused, when it did: "unable to open database file (Permission denied)".
    if (const int code = db ? sqlite3_system_errno(db) : 0; code != 0) error += " (" + std::string(std::strerror(code)) + ")";
  }
  sqlite3_close(db);
  if (!error.empty()) return std::nullopt;
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return keys;
}

}  // namespace cavetap
