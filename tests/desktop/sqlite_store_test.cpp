/*
 * Puts the saved-game store through reopening, kills, damage, a foreign lock and a full disk, each
 * time on real files in a temporary folder. A test writes through the store, commits or closes it,
 * then judges the result by opening the same path again or by reading the file through a separate
 * SQLite connection. The fixture's log is part of the result: many tests count its warnings, and
 * reading them empties it, so each check covers what was logged since the previous one. Closing
 * order matters throughout, because a store commits as it closes and a reopened one must find that
 * commit.
 */
#include "desktop/sqlite_store.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "test_support.h"

#include "engine/log.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the next line
// can already read the bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A second connection to the file, behind the store's back.
class RawFile {
 public:
  // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return from the function and
  // cannot be used in a constructor.
  explicit RawFile(const fs::path& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
  ~RawFile() { sqlite3_close(db_); }
  // A copy would hold the same handle, and the connection would be closed twice.
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;

  void Exec(const std::string& sql) {
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db_);
  }
  // "kind value" as the file holds it, or "absent".
  std::string Row(const char* key) {
    // Prepares a fresh statement for each call, so each look sees the latest commit. Kind and
    // value are joined into one text, which lets a test check both at once, as in "int 1".
    sqlite3_stmt* row = nullptr;
    std::string seen = "absent";
    if (sqlite3_prepare_v2(db_, "SELECT kind || ' ' || value FROM kv WHERE key = ?1", -1, &row, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(row, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(row) == SQLITE_ROW) seen = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    } else {
      // The error text takes the row's place, so the failing comparison prints the reason.
      seen = sqlite3_errmsg(db_);
    }
    // Also reached when preparing failed: the statement is then null, and finalising null does
    // nothing.
    sqlite3_finalize(row);
    return seen;
  }

 private:
  sqlite3* db_ = nullptr;
};

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "cavetap-store-XXXXXX";
    // mkdtemp writes the folder's name over the X's, hence the writable string; each test gets a
    // folder of its own.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    path = folder / "save.db";
  }
  void TearDown() override { fs::remove_all(folder); }

  std::unique_ptr<SqliteStore> Open() { return SqliteStore::Open(path, log); }

  // The warnings written since the last look.
  std::vector<std::string> Warnings() {
    std::vector<std::string> warnings;
    // Taking the lines empties the log, so lines of other levels are dropped here too.
    for (auto& line : log.TakeLines()) {
      if (line.level == Log::Level::Warning) warnings.push_back(std::move(line.text));
    }
    return warnings;
  }

  // Everything under the original name + ".corrupt-".
  std::vector<fs::path> SetAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().starts_with("save.db.corrupt-")) found.push_back(entry.path());
    }
    return found;
  }

  // A closed store whose rows fill several pages, with more pages free for
  // later growth.
  void MakeSavedGame() {
    auto store = Open();
    ASSERT_TRUE(store);
    // 400 rows of 100 characters are 40,000 bytes of text, about ten pages of 4096. They must be
    // committed before the wipe: only pages that were once written to the file can become free
    // pages in it.
    for (int i = 0; i < 400; ++i) store->SetText("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
    store->Commit();
    store->DeleteAll();
    // The small rows need far fewer pages, and SQLite keeps the emptied ones on its free list.
    for (int i = 0; i < 100; ++i) store->SetInt("key" + std::to_string(i), i);
    store->Commit();
  }

  Log log;
  fs::path folder;
  fs::path path;
};

TEST_F(SqliteStoreTest, ValuesOfEveryKindSurviveReopening) {
  // Listed in key order, because the whole list is compared with what Sorted() returns.
  const std::vector<std::pair<std::string, StoredValue>> values = {
      {"", StoredValue{std::string("empty key")}},
      {"float", StoredValue{0.1f}},
      {"huge", StoredValue{std::numeric_limits<float>::infinity()}},
      {"max", StoredValue{INT32_MAX}},
      {"min", StoredValue{INT32_MIN}},
      {"negative zero", StoredValue{-0.0f}},
      {"nul", StoredValue{std::string("a\0b", 3)}},
      {"tiny", StoredValue{std::numeric_limits<float>::denorm_min()}},
      {"unicode", StoredValue{std::string("\xea\xb3\xa8\xeb\x93\x9c gold")}},
      {"was int", StoredValue{std::string("")}},
  };
  {
    auto store = Open();
    ASSERT_TRUE(store);
    // The key is first saved as an int, so the later empty text has to replace the kind as well as
    // the value, and must not read as a missing key.
    store->SetInt("was int", 5);
    store->Commit();
    for (const auto& [key, value] : values) store->Set(key, value);
    store->Commit();
  }
  auto store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->Sorted(), values);
  // Needed besides the comparison above, since -0.0f == 0.0f would let a lost sign pass.
  EXPECT_TRUE(std::signbit(store->GetFloat("negative zero", 1)));
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

TEST_F(SqliteStoreTest, AFramesWritesReachTheFileTogetherAtCommit) {
  auto store = Open();
  ASSERT_TRUE(store);
  RawFile file(path);
  store->SetInt("gem", 1);
  store->SetText("gold", "15001");
  EXPECT_EQ(file.Row("gem"), "absent");
  EXPECT_EQ(file.Row("gold"), "absent");
  store->Commit();
  EXPECT_EQ(file.Row("gem"), "int 1");
  EXPECT_EQ(file.Row("gold"), "text 15001");

  // The same key changes from int to float; 2.5 is exact in binary, so it reads back as "2.5".
  store->SetFloat("gem", 2.5f);
  EXPECT_EQ(file.Row("gem"), "int 1");
  store->Commit();
  EXPECT_EQ(file.Row("gem"), "float 2.5");

  store->SetInt("gem", 3);
  store.reset();  // closing commits what the last frame wrote
  EXPECT_EQ(file.Row("gem"), "int 3");
}

TEST_F(SqliteStoreTest, DeleteAllThenCommitLeavesOnlyWhatWasWrittenAfterTheWipe) {
  // Both rounds use the same file. Without a write after the wipe nothing may remain; with one,
  // gem is 500 and the size is 1, while gold stays gone.
  for (const bool writeAfterWipe : {false, true}) {
    {
      auto store = Open();
      ASSERT_TRUE(store);
      store->SetInt("gem", 1);
      store->SetText("gold", "2");
      store->Commit();
      store->DeleteAll();
      if (writeAfterWipe) store->SetInt("gem", 500);
      store->Commit();
    }
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->size(), writeAfterWipe ? 1u : 0u);
    EXPECT_EQ(store->GetInt("gem", 0), writeAfterWipe ? 500 : 0);
    EXPECT_FALSE(store->HasKey("gold"));
  }
}

// The game as the kill test runs it: frame n sets three keys to n and commits,
// then reports n. It never returns; only a kill ends it.
[[noreturn]] void PlayUntilKilled(const fs::path& path, int progress) {
  Log log;
  auto store = SqliteStore::Open(path, log);
  // Each exit code marks one cause: 10 no store, 11 a commit that left writes pending, 12 a report
  // that failed. _exit skips destructors and exit handlers.
  if (!store) _exit(10);
  // Carries on from the file: with 41 saved, the first frame is 42.
  for (std::int32_t n = store->GetInt("a", 0) + 1;; ++n) {
    store->SetInt("a", n);
    store->SetFloat("b", static_cast<float>(n));
    store->SetText("c", std::to_string(n));
    store->Commit();
    if (store->hasPendingWrites()) _exit(11);
    // The report comes after the commit, so a number the parent has read stands for a frame that
    // must be in the file.
    if (write(progress, &n, sizeof n) != sizeof n) _exit(12);
  }
}

TEST_F(SqliteStoreTest, AKilledGameKeepsEveryCompletedFrameAndNeverHalfOfOne) {
  // The fixed seed draws the same frame counts and pauses on every run. All rounds play on one
  // file, so the frame number grows from round to round.
  std::mt19937 random(20260301);
  std::int32_t seen = 0;  // the last frame known to be complete
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    testing::ReportingChild child = testing::StartReporting([&](int progress) { PlayUntilKilled(path, progress); });
    ASSERT_NE(child.pid, -1);

    // Kill moments: at once (even before the store is open), after a few
    // frames, or after enough frames for the log to be checkpointed into the
    // file; then a pause of up to 2 ms that lands anywhere in a commit.
    const int frames = round % 5 == 0 ? 0 : round % 5 == 4 ? 1500 + static_cast<int>(random() % 1500)
                                                           : static_cast<int>(random() % 50);
    // Rounds 0, 5, 10 and 15 wait for no frame; of these, 0 and 15 have no pause either, so the
    // kill follows the start directly. Rounds 4, 9, 14 and 19 wait for 1500 to 2999 frames.
    const auto pause = std::chrono::microseconds(round % 3 == 0 ? 0 : random() % 2000);
    std::int32_t n = 0;
    for (int i = 0; i < frames && testing::ReadProgress(child.progress, n); ++i) seen = n;
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
    ASSERT_TRUE(testing::KillAndDrain(child, seen));  // and what it reported just before

    std::error_code ignored;
    // Measured before Open(), which turns an empty file into a store.
    const bool emptyFile = fs::exists(path) && fs::file_size(path, ignored) == 0;
    auto store = Open();
    ASSERT_TRUE(store);
    const std::int32_t a = store->GetInt("a", 0);
    // The three keys belong to one frame, so they must be there together and agree. The defaults 0
    // and "0" let the checks hold when no frame was kept.
    EXPECT_EQ(store->HasKey("b"), store->HasKey("a"));
    EXPECT_EQ(store->GetFloat("b", 0), static_cast<float>(a));
    EXPECT_EQ(store->GetText("c", "0"), std::to_string(a));
    EXPECT_GE(a, seen) << "a completed frame was lost";
    // With 120 as the last report, the file may hold 121 if the kill fell between commit and
    // report. It cannot hold 122, because 121 would have been reported first.
    EXPECT_LE(a, seen + 1) << "only the frame in flight may be there unreported";
    // The next child resumes from what the file holds, so an unreported frame counts as seen from
    // here on.
    seen = a;
    // A game killed before its first frame was kept may leave an empty file,
    // which the next start says it begins anew from; nothing else is said.
    std::vector<std::string> expected;
    if (emptyFile && a == 0) {
      expected.push_back("The saved game " + path.string() + " is an empty file; a new game begins.");
    }
    EXPECT_EQ(Warnings(), expected);
    EXPECT_EQ(SetAside(), std::vector<fs::path>{});
  }
  // Four rounds wait for at least 1500 frames each, 6000 together, so a smaller total means that
  // children stopped early.
  EXPECT_GT(seen, 3000) << "the game should have made progress";
}

// The damage below is placed by this page size, so it must match that of the store's file.
constexpr std::size_t kPage = 4096;

// The number of the first free page, from the file's header.
std::size_t FirstFreePage(const std::string& bytes) {
  std::size_t page = 0;
  // SQLite keeps this number in bytes 32 to 35, highest byte first: 00 00 00 0c gives 12, and 0
  // means no free page. The cast keeps bytes from 0x80 up from turning negative and spoiling the
  // result.
  for (int i = 32; i < 36; ++i) page = page << 8 | static_cast<unsigned char>(bytes[i]);
  return page;
}

TEST_F(SqliteStoreTest, ADamagedFileIsKeptAsideAndANewGameBegins) {
  struct Case {
    const char* damage;
    std::function<void(std::string&)> apply;
  };
  std::mt19937 random(7);
  const auto noise = [&](std::size_t size) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
  };
  // Pages count from 1, so page n starts at kPage * (n - 1): page 12 at byte 45056. The table page
  // damaged is page 2, from its ninth byte on. The first 8 bytes of the first free page link to
  // the next such page and count the free pages it lists.
  const Case cases[] = {
      {"random bytes", [&](std::string& bytes) { bytes = noise(20000); }},
      {"cut in half", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
      {"a garbled table page", [&](std::string& bytes) { bytes.replace(kPage + 8, 400, noise(400)); }},
      // Loading reads no free page, but the next frame that grows the store would.
      {"a garbled free page", [&](std::string& bytes) { bytes.replace(kPage * (FirstFreePage(bytes) - 1), 8, noise(8)); }},
      {"a garbled header", [&](std::string& bytes) { bytes.replace(0, 16, noise(16)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // A new folder for each case, so that SetAside() finds this case's file alone.
    fs::remove_all(folder);
    fs::create_directory(folder);
    MakeSavedGame();
    std::string damaged = ReadBytes(path);
    ASSERT_GT(damaged.size(), 5 * kPage);
    // Page 1 holds the header and is never free; a 0 here would make the offset of the free page
    // wrap around.
    ASSERT_GT(FirstFreePage(damaged), 1u);
    c.apply(damaged);
    WriteBytes(path, damaged);
    // Drops what making the saved game logged, so the single warning counted below comes from
    // opening the damaged file.
    log.TakeLines();

    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->size(), 0u);
    const auto aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damaged) << "the damaged file is kept as it was";
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];

    store->SetInt("gem", 9);
    // The old store must be closed first: in a plain assignment Open() would run while it still
    // held its uncommitted write.
    store.reset();
    store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("gem", 0), 9) << "the new store works";
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
  }
}

TEST_F(SqliteStoreTest, ASaveHeldByAnotherProgramIsLeftAsItIs) {
  // The temporary store is destroyed at the end of the statement, which commits the 7.
  Open()->SetInt("gem", 7);
  auto other = std::make_unique<RawFile>(path);
  other->Exec("PRAGMA locking_mode=EXCLUSIVE");
  other->Exec("UPDATE kv SET value = 8");  // takes the lock and keeps it
  EXPECT_EQ(Open(), nullptr);
  EXPECT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(SetAside(), std::vector<fs::path>{}) << "a good save in use is no damaged one";

  other.reset();
  auto store = Open();
  ASSERT_TRUE(store);
  // 8 and not 7: the other program's write is kept.
  EXPECT_EQ(store->GetInt("gem", 0), 8);
}

TEST_F(SqliteStoreTest, AFolderInTheWayIsMovedAsideWithItsContents) {
  fs::create_directory(path);
  WriteBytes(path / "keep.txt", "mine");
  auto store = Open();
  ASSERT_TRUE(store);
  const auto aside = SetAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0] / "keep.txt"), "mine");
  EXPECT_EQ(Warnings().size(), 1u);
  store->SetInt("gem", 1);
  store->Commit();
  EXPECT_TRUE(fs::is_regular_file(path));
}

TEST_F(SqliteStoreTest, WhereNoStoreCanBeKeptThereIsNoneAndTheLogSaysWhy) {
  WriteBytes(folder / "file", "not a folder");
  const fs::path longName = folder / (std::string(240, 'x') + ".db");  // room for no ".corrupt-" stamp
  WriteBytes(longName, "garbage that is no store");
  // Three obstacles: a parent that is a file, a name of 303 characters where common file systems
  // allow 255, and a name of 243 that can exist but leaves only 3 characters after ".corrupt-".
  const fs::path places[] = {folder / "file" / "save.db", folder / (std::string(300, 'x') + ".db"), longName};
  for (const fs::path& place : places) {
    SCOPED_TRACE(std::to_string(place.string().size()) + " characters");
    std::unique_ptr<SqliteStore> store;
    EXPECT_NO_THROW(store = SqliteStore::Open(place, log));
    EXPECT_EQ(store, nullptr);
    const auto warnings = Warnings();
    ASSERT_FALSE(warnings.empty());
    // Earlier warnings may tell of steps on the way; the last one has to name the place.
    EXPECT_NE(warnings.back().find(place.string()), std::string::npos) << warnings.back();
  }
  EXPECT_EQ(ReadBytes(folder / "file"), "not a folder");
  EXPECT_EQ(ReadBytes(longName), "garbage that is no store") << "a file that cannot be set aside stays as it was";
}

TEST_F(SqliteStoreTest, AnEmptyFileStartsAFreshGameAndTheLogSaysSo) {
  WriteBytes(path, "");
  auto store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->size(), 0u);
  const auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(path.string()), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("empty file"), std::string::npos) << warnings[0];

  store->SetInt("gem", 3);
  store.reset();
  store = Open();
  EXPECT_EQ(store->GetInt("gem", 0), 3);
  EXPECT_EQ(Warnings(), std::vector<std::string>{}) << "a store that is merely new or small is no news";
  store.reset();
  fs::remove(path);
  EXPECT_TRUE(Open());
  EXPECT_EQ(Warnings(), std::vector<std::string>{}) << "nor is a first start";
}

// The device refuses to let the store's files grow, as a full disk does, then
// has room again.
class FileSizeLimit {
 public:
  // Lowers only the soft limit, so the destructor may raise it again without privileges. The limit
  // holds for the whole process and for each file separately, so keep the object's scope small.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the program
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes before the handler comes back; the other way round, a write in between could
    // still end the program.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(SqliteStoreTest, AFullDiskIsSaidOnceAndSoIsTheEndOfIt) {
  auto store = Open();
  ASSERT_TRUE(store);
  store->SetInt("gem", 1);
  store->Commit();
  {
    // The 200 frames bring 400,000 bytes of text, and each commit that fails leaves its writes to
    // be tried again with the next frame's.
    const FileSizeLimit full(fs::file_size(path) + 4096);
    for (int frame = 0; frame < 200; ++frame) {
      store->SetText("key" + std::to_string(frame), std::string(2000, 'x'));
      store->Commit();
    }
    EXPECT_TRUE(store->commitsFailing());
    EXPECT_TRUE(store->hasPendingWrites()) << "what was not saved waits for the next commit";
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u) << "once, not at every frame that tries again";
    EXPECT_NE(warnings[0].find("Progress cannot be saved"), std::string::npos) << warnings[0];
  }
  // The limit ended with the block above, so this commit writes gem together with the texts that
  // waited.
  store->SetInt("gem", 2);
  store->Commit();
  EXPECT_FALSE(store->commitsFailing());
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  store.reset();
  auto reopened = Open();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->GetInt("gem", 0), 2);
  EXPECT_EQ(reopened->GetText("key199", ""), std::string(2000, 'x')) << "the writes that waited were kept";
}

TEST_F(SqliteStoreTest, ARowThatIsNotAValidValueIsSkippedWithAWarning) {
  struct Case {
    const char* key;
    const char* kind;
    const char* value;
  };
  // The values are pasted into the SQL as literals: '12' in quotes is text, x'00ff' is bytes, and
  // 2147483648 is one more than INT32_MAX.
  const Case bad[] = {
      {"int holding text", "int", "'12'"},     {"int past 32 bits", "int", "2147483648"},
      {"int holding a real", "int", "1.5"},     {"float holding text", "float", "'0.5'"},
      {"text holding a number", "text", "7"},   {"text holding bytes", "text", "x'00ff'"},
      {"no value", "float", "NULL"},            {"unknown kind", "bool", "1"},
  };
  {
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetInt("gem", 5);
    store->SetText("gold", "100");
    store->SetFloat("real as float", 0.0f);
  }
  {
    RawFile file(path);
    for (const Case& c : bad) {
      file.Exec(std::string("INSERT INTO kv VALUES ('") + c.key + "', '" + c.kind + "', " + c.value + ")");
    }
    // SQLite hands this back as an integer, so a float row must accept integers as well as reals;
    // it reads as 3.0f.
    file.Exec("UPDATE kv SET value = 3 WHERE key = 'real as float'");  // a whole number is a fine float
  }
  auto store = Open();
  ASSERT_TRUE(store);
  // gem, gold and "real as float" remain; the eight bad rows are left out, with one warning each.
  EXPECT_EQ(store->size(), 3u);
  EXPECT_EQ(store->GetInt("gem", 0), 5);
  EXPECT_EQ(store->GetText("gold", ""), "100");
  EXPECT_EQ(store->GetFloat("real as float", 0), 3.0f);
  const auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), std::size(bad));
  for (const Case& c : bad) {
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const std::string& warning) {
      // The order of the warnings is left open. The quotes around the key make sure the whole name
      // is matched.
      return warning.find(std::string("\"") + c.key + "\"") != std::string::npos;
    })) << c.key;
  }
}

}  // namespace
}  // namespace cavetap
