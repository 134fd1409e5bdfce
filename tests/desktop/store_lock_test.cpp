// One game at a time on a saved game, through the program itself: a second
// game or a command that rewrites the store is refused while another holds
// it, with the holder named, and the store is left exactly as it was.
#include "desktop/store_lock.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/backups.h"
#include "desktop/sqlite_store.h"
#include "running_program.h"
#include "test_support.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh temporary folder and drives the real program there against a store that
// does not exist until the first run creates it. Cavetap runs a command to its end, while Start
// leaves one running so that it can hold the store as others try to open it. Keys reads the stored
// values directly, so a test can compare them before and after a refusal. InUse builds the
// expected refusal text around the holder's process number.
class OneGamePerStore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "cavetap-lock-XXXXXX";
    // mkdtemp replaces the X's in place, so the string must be writable and is only a usable path
    // after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    store = folder / "store.db";
  }
  void TearDown() override { fs::remove_all(folder); }

  // Runs the program to its end with `input`: its status and all it printed.
  testing::ProgramRun Cavetap(const std::string& arguments, const std::string& input = "",
                              const std::string& environment = "") const {
    // The file is truncated on each run and becomes standard input, so the program meets end of
    // input after these lines and earlier input cannot leak in. `environment` goes in front of the
    // quoted program, so it may hold NAME=VALUE settings, a wrapper command, or both.
    std::ofstream(folder / "input") << input;
    return testing::RunCommand(environment + " '" + std::string(CAVETAP_BINARY) + "' " + arguments + " <'" +
                               (folder / "input").string() + "'");
  }
  // The leading space lets this follow a command word directly; used alone, it starts the program
  // with no command, which is the window case.
  std::string OnStore() const { return " --store '" + store.string() + "'"; }
  // Every stored key and value, read from the file without starting a game.
  std::string Keys() const {
    std::string error, listed;
    const auto keys = SqliteStore::ReadKeys(store, error);
    EXPECT_TRUE(keys) << error;
    if (!keys) return error;
    for (const auto& [key, value] : *keys) {
      listed += key + "=";
      // Integer and float are tried first; the last branch takes the value as a string, and
      // std::get would throw if it held any other type.
      if (const auto* number = std::get_if<std::int32_t>(&value)) listed += std::to_string(*number);
      else if (const auto* real = std::get_if<float>(&value)) listed += std::to_string(*real);
      else listed += std::get<std::string>(value);
      listed += "\n";
    }
    return listed;
  }
  // Returns while the program is still running, so the caller can talk to it. The arguments go as
  // separate words and need no shell quotes, unlike those given to Cavetap.
  std::unique_ptr<testing::RunningProgram> Start(const std::vector<std::string>& arguments) const {
    return std::make_unique<testing::RunningProgram>(CAVETAP_BINARY, arguments, folder / "held-stderr");
  }
  std::string InUse(pid_t holder) const {
    return "the saved game " + store.string() + " is in use by another cavetap (process " + std::to_string(holder) +
           "); close it first";
  }

  fs::path folder, store;
};

TEST_F(OneGamePerStore, ASecondGameOrCommandIsRefusedAndNamesTheGameThatHoldsIt) {
  ASSERT_EQ(Cavetap("console" + OnStore(), "set Gold 100\nframes 1\nwait 61\n").status, 0);  // and a backup
  ASSERT_EQ(Cavetap("export '" + (folder / "game.txt").string() + "'" + OnStore()).status, 0);
  auto holder = Start({"console", "--store", store.string()});
  holder->Send("set Gold 250\nframes 1\nget Gold\n");
  // The answer to `get Gold` proves the holder has the store open and has run its commands;
  // without this wait, the programs below could get there first.
  ASSERT_NE(holder->ReadUntil("250\n").find("250\n"), std::string::npos) << holder->err();
  const std::string before = Keys();

  struct Case {
    const char* what;
    std::string arguments;
    std::string environment;
    std::string said;
  };
  // Every message is compared whole. For the window that means the refusal must be the only
  // output, with no complaint about the display.
  const Case cases[] = {
      {"the console", "console" + OnStore(), "", "cavetap: " + InUse(holder->pid()) + "\n"},
      {"the window", OnStore(), "DISPLAY=:424242", "cavetap: " + InUse(holder->pid()) + "\n"},
      {"an import", "import '" + (folder / "game.txt").string() + "' --yes" + OnStore(), "",
       "error: " + InUse(holder->pid()) + " (nothing was changed)\n"},
      {"a restore", "restore 1" + OnStore(), "", "error: " + InUse(holder->pid()) + " (nothing was changed)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 5 differs from the held 250, so a refused console that still applied its input would show up
    // in Keys().
    const auto run = Cavetap(c.arguments, "set Gold 5\nframes 60\n", c.environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, c.said);
    EXPECT_EQ(Keys(), before) << "the saved game is as the game that holds it left it";
  }
  const auto look = Cavetap("export '" + (folder / "copy.txt").string() + "'" + OnStore());
  EXPECT_EQ(look.status, 0) << "a look while a game plays is fine: " << look.output;

  holder->Send("get Gold\n");
  // The text is matched from the first answer on: one 250 from before the refusals and one from
  // after them.
  EXPECT_NE(holder->ReadUntil("250\n250\n").find("250\n250\n"), std::string::npos) << "the holder plays on";
  EXPECT_EQ(holder->Wait(), 0) << holder->err();
  const auto after = Cavetap("console" + OnStore(), "get Gold\n");
  EXPECT_EQ(after.status, 0);
  EXPECT_EQ(after.output, "250\n") << "once it has closed, the next game gets the saved game";
}

TEST_F(OneGamePerStore, AnImportWaitingAtItsQuestionKeepsEveryGameOutUntilItIsDone) {
  const fs::path file = folder / "game.txt";
  ASSERT_EQ(Cavetap("console" + OnStore(), "set Gold 777\nframes 1\n").status, 0);
  ASSERT_EQ(Cavetap("export '" + file.string() + "'" + OnStore()).status, 0);
  // Three amounts tell the outcomes apart: the exported file holds 777, the store now holds 5, and
  // the refused game below tries 9. Only a completed import can end at 777.
  ASSERT_EQ(Cavetap("console" + OnStore(), "set Gold 5\nframes 1\n").status, 0);

  auto import = Start({"import", file.string(), "--store", store.string()});
  // Without `--yes` the import stops at this question. Seeing it means the import is waiting, so
  // the game started next must be refused before any answer is given.
  ASSERT_NE(import->ReadUntil("Overwrite? [y/N] ").find("Overwrite? [y/N] "), std::string::npos) << import->err();
  const auto game = Cavetap("console" + OnStore(), "set Gold 9\nframes 60\n");
  EXPECT_EQ(game.status, 1);
  EXPECT_EQ(game.output, "cavetap: " + InUse(import->pid()) + "\n");

  import->Send("y\n");
  EXPECT_NE(import->ReadUntil("Loaded ").find("Loaded "), std::string::npos);
  EXPECT_EQ(import->Wait(), 0) << import->err();
  const auto after = Cavetap("console" + OnStore(), "get Gold\n");
  EXPECT_EQ(after.output, "777\n") << "the imported game, not a mix";
}

TEST_F(OneGamePerStore, ASavedGameOpenToAllBecomesThePlayersAloneWhenAGameOpensIt) {
  ASSERT_EQ(Cavetap("console" + OnStore(), "set Gold 100\nwait 61\n").status, 0);
  const fs::path backups = Backups(store).folder();
  std::vector<fs::path> saves = {store};
  for (const auto& entry : fs::directory_iterator(backups)) saves.push_back(entry.path());
  // The store itself is one entry, so two or more means the backup folder held at least one file.
  ASSERT_GE(saves.size(), 2u) << "a backup was taken";
  using fs::perms;
  const perms readable = perms::owner_read | perms::owner_write | perms::group_read | perms::others_read;
  for (const fs::path& save : saves) fs::permissions(save, readable);
  // This is mode 0755: a folder needs its execute bits to be entered, which is also why the owner
  // keeps all three bits in the check at the end.
  fs::permissions(backups, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec);
  // A file beside them that is another user's is not the game's to change.
  const fs::path strangers = backups / "notes.txt";
  std::ofstream(strangers) << "not a save";
  fs::permissions(strangers, readable);
  const bool root = ::geteuid() == 0;
  // Only root can give a file away. In a run by another user, notes.txt stays the runner's own, so
  // the last check expects 0600 for it instead of the untouched 0644.
  if (root) ASSERT_EQ(::chown(strangers.c_str(), 65534, 65534), 0);

  // The input only reads a value, so opening the store must be enough to tighten the modes.
  const auto run = Cavetap("console" + OnStore(), "get Gold\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "100\n");
  for (const fs::path& save : saves) {
    SCOPED_TRACE(save.string());
    EXPECT_EQ(fs::status(save).permissions() & perms::all, perms::owner_read | perms::owner_write);
  }
  EXPECT_EQ(fs::status(backups).permissions() & perms::all, perms::owner_all);
  EXPECT_EQ(fs::status(strangers).permissions() & perms::all, root ? readable : perms::owner_read | perms::owner_write);
}

// Runs the program as a user who may not read the saved game (root may read
// anything, so a test run by root drops to nobody for it).
class StoreOfAnotherUser : public OneGamePerStore {
 protected:
  std::string AsStranger() const { return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : ""; }
  // Directory order is unspecified, so the names are sorted to make two listings comparable.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(StoreOfAnotherUser, IsAnErrorThatNamesTheFileAndNothingIsMovedOrMade) {
  if (::geteuid() == 0 && !testing::RunCommand("command -v setpriv").output.size()) GTEST_SKIP() << "setpriv is missing";
  ASSERT_EQ(Cavetap("console" + OnStore(), "set Gold 100\nframes 1\n").status, 0);
  ASSERT_EQ(Cavetap("export '" + (folder / "game.txt").string() + "'" + OnStore()).status, 0);
  // With the folder writable by everyone, a stray file could really be created, so an unchanged
  // listing means something.
  fs::permissions(folder, fs::perms::all);  // the folder is open to all; the saved game is not
  // Root's file at 0600 shuts out the user that setpriv switches to. Without root the program runs
  // as the owner, so every bit has to go.
  fs::permissions(store, ::geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
  fs::permissions(folder / "game.txt", fs::perms::all);
  // Earlier runs may have left a lock file; with it gone, one made by a refused command would
  // appear as a new name. The `input` file already exists by now, so rewriting it adds none.
  fs::remove(StoreLock::FileFor(store));
  const auto listed = Listing();
  const std::string bytes = [&] {
    std::ifstream in(store, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }();

  const std::string commands[] = {"console" + OnStore(), OnStore(), "import '" + (folder / "game.txt").string() + "' --yes" + OnStore(),
                                  "restore 1" + OnStore(), "export '" + (folder / "out.txt").string() + "'" + OnStore()};
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    // The DISPLAY setting must come before setpriv, since the shell reads NAME=VALUE as a setting
    // only ahead of the command word.
    const auto run = Cavetap(command, "frames 60\n", "DISPLAY=:424242 " + AsStranger());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(store.string()), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Permission denied"), std::string::npos) << run.output;
    // The first and last places where the path occurs are the same only if it occurs once; the
    // earlier check has ruled out its being absent.
    EXPECT_EQ(run.output.find(store.string()), run.output.rfind(store.string())) << "said once: " << run.output;
    EXPECT_EQ(run.output.find("corrupt"), std::string::npos) << run.output;
    EXPECT_EQ(Listing(), listed) << "nothing moved or made";
  }
  fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write);
  std::ifstream in(store, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
}

}  // namespace
}  // namespace cavetap
