/*
 * Checks the backup copies of the saved game against real files on disk. A test opens a store at
 * the fixture's path, commits values, has the store copy itself and then looks at the result from
 * outside: the names in the folder, the list with its newest copy first, or the keys read straight
 * from a copy. A copy holds what was last committed, so a value set without a commit is missing
 * from it. The last test lets a child process copy in a loop, kills it at a random moment and
 * examines what is left.
 */
#include "desktop/backups.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "desktop/sqlite_store.h"
#include "engine/log.h"
#include "test_support.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;

class BackupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the X's in place, so the pattern must be a string that can
    // be changed; it is read back as the folder below.
    std::string pattern = ::testing::TempDir() + "cavetap-backups-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    path = folder / "save.db";
  }
  void TearDown() override { fs::remove_all(folder); }

  std::unique_ptr<SqliteStore> Open() { return SqliteStore::Open(path, log); }

  // Every file in the backups' folder, by name.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Backups(path).folder(), error)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified. The sort is by text, so "1000000-1min.db" would come before
    // "999999-1min.db".
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
  fs::path path;
  Log log;
};

TEST_F(BackupsTest, ACopyHoldsTheCommittedGameAndListsNewestFirst) {
  auto store = Open();
  ASSERT_TRUE(store);
  store->SetText("gold", "123456789012");
  store->SetInt("gem", 40);
  store->SetFloat("bgm", -12.5f);
  store->Commit();
  std::string error;
  const fs::path first = store->BackUp("1min", 60, error);
  ASSERT_FALSE(first.empty()) << error;
  // Not committed either, which is why the second copy is still listed with 123456789012 below.
  store->SetText("gold", "7");
  store->SetInt("uncommitted", 1);  // not committed yet: not in the copy
  const fs::path second = store->BackUp("hourly", 3725.4, error);
  ASSERT_FALSE(second.empty()) << error;

  EXPECT_EQ(first.parent_path(), folder / "save-backups");
  EXPECT_EQ(Files(), (std::vector<std::string>{"000001-1min.db", "000002-hourly.db"}));
  const auto copies = Backups(path).List();
  ASSERT_EQ(copies.size(), 2u);
  // The description gives the place in the list, the play time, the gold and the file. Place 1 is
  // the newest copy although its file has serial 2, and 3725.4 seconds is 1 hour, 2 minutes and 5
  // seconds with the fraction dropped.
  EXPECT_EQ(Backups::Describe(copies[0]), "1 1:02:05 123456789012 " + second.string());
  EXPECT_EQ(Backups::Describe(copies[1]), "2 0:01:00 123456789012 " + first.string());

  const auto keys = SqliteStore::ReadKeys(second, error);
  ASSERT_TRUE(keys) << error;
  EXPECT_EQ(*keys, (std::vector<std::pair<std::string, StoredValue>>{
                       {"bgm", -12.5f}, {"gem", 40}, {"gold", std::string("123456789012")}}));
  EXPECT_EQ(log.TakeLines().size(), 0u);
}

TEST_F(BackupsTest, EachKindKeepsItsLastFew) {
  auto store = Open();
  ASSERT_TRUE(store);
  std::string error;
  for (int round = 1; round <= 40; ++round) {
    store->SetInt("round", round);
    store->Commit();
    for (const auto& kind : Backups::kKinds) ASSERT_FALSE(store->BackUp(kind.name, round, error).empty()) << error;
  }
  std::size_t kept = 0;
  for (const auto& kind : Backups::kKinds) kept += static_cast<std::size_t>(kind.kept);
  const auto copies = Backups(path).List();
  EXPECT_EQ(copies.size(), kept);
  EXPECT_EQ(Files().size(), kept);
  for (const auto& kind : Backups::kKinds) {
    std::vector<double> rounds;
    for (const auto& copy : copies) {
      if (copy.kind == kind.name) rounds.push_back(copy.playSeconds);
    }
    ASSERT_EQ(rounds.size(), static_cast<std::size_t>(kind.kept)) << kind.name;
    EXPECT_EQ(rounds.front(), 40) << kind.name << ": the newest are the ones kept";
    // The round was passed as the play time, so it tells the copies apart. A kind that keeps 3
    // would hold rounds 40, 39 and 38, and 41 - 3 = 38 is its oldest.
    EXPECT_EQ(rounds.back(), 41 - kind.kept) << kind.name;
  }
  EXPECT_FALSE(store->BackUp("weekly", 1, error).empty() && error.empty());
  EXPECT_EQ(error, "there is no kind of backup called \"weekly\"");
}

TEST_F(BackupsTest, SerialNumbersGoOnPastSixDigitsAndOtherFilesAreLeftAlone) {
  auto store = Open();
  ASSERT_TRUE(store);
  std::string error;
  const fs::path first = store->BackUp("1min", 60, error);
  ASSERT_FALSE(first.empty()) << error;
  // The store is not told of the rename, so the next number has to come from the names in the
  // folder: 999999 + 1 gives a name with seven digits.
  fs::rename(first, first.parent_path() / "999999-1min.db");
  std::ofstream(first.parent_path() / "notes.txt") << "mine";
  std::ofstream(first.parent_path() / "12-1min.db") << "not a copy's name";
  const fs::path next = store->BackUp("1min", 120, error);
  EXPECT_EQ(next.filename(), "1000000-1min.db");
  const fs::path after = store->BackUp("5min", 300, error);
  EXPECT_EQ(after.filename(), "1000001-5min.db");
  const auto copies = Backups(path).List();
  // The three are 999999, 1000000 and 1000001; "12-1min.db" has too few digits to count. The list
  // has to sort by number, since by text 999999 would come out as the newest.
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0].file, after);
  EXPECT_EQ(copies[1].file, next);
  EXPECT_TRUE(fs::exists(first.parent_path() / "notes.txt"));
  // The largest signed 32-bit number has no successor, so the next copy is refused with an empty
  // path and a reason.
  fs::rename(after, first.parent_path() / "2147483647-5min.db");
  EXPECT_TRUE(store->BackUp("5min", 360, error).empty());
  EXPECT_EQ(error, "the backups in " + first.parent_path().string() + " have used up their numbers");
}

TEST_F(BackupsTest, ADamagedCopyIsLeftOutOfTheList) {
  auto store = Open();
  ASSERT_TRUE(store);
  store->SetInt("gem", 1);
  store->Commit();
  std::string error;
  const fs::path older = store->BackUp("1min", 60, error);
  const fs::path newer = store->BackUp("5min", 300, error);
  std::ofstream(newer, std::ios::binary | std::ios::trunc) << "not a database at all, only some text";
  const auto copies = Backups(path).List();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].number, 1);
  EXPECT_EQ(copies[0].file, older);
}

TEST_F(BackupsTest, ADamagedSavedGameNamesTheNewestGoodBackupAndTheRestoreCommand) {
  std::string error;
  // Declared outside the block because the block's end closes the store, which must happen before
  // the file is overwritten below.
  fs::path good;
  {
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetText("gold", "4242");
    store->Commit();
    good = store->BackUp("20min", 1200, error);
    ASSERT_FALSE(good.empty()) << error;
  }
  // A SQLite database starts with a fixed header, so 9000 bytes of x cannot be read as one.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(9000, 'x');
  auto store = Open();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->size(), 0u);
  const auto lines = log.TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  const std::string& warning = lines[0].text;
  EXPECT_NE(warning.find("a new game begins. The newest good backup is " + good.string() + " (1 0:20:00 4242 "),
            std::string::npos)
      << warning;
  EXPECT_NE(warning.find("\"cavetap restore 1 --store " + path.string() + "\" brings it back."), std::string::npos)
      << warning;
}

// The game as the kill test runs it: each round writes a new state across many
// pages (so that a copy takes a while), commits it, copies it, and reports the
// round. Only a kill ends it.
[[noreturn]] void BackUpUntilKilled(const fs::path& path, int progress) {
  Log log;
  auto store = SqliteStore::Open(path, log);
  if (!store) _exit(10);
  const std::string padding(400, 'p');
  std::string error;
  // Going on from the stored round keeps the numbers rising across kills, as the next child opens
  // the same file.
  for (std::int32_t round = store->GetInt("round", 0) + 1;; ++round) {
    for (int key = 0; key < 300; ++key) store->SetText("k" + std::to_string(key), std::to_string(round) + padding);
    store->SetInt("round", round);
    store->Commit();
    if (store->BackUp(round % 2 == 0 ? "hourly" : "1min", round, error).empty()) _exit(11);
    // Reported after the copy is made, so a number that the parent has read stands for a finished
    // copy.
    if (write(progress, &round, sizeof round) != sizeof round) _exit(12);
  }
}

TEST_F(BackupsTest, AKillDuringACopyLeavesItWholeOrAbsent) {
  std::mt19937 random(20261224);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    testing::ReportingChild child = testing::StartReporting([&](int progress) { BackUpUntilKilled(path, progress); });
    ASSERT_NE(child.pid, -1);
    // A few whole copies first, then the kill lands anywhere in the next ones.
    std::int32_t n = 0;
    for (int i = 0, copies = 1 + static_cast<int>(random() % 4); i < copies; ++i) {
      ASSERT_TRUE(testing::ReadProgress(child.progress, n));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ASSERT_TRUE(testing::KillAndDrain(child, n));  // and what it reported just before

    // Every copy in place reads whole, with one round's state throughout.
    std::size_t inPlace = 0;
    // Names with another ending are not counted, so a half-made file is accepted as long as it
    // does not carry a copy's ending.
    for (const std::string& name : Files()) inPlace += name.ends_with(".db") ? 1 : 0;
    const auto copies = Backups(path).List();
    EXPECT_EQ(copies.size(), inPlace) << "a copy in place is damaged";
    ASSERT_FALSE(copies.empty());
    for (const auto& copy : copies) {
      std::string error;
      const auto keys = SqliteStore::ReadKeys(copy.file, error);
      ASSERT_TRUE(keys) << copy.file << ": " << error;
      ASSERT_EQ(keys->size(), 301u) << copy.file;
      const auto round = std::get<std::int32_t>(std::find_if(keys->begin(), keys->end(), [](const auto& key) {
                                                  return key.first == "round";
                                                })->second);
      EXPECT_EQ(copy.playSeconds, round) << copy.file;
      for (const auto& [key, value] : *keys) {
        if (key == "round") continue;
        // The p after the number makes the match exact: for round 12 the first three characters
        // must be "12p", while a value from round 123 starts with "123".
        EXPECT_EQ(std::get<std::string>(value).substr(0, std::to_string(round).size() + 1), std::to_string(round) + "p")
            << copy.file << " " << key;
      }
    }
    // A copy may be finished but not yet reported when the kill lands, so the newest can be later
    // than n.
    EXPECT_GE(copies.front().playSeconds, n) << "the last reported copy is there";
  }
}

}  // namespace
}  // namespace cavetap
