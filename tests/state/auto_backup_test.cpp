// The running game's backups: taken at 1, 5 and 20 minutes of play and then
// every hour, each kind keeping its last few, however long the game is played.
#include "state/auto_backup.h"

#include <unistd.h>

#include <map>

#include <gtest/gtest.h>

#include "desktop/backups.h"
#include "desktop/sqlite_store.h"
#include "engine/engine.h"
#include "sim/simulated_services.h"
#include "test_support.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;

// Runs the backup part in an engine of its own, with a real database file in a fresh folder for
// each test. Playing, reading the copies back from disk and comparing their kinds and play times
// is the pattern of the tests here.
class AutoBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "cavetap-auto-backup-XXXXXX";
    // mkdtemp writes the folder's final name over the X characters, so it needs the string's own
    // writable buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    store = folder / "store.db";
    // The backups alone on a real store, with frames of a second: hours of play in moments.
    engine = std::make_unique<Engine>(SimulatedServices([this](Log& log) { return SqliteStore::Open(store, log); }),
                                      DeviceClock::Simulated(testing::kSomeMoment),
                                      EngineOptions{.frameSeconds = 1.0});
    engine->AddScene([](Scene& scene) { scene.CreateObject("AutoBackup").Add<AutoBackup>(); });
    engine->Launch();
  }
  void TearDown() override {
    // The engine goes first, because it works on the store inside the folder that is removed next.
    engine.reset();
    fs::remove_all(folder);
  }
  void Play(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      // One frame is one second, so this key counts the seconds played. It also gives every frame
      // a change to save, and shows later which moment a copy holds.
      engine->store().SetInt("played", engine->store().GetInt("played", 0) + 1);
      engine->RunFrame();
    }
  }
  std::vector<std::pair<std::string, double>> Copies() const {
    std::vector<std::pair<std::string, double>> copies;
    for (const auto& copy : Backups(store).List()) copies.emplace_back(copy.kind, copy.playSeconds);
    return copies;
  }

  fs::path folder, store;
  std::unique_ptr<Engine> engine;
};

TEST_F(AutoBackupTest, CopiesAreTakenAtOneFiveAndTwentyMinutesThenEveryHour) {
  Play(59);
  EXPECT_TRUE(Copies().empty());
  Play(1);
  EXPECT_EQ(Copies(), (std::vector<std::pair<std::string, double>>{{"1min", 60}}));
  // This brings the total to exactly 10800 seconds, so the third hourly copy is due in the last
  // frame. The list runs from newest to oldest.
  Play(3 * 3600 - 60);
  EXPECT_EQ(Copies(), (std::vector<std::pair<std::string, double>>{
                          {"hourly", 10800}, {"hourly", 7200}, {"hourly", 3600}, {"20min", 1200}, {"5min", 300},
                          {"1min", 60}}));
  // A copy holds what was committed when it was taken.
  std::string error;
  // The last entry is the oldest copy, the one of the first minute. It holds 59 and not 60,
  // because the write of the sixtieth second was not yet committed when the copy was taken.
  const auto keys = SqliteStore::ReadKeys(Backups(store).List().back().file, error);
  ASSERT_TRUE(keys) << error;
  EXPECT_EQ(*keys, (std::vector<std::pair<std::string, StoredValue>>{{"played", 59}}));
}

TEST_F(AutoBackupTest, BackupsStayBoundedOverAHundredHoursOfPlay) {
  // Ten sessions of ten hours, each with its own first copies.
  for (int session = 0; session < 10; ++session) {
    // Play time starts again from zero at each launch. The ten sessions therefore reach 100 hourly
    // marks and ten of each early one, far more than are kept.
    Play(10 * 3600);
    engine->Quit();
    engine->Launch();
  }
  std::size_t kept = 0;
  for (const auto& kind : Backups::kKinds) kept += static_cast<std::size_t>(kind.kept);
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(Backups(store).folder())) {
    (void)entry;
    // Every entry of the folder counts, not just those the list recognises, so a half-written or
    // stray file would make the two numbers differ.
    ++files;
  }
  const auto copies = Backups(store).List();
  EXPECT_EQ(files, copies.size()) << "nothing but whole copies";
  EXPECT_LE(files, kept);
  std::map<std::string, int> byKind;
  for (const auto& copy : copies) ++byKind[copy.kind];
  EXPECT_EQ(byKind, (std::map<std::string, int>{{"1min", 3}, {"5min", 3}, {"20min", 3}, {"hourly", 6}}));
  EXPECT_EQ(copies.front().kind, "hourly");
  EXPECT_EQ(copies.front().playSeconds, 36000) << "the last session's tenth hour";
}

TEST_F(AutoBackupTest, AStoreInMemoryTakesNoCopiesAndSaysNothing) {
  Engine memory(SimulatedServices(), DeviceClock::Simulated(testing::kSomeMoment), EngineOptions{.frameSeconds = 1.0});
  memory.AddScene([](Scene& scene) { scene.CreateObject("AutoBackup").Add<AutoBackup>(); });
  memory.Launch();
  // 4000 seconds pass the marks of 1, 5 and 20 minutes and the first hour, so four copies would
  // have been due.
  for (int i = 0; i < 4000; ++i) memory.RunFrame();
  EXPECT_TRUE(memory.log().TakeLines().empty());
  EXPECT_EQ(memory.scene().Find("AutoBackup")->Get<AutoBackup>()->taken, 0);
}

}  // namespace
}  // namespace cavetap
