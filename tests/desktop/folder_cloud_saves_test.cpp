/*
 * Checks cloud saves kept as plain files in a folder, first through the service's own interface
 * and at the end through the built program. The service answers on its own thread, so a small
 * client turns each request into a call that waits, and the tests read as plain sequences: set up,
 * sign in, open, then read or commit. Results are checked by the status returned, the warnings
 * logged and the files left in the folder. One test kills a saving child process again and again
 * over the same folder.
 */
#include "desktop/folder_cloud_saves.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <optional>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "test_support.h"

#include "engine/log.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;
using Status = CloudSaves::Status;
using Metadata = CloudSaves::Metadata;
using Bytes = std::vector<std::uint8_t>;

// Also the name of the file in the folder, which is why the tests look at folder / kGame.
constexpr const char* kGame = "game_save_data";

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The file is opened at its end so that tellg gives its size. A missing file reads as an empty
// string, just like an empty one, so a caller that must tell them apart has to check for the file
// first.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The listing includes names that start with a dot, so a temporary file left behind makes a
// comparison fail. It is sorted because directory order is unspecified.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Each request made and waited for; the thread each answer came on is noted.
struct Client {
  explicit Client(CloudSaves& service) : cloud(service) {}
  CloudSaves& cloud;
  // Filled on the service's thread and read by the test. The note is made before set_value, so it
  // is complete and visible once get() has returned.
  std::vector<std::thread::id> threads;

  void Note() { threads.push_back(std::this_thread::get_id()); }

  // The callback refers to a promise in this stack frame, which works because get() holds the
  // frame until the answer arrives. It also means that a request that is never answered hangs the
  // test. The other requests below wait in the same way.
  bool SignIn() {
    std::promise<bool> answered;
    cloud.SignIn([&](bool ok) {
      Note();
      answered.set_value(ok);
    });
    return answered.get_future().get();
  }
  std::pair<Status, Metadata> Open(const std::string& name) {
    std::promise<std::pair<Status, Metadata>> answered;
    cloud.Open(name, CloudSaves::DataSource::CacheOrNetwork, CloudSaves::ConflictPolicy::LongestPlaytime,
               [&](Status status, Metadata game) {
                 Note();
                 answered.set_value({status, game});
               });
    return answered.get_future().get();
  }
  std::pair<Status, Bytes> Read(const Metadata& game) {
    std::promise<std::pair<Status, Bytes>> answered;
    cloud.Read(game, [&](Status status, Bytes bytes) {
      Note();
      answered.set_value({status, bytes});
    });
    return answered.get_future().get();
  }
  std::pair<Status, Metadata> Commit(const Metadata& game, std::string_view text,
                                     const CloudSaves::MetadataUpdate& update = {}) {
    std::promise<std::pair<Status, Metadata>> answered;
    cloud.Commit(game, BytesOf(text), update, [&](Status status, Metadata committed) {
      Note();
      answered.set_value({status, committed});
    });
    return answered.get_future().get();
  }
  // Opens the game and commits `text` to it; the commit's status.
  Status Save(std::string_view text) {
    auto [opened, game] = Open(kGame);
    if (!opened.ok()) return opened;
    return Commit(game, text).first;
  }
};

class FolderCloudSavesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "cavetap-cloud-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    // Two levels that do not exist yet, so signing in has to create the parent as well.
    folder = root / "synced" / "cavetap";
  }
  void TearDown() override { fs::remove_all(root); }

  // A service on `where`, set up as the game sets it up.
  std::unique_ptr<FolderCloudSaves> Make(const fs::path& where, bool debugLog = false) {
    auto cloud = std::make_unique<FolderCloudSaves>(where, &log);
    cloud->Initialise({.savedGames = true, .debugLog = debugLog});
    return cloud;
  }

  // Takes the lines out of the log, so each call returns the warnings logged since the one before.
  // The loop over refused updates relies on this when it expects exactly one warning each time
  // round.
  std::vector<std::string> Warnings() {
    std::vector<std::string> warnings;
    for (auto& line : log.TakeLines()) {
      if (line.level == Log::Level::Warning) warnings.push_back(std::move(line.text));
    }
    return warnings;
  }

  Log log;
  fs::path root;
  fs::path folder;
};

TEST_F(FolderCloudSavesTest, SigningInMakesTheFolderWhenItCanBeWritten) {
  auto cloud = Make(folder, /*debugLog=*/true);
  Client client{*cloud};
  EXPECT_FALSE(cloud->IsSignedIn()) << "nobody is signed in by themselves";
  EXPECT_TRUE(client.SignIn());
  EXPECT_TRUE(cloud->IsSignedIn());
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{}) << "the write test leaves nothing behind";
  EXPECT_TRUE(log.Contains("Cloud folder: sign in to " + folder.string())) << "the debug log names each request";
  EXPECT_NE(client.threads.front(), std::this_thread::get_id()) << "answers come from the service's own thread";
}

TEST_F(FolderCloudSavesTest, SigningInFailsWhereNoFolderCanBeMade) {
  // No folder can be made beneath a regular file, whoever runs the test, whereas missing
  // permissions would not stop root.
  std::ofstream(root / "plain-file") << "x";
  auto cloud = Make(root / "plain-file" / "cloud");
  Client client{*cloud};
  EXPECT_FALSE(client.SignIn());
  EXPECT_FALSE(cloud->IsSignedIn());
  const auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find((root / "plain-file" / "cloud").string()), std::string::npos) << warnings[0];
  EXPECT_EQ(client.Open(kGame).first.name, Status::kNotAuthorized);
}

TEST_F(FolderCloudSavesTest, RequestsAreRefusedUntilSavedGamesAreEnabledAndThePlayerSignsIn) {
  FolderCloudSaves cloud(folder, &log);
  Client client{cloud};
  EXPECT_EQ(client.Open(kGame).first.name, Status::kNotConfigured) << "before any set-up";
  cloud.Initialise({.savedGames = false, .debugLog = false});
  EXPECT_EQ(client.Open(kGame).first.name, Status::kNotConfigured);
  cloud.Initialise({.savedGames = true, .debugLog = false});
  EXPECT_EQ(client.Open(kGame).first.name, Status::kNotAuthorized);
  // Built by hand and marked open, so that the missing sign-in is what gets the read and the
  // commit refused.
  const Metadata open{kGame, true, {}, {}};
  EXPECT_EQ(client.Read(open).first.name, Status::kNotAuthorized);
  EXPECT_EQ(client.Commit(open, "1").first.name, Status::kNotAuthorized);
  EXPECT_FALSE(fs::exists(folder)) << "nothing touches the folder before the sign-in";

  ASSERT_TRUE(client.SignIn());
  // The name becomes a file name in the folder, so a slash or ".." would lead out of it.
  for (const char* name : {"", ".hidden", "a/b", "..", "with space"}) {
    EXPECT_EQ(client.Open(name).first.name, Status::kBadInput) << '"' << name << '"';
  }
  const Metadata closed{kGame, false, {}, {}};
  EXPECT_EQ(client.Read(closed).first.name, Status::kBadInput) << "only an open game is read";
  EXPECT_EQ(client.Commit(closed, "1").first.name, Status::kBadInput);
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{});
  // These refusals are told by the status alone and leave no warning in the log.
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

TEST_F(FolderCloudSavesTest, ASavedGameIsOneFileThatAnotherMachineReads) {
  auto cloud = Make(folder);
  Client client{*cloud};
  ASSERT_TRUE(client.SignIn());

  auto [opened, game] = client.Open(kGame);
  ASSERT_TRUE(opened.ok()) << opened.name;
  EXPECT_EQ(game, (Metadata{kGame, true, {}, {}}));
  auto [read, nothing] = client.Read(game);
  EXPECT_TRUE(read.ok()) << "a game never saved reads as no data";
  EXPECT_EQ(nothing, Bytes{});

  auto [committed, after] = client.Commit(game, "500|15000|1");
  ASSERT_TRUE(committed.ok()) << committed.name;
  EXPECT_FALSE(after.isOpen) << "a commit closes the game";
  EXPECT_EQ(ReadFile(folder / kGame), "500|15000|1");
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{kGame});

  // The synced folder on another machine.
  auto other = Make(folder);
  Client there{*other};
  ASSERT_TRUE(there.SignIn());
  auto [openedThere, gameThere] = there.Open(kGame);
  ASSERT_TRUE(openedThere.ok());
  EXPECT_EQ(TextOf(there.Read(gameThere).second), "500|15000|1");
  // The old record has 11 bytes and the new one has 1. Written over the old bytes without
  // shortening the file, it would read back as "700|15000|1".
  ASSERT_TRUE(there.Save("7").ok()) << "a shorter record replaces the longer one whole";

  // The client's own commit closed its game, so it opens the game again before it reads what the
  // other machine saved.
  auto [again, gameAgain] = client.Open(kGame);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(TextOf(client.Read(gameAgain).second), "7");
  for (std::thread::id thread : client.threads) EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
  EXPECT_FALSE(log.Contains("Cloud folder:")) << "no debug lines while the debug log is off";
}

TEST_F(FolderCloudSavesTest, ACommitThatWouldChangeMoreThanTheBytesIsRefused) {
  auto cloud = Make(folder);
  Client client{*cloud};
  ASSERT_TRUE(client.SignIn());
  ASSERT_TRUE(client.Save("old").ok());
  // Each update sets a single field, so each of the three must be enough for a refusal by itself.
  CloudSaves::MetadataUpdate updates[3];
  updates[0].description = "Cave 3";
  updates[1].coverImage = Bytes{1, 2, 3};
  updates[2].playedTime = std::chrono::milliseconds{60000};
  for (const auto& update : updates) {
    auto [opened, game] = client.Open(kGame);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(client.Commit(game, "new", update).first.name, Status::kBadInput);
    // The data is refused along with the update, so "new" must not have reached the file.
    EXPECT_EQ(ReadFile(folder / kGame), "old");
    EXPECT_EQ(Warnings().size(), 1u);
  }
}

TEST_F(FolderCloudSavesTest, AFailedCommitKeepsTheOldFileAndLeavesNoLitter) {
  auto cloud = Make(folder);
  Client client{*cloud};
  ASSERT_TRUE(client.SignIn());
  ASSERT_TRUE(client.Save("old").ok());
  // Where the game's file should go stands a folder: the rename cannot replace it.
  fs::create_directories(folder / "blocked" / "inside");
  EXPECT_EQ(client.Open("blocked").first.name, Status::kInternal);
  // The open has just failed, so the open game is put together by hand to reach the commit itself.
  EXPECT_EQ(client.Commit({"blocked", true, {}, {}}, "new").first.name, Status::kInternal);
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"blocked", kGame}));
  EXPECT_EQ(ReadFile(folder / kGame), "old");
  // One warning for the open and one for the commit.
  EXPECT_EQ(Warnings().size(), 2u);
}

TEST_F(FolderCloudSavesTest, SigningInClearsWhatACrashLeftBehind) {
  fs::create_directories(folder);
  // Named like a temporary file of the game, with a leading dot and ".tmp." after the game's name.
  // Signing in must remove it and yet keep notes.txt, so it cannot simply clear whatever is not a
  // saved game.
  std::ofstream(folder / ".game_save_data.tmp.Ab3dEf") << "half a rec";
  std::ofstream(folder / "notes.txt") << "the player's own file";
  std::ofstream(folder / kGame) << "1|2|3";
  auto cloud = Make(folder);
  Client client{*cloud};
  ASSERT_TRUE(client.SignIn());
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{kGame, "notes.txt"}));
}

TEST_F(FolderCloudSavesTest, ASaveMadeAsTheServiceClosesStillLands) {
  auto cloud = Make(folder);
  ASSERT_TRUE(Client{*cloud}.SignIn());
  std::atomic<int> answers{0};
  // A plain pointer, because reset() empties the unique_ptr before it destroys the service: a
  // callback that went through cloud while the service closes would find null.
  FolderCloudSaves* service = cloud.get();
  // The open is answered while the service closes; the commit it makes then is answered too.
  service->Open(kGame, CloudSaves::DataSource::CacheOrNetwork, CloudSaves::ConflictPolicy::LongestPlaytime,
                [&answers, service](Status status, Metadata game) {
                  ++answers;
                  if (status.ok()) service->Commit(game, BytesOf("last words"), {}, [&](Status, Metadata) { ++answers; });
                });
  // The destructor has to finish both the queued open and the commit that its callback adds before
  // it returns. The callbacks count in a local of this test, and the checks below read the results
  // at once.
  cloud.reset();
  EXPECT_EQ(answers, 2);
  EXPECT_EQ(ReadFile(folder / kGame), "last words");
}

TEST(FolderCloudSaves, TheDefaultFolderFollowsTheDesktopDataHome) {
  struct Case {
    const char* dataHome;  // nullptr: unset
    const char* home;
    const char* folder;
  };
  // In the last row the data home is a relative path. It is passed over as if it were unset, and
  // the folder falls back to .local/share under HOME.
  const Case cases[] = {
      {"/srv/data", "/home/ana", "/srv/data/cavetap/cloud"},
      {nullptr, "/home/ana", "/home/ana/.local/share/cavetap/cloud"},
      {"relative/data", "/home/ana", "/home/ana/.local/share/cavetap/cloud"},
  };
  // Copies the text, since a later setenv may invalidate the pointer that getenv returned. Unset
  // is kept apart from empty, so that put can bring back either.
  const auto keep = [](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto put = [](const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  };
  const auto dataHome = keep("XDG_DATA_HOME"), home = keep("HOME");
  for (const Case& c : cases) {
    put("XDG_DATA_HOME", c.dataHome ? std::optional<std::string>(c.dataHome) : std::nullopt);
    put("HOME", std::string(c.home));
    EXPECT_EQ(FolderCloudSaves::DefaultFolder(), fs::path(c.folder));
  }
  // The environment belongs to the whole process, so later tests would see the changed values. The
  // loop uses EXPECT, which goes on after a failure and so still gets here.
  put("XDG_DATA_HOME", dataHome);
  put("HOME", home);
}

// The record of save n: its number, a long middle that only save n writes, and its number again.
std::string RecordOf(std::int32_t n) {
  // Save 27 gives "27|", then 262144 times the letter b, as 27 % 26 is 1, then "|27". Neighbouring
  // saves use different letters, so a mix of two cannot match either. The length gives a kill a
  // better chance of landing inside the write.
  return std::to_string(n) + "|" + std::string(256 * 1024, static_cast<char>('a' + n % 26)) + "|" + std::to_string(n);
}

// The save number of a whole record; nothing if it is torn or mixed.
std::optional<std::int32_t> NumberOf(const std::string& record) {
  const std::size_t first = record.find('|');
  const std::size_t last = record.rfind('|');
  if (first == std::string::npos || first == last) return std::nullopt;
  const std::string head = record.substr(0, first);
  // atoi gives 0 for text that is no number, and the comparison with the whole of record 0 then
  // rejects it. Rebuilding the record checks length, middle and end in one step.
  const std::int32_t n = std::atoi(head.c_str());
  if (record != RecordOf(n)) return std::nullopt;
  return n;
}

// The game as the kill test runs it: save n commits record n through the
// service, then reports n. It never returns; only a kill ends it.
[[noreturn]] void SaveUntilKilled(const fs::path& folder, int progress) {
  FolderCloudSaves cloud(folder);
  cloud.Initialise({.savedGames = true, .debugLog = false});
  Client client{cloud};
  if (!client.SignIn()) _exit(10);
  // With no file yet the text is empty and has no number, so the first save is 1. A later child
  // goes on from the record that the killed one left in place.
  std::int32_t n = NumberOf(ReadFile(folder / kGame)).value_or(0);
  for (++n;; ++n) {
    if (!client.Save(RecordOf(n)).ok()) _exit(11);
    // Reported after the commit was answered, so at most one finished save can be unknown to the
    // parent.
    if (write(progress, &n, sizeof n) != sizeof n) _exit(12);
  }
}

TEST_F(FolderCloudSavesTest, AKilledSaveLeavesTheOldRecordOrTheNewNeverATornOne) {
  constexpr int kRounds = 100;
  std::mt19937 random(20260301);
  std::int32_t seen = 0;  // the last save known to be complete
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    testing::ReportingChild child = testing::StartReporting([&](int progress) { SaveUntilKilled(folder, progress); });
    ASSERT_NE(child.pid, -1);

    // Kill moments: at once (even before the sign-in), or after a few saves;
    // then a pause of up to 3 ms that lands anywhere in a commit. A kill
    // lands inside the write itself only now and then, hence the many rounds.
    const int saves = round % 10 == 0 ? 0 : static_cast<int>(random() % 6);
    // In rounds 0, 30, 60 and 90 there is neither a save to wait for nor a pause, so the kill
    // follows the start directly.
    const auto pause = std::chrono::microseconds(round % 3 == 0 ? 0 : random() % 3000);
    std::int32_t n = 0;
    for (int i = 0; i < saves && testing::ReadProgress(child.progress, n); ++i) seen = n;
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
    // This moves seen up to the last number reported before the kill. Without it the child could
    // be several saves ahead of seen, and the upper bound below would fail.
    ASSERT_TRUE(testing::KillAndDrain(child, seen));  // and what it reported just before

    // Stays 0 when there is no file. That passes only while no save has been reported, since
    // otherwise the lower bound below fails.
    std::int32_t kept = 0;
    if (fs::exists(folder / kGame)) {
      const auto whole = NumberOf(ReadFile(folder / kGame));
      ASSERT_TRUE(whole) << "the saved game is torn";
      kept = *whole;
    }
    EXPECT_GE(kept, seen) << "a completed save was lost";
    EXPECT_LE(kept, seen + 1) << "only the save in flight may be there unreported";
    // An unreported save counts as known from here on. With seen at 5 and kept at 6, the next
    // child may leave save 7 unreported: that is within 6 + 1 but would not be within 5 + 1.
    seen = kept;
  }
  // If the kills kept landing before the first save, the loop would pass without having tested
  // anything; this catches that.
  EXPECT_GT(seen, 100) << "the game should have made progress";

  // What the crashes left is cleared, and the last record reads back whole.
  auto cloud = Make(folder);
  Client client{*cloud};
  ASSERT_TRUE(client.SignIn());
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{kGame});
  auto [opened, game] = client.Open(kGame);
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(NumberOf(TextOf(client.Read(game).second)), seen);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

}  // namespace
}  // namespace cavetap

namespace cavetap {
namespace {

// Through the program: a cloud save far larger than any saved game is refused
// before it is read whole, the player sees that nothing was loaded, and the
// game and the cloud file are left as they were.
TEST(FolderCloudSavesInTheProgram, ACloudSaveLargerThanTheCapIsRefusedAndChangesNothing) {
  std::string pattern = ::testing::TempDir() + "cavetap-cloud-cap-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern, cloud = folder / "cloud", game = cloud / kGame;
  const auto play = [&](const std::string& script) {
    // The script reaches the program's standard input through a file, so its lines need no quoting
    // in the shell command.
    std::ofstream(folder / "input") << script;
    return testing::RunCommand("'" + std::string(CAVETAP_BINARY) + "' console --cloud '" + cloud.string() +
                               "' --store '" + (folder / "store.db").string() + "' <'" + (folder / "input").string() + "'");
  };
  ASSERT_EQ(play("set FirstlangsChecks 2\nreload\ncall GooglePlayServiceManager.Login\nset Gem 40\n"
                 "call GooglePlayServiceManager.SaveButton\nframes 1\n")
                .status,
            0);
  const std::string saved = ReadFile(game);
  // The record begins with the gems, so "40|" shows that the value set by the script reached the
  // file.
  ASSERT_TRUE(saved.starts_with("40|")) << saved.substr(0, 40);
  // The player's gems, the log, the saved state before and after the load, what it shows.
  const std::string load =
      "call GooglePlayServiceManager.Login\nset Gem 1\nframes 1\nlog\ndump\ncall GooglePlayServiceManager.LoadButton\n"
      "frames 2\ndump\nget Gem\nshown GooglePlayServiceManager.notyetPn\nlog\n";

  // The load script sets the gems to 1 before it loads, so 40 means that the cloud save was taken
  // and 1 that it was not. The second case is a single byte over the cap, the smallest size that
  // exceeds it.
  const struct {
    std::size_t size;
    const char* seen;  // get Gem, then whether the "not yet" panel is shown
    bool refused;
  } cases[] = {
      {saved.size(), "40\nfalse\n", false},  // the save itself loads, so a refusal below is the size's
      {FolderCloudSaves::kMostBytes + 1, "1\ntrue\n", true},
      {3 * FolderCloudSaves::kMostBytes, "1\ntrue\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::string bytes = saved;
    // The padding goes after the genuine record, so the larger files begin with the same bytes as
    // the one that loads. In the first case the size is unchanged and nothing is added.
    bytes.resize(c.size, '0');
    { std::ofstream(game, std::ios::binary | std::ios::trunc) << bytes; }
    const auto run = play(load);
    EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
    std::vector<std::string> blocks;  // log, dump, dump, then the answers and the last log
    // The output is cut at each "end" followed by a line break, and those 4 characters are
    // skipped. Text after the last marker becomes a block of its own, and the loop then stops
    // because at reaches the output's length.
    for (std::size_t at = 0; at < run.output.size();) {
      const std::size_t end = run.output.find("end\n", at);
      blocks.push_back(run.output.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end == std::string::npos ? run.output.size() : end + 4;
    }
    // Block 3 is read below, so a run with fewer than four blocks has to stop the test here.
    ASSERT_GE(blocks.size(), 4u) << run.output.substr(0, 2000);
    EXPECT_TRUE(blocks[3].starts_with(c.seen)) << blocks[3];
    // Compared with c.refused both ways: the oversized files must produce this message, and the
    // genuine save must load without it.
    const bool said = blocks[3].find(game.string() + " is larger than 4 MB, far more than a saved game") != std::string::npos;
    EXPECT_EQ(said, c.refused) << blocks[3];
    if (c.refused) EXPECT_EQ(blocks[2], blocks[1]) << "the refused load changed the saved state";
    EXPECT_EQ(ReadFile(game), bytes) << "the cloud file is left as it was";
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace cavetap
