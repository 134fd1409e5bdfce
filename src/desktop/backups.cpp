#include "desktop/backups.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/decimal.h"

namespace cavetap {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kCopySuffix = ".db";
constexpr std::string_view kPartialSuffix = ".partial";
constexpr int kSerialDigits = 6;

// A copy's file name: "000012-hourly.db", the serial number first so names sort by age.
struct CopyName {
  int serial;
  std::string kind;
};

std::optional<CopyName> ParseCopyName(const std::string& name) {
  // At least six digits, then "-", a kind, ".db".
  const std::size_t dash = name.find('-');
  if (dash == std::string::npos || dash < kSerialDigits || !name.ends_with(kCopySuffix) ||
      name.size() <= dash + 1 + kCopySuffix.size() ||
      !std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dash), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const auto serial = ParseInt32(std::string_view(name).substr(0, dash));
  if (!serial) return std::nullopt;
  std::string kind = name.substr(dash + 1, name.size() - dash - 1 - kCopySuffix.size());
  const bool known = std::any_of(Backups::kKinds.begin(), Backups::kKinds.end(),
                                 [&](const Backups::Kind& each) { return each.name == kind; });
  if (!known) return std::nullopt;
  return CopyName{*serial, std::move(kind)};
}

std::string SerialText(int serial) {
  std::string text = std::to_string(serial);
  return std::string(kSerialDigits - std::min<std::size_t>(text.size(), kSerialDigits), '0') + text;
}

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// The copies' files in the folder, oldest first.
std::vector<std::pair<CopyName, fs::path>> CopyFiles(const fs::path& folder) {
  std::vector<std::pair<CopyName, fs::path>> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (auto name = ParseCopyName(it->path().filename().string())) files.emplace_back(std::move(*name), it->path());
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first.serial < b.first.serial; });
  return files;
}

// Makes a rename in `folder` survive a power loss.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool SyncFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// Copies `source` into a new file at `target`: the whole database in one step,
// turned into an ordinary single file, with the kind and play time noted.
std::string CopyDatabase(sqlite3* source, const fs::path& target, std::string_view kind, double playSeconds) {
  // A new file, the player's alone to read, never one already there or a link placed at its name.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::string("the copy cannot be made: ") + std::strerror(errno);
  ::close(fd);
  sqlite3* copy = nullptr;
  if (sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::string problem = ErrorOf(copy);
    sqlite3_close(copy);
    return problem;
  }
  std::string problem;
  // The copy is a file no one reads until it is renamed into place, so it is
  // written without syncs and synced once, whole, before the rename.
  sqlite3_exec(copy, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
  sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
  if (backup == nullptr) {
    problem = ErrorOf(copy);
  } else {
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) problem = sqlite3_errstr(stepped);
  }
  // The live store is in write-ahead-log mode; its copy is one plain file.
  if (problem.empty() && sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    problem = ErrorOf(copy);
  }
  if (problem.empty()) {
    sqlite3_stmt* note = nullptr;
    const bool noted =
        sqlite3_exec(copy, "CREATE TABLE IF NOT EXISTS backup_info (kind TEXT NOT NULL, play_seconds REAL NOT NULL)",
                     nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(copy, "DELETE FROM backup_info", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(copy, "INSERT INTO backup_info VALUES (?1, ?2)", -1, &note, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(note, 1, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC) == SQLITE_OK &&
        sqlite3_bind_double(note, 2, playSeconds) == SQLITE_OK && sqlite3_step(note) == SQLITE_DONE;
    if (!noted) problem = ErrorOf(copy);
    sqlite3_finalize(note);
  }
  if (sqlite3_close(copy) != SQLITE_OK && problem.empty()) problem = "the copy could not be closed";
  if (problem.empty() && !SyncFile(target)) problem = "the copy could not be pushed to the disk";
  return problem;
}

// What a copy says about itself, or nothing when it is not a whole saved game.
std::optional<Backups::Copy> ReadCopy(const fs::path& file, const CopyName& name) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return std::nullopt;
  }
  Backups::Copy copy;
  copy.kind = name.kind;
  copy.file = file;
  bool good = false;
  sqlite3_stmt* query = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW) {
    const auto* verdict = sqlite3_column_text(query, 0);
    good = verdict != nullptr && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
  }
  sqlite3_finalize(query);
  query = nullptr;
  if (good && sqlite3_prepare_v2(db, "SELECT play_seconds FROM backup_info", -1, &query, nullptr) == SQLITE_OK &&
      sqlite3_step(query) == SQLITE_ROW) {
    copy.playSeconds = sqlite3_column_double(query, 0);
  } else {
    good = false;
  }
  sqlite3_finalize(query);
  query = nullptr;
  if (good && sqlite3_prepare_v2(db, "SELECT kind, value FROM kv WHERE key = 'gold'", -1, &query, nullptr) == SQLITE_OK) {
    const int step = sqlite3_step(query);
    if (step == SQLITE_ROW && sqlite3_column_type(query, 1) == SQLITE_TEXT) {
      copy.gold = ParseInt64(reinterpret_cast<const char*>(sqlite3_column_text(query, 1)));
    } else if (step != SQLITE_DONE && step != SQLITE_ROW) {
      good = false;
    }
  } else {
    good = false;
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
  if (!good) return std::nullopt;
  return copy;
}

}  // namespace

Backups::Backups(const fs::path& storePath)
    : folder_(storePath.parent_path() / (storePath.stem().string() + "-backups")) {}

fs::path Backups::Take(sqlite3* source, std::string_view kind, double playSeconds, std::string& error) const {
  error.clear();
  const auto known = std::find_if(kKinds.begin(), kKinds.end(), [&](const Kind& each) { return each.name == kind; });
  if (known == kKinds.end()) {
    error = "there is no kind of backup called \"" + std::string(kind) + "\"";
    return {};
  }
  std::error_code failure;
  // The copies are the player's alone, and so are their names.
  if (fs::create_directories(folder_, failure)) fs::permissions(folder_, fs::perms::owner_all, failure);
  if (failure) {
    error = "the folder " + folder_.string() + " cannot be made: " + failure.message();
    return {};
  }
  // What a kill left halfway is never a copy; it goes now (the store's lock
  // keeps any other game from taking a copy meanwhile).
  for (fs::directory_iterator it(folder_, failure), end; !failure && it != end; it.increment(failure)) {
    if (it->path().filename().string().find(kPartialSuffix) != std::string::npos) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
  const auto existing = CopyFiles(folder_);
  if (!existing.empty() && existing.back().first.serial == std::numeric_limits<int>::max()) {
    error = "the backups in " + folder_.string() + " have used up their numbers";
    return {};
  }
  const int serial = existing.empty() ? 1 : existing.back().first.serial + 1;
  const fs::path file = folder_ / (SerialText(serial) + "-" + std::string(kind) + std::string(kCopySuffix));
  // A name of this process's own: no other one writes or clears it.
  fs::path partial = file;
  partial += "." + std::to_string(::getpid()) + std::string(kPartialSuffix);

  if (std::string problem = CopyDatabase(source, partial, kind, playSeconds); !problem.empty()) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    error = "the saved game could not be copied to " + file.string() + ": " + problem;
    return {};
  }
  fs::rename(partial, file, failure);
  if (failure) {
    error = "the copy could not be put in place as " + file.string() + ": " + failure.message();
    return {};
  }
  SyncFolder(folder_);

  // The oldest copies of this kind beyond the number kept make room.
  std::vector<fs::path> ofKind;
  for (const auto& [name, path] : CopyFiles(folder_)) {
    if (name.kind == kind) ofKind.push_back(path);
  }
  for (std::size_t i = 0; i + static_cast<std::size_t>(known->kept) < ofKind.size(); ++i) {
    std::error_code ignored;
    fs::remove(ofKind[i], ignored);
  }
  return file;
}

std::vector<Backups::Copy> Backups::List() const {
  std::vector<Copy> copies;
  auto files = CopyFiles(folder_);
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    if (auto copy = ReadCopy(it->second, it->first)) {
      copy->number = static_cast<int>(copies.size()) + 1;
      copies.push_back(std::move(*copy));
    }
  }
  return copies;
}

std::string Backups::Describe(const Copy& copy) {
  std::string playTime = "-";
  if (copy.playSeconds >= 0 && copy.playSeconds < 1e12) {
    const auto seconds = std::llround(copy.playSeconds);
    playTime = std::to_string(seconds / 3600) + ":" + FormatTwoDigits(seconds / 60 % 60) + ":" +
               FormatTwoDigits(seconds % 60);
  }
  return std::to_string(copy.number) + " " + playTime + " " + (copy.gold ? std::to_string(*copy.gold) : "-") + " " +
         copy.file.string();
}

}  // namespace cavetap
