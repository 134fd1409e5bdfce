// The save commands end to end: the program itself on a saved game that the
// console played, its save files, backups and restores.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cloud/save_file.h"
#include "desktop/backups.h"
#include "desktop/sqlite_store.h"
#include "engine/log.h"
#include "test_support.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;

// What one run of the program left behind. Standard output and standard error are kept apart, so a
// test can require that one of them is empty.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, with no error of its own.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The temporary stream closes before the function returns, so a
// program started next sees all the bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives each test a folder of its own, with paths for a saved game and a save file that do not
// exist yet. Every Play or Cavetap call starts a new process, so what one call passes to the next
// goes through the files in this folder.
class SaveCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "cavetap-save-commands-XXXXXX";
    // mkdtemp writes the real name over the six X characters, so it needs the string's own buffer.
    // A fatal failure here keeps the test body from running without a folder.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    store = folder / "store.db";
    // The space in the name is there to be quoted: an unquoted path would reach the program as two
    // arguments.
    file = folder / "my game.txt";
  }
  void TearDown() override { fs::remove_all(folder); }

  // Runs the program with `arguments` (quoted as the shell needs) and `input` on standard input.
  Outcome Cavetap(const std::string& arguments, const std::string& input = "") const {
    // Both files lie in the test's folder beside the saved game, so a test that lists the folder
    // has to leave them out.
    const fs::path in = folder / "stdin", err = folder / "stderr";
    WriteBytes(in, input);
    // Standard input always comes from a file, so a question from the program meets the given
    // answer or the end of the input and never waits for a terminal. Standard error goes to a file
    // because popen passes on standard output alone. The single quotes cover spaces, but a path
    // must not hold a single quote itself.
    const std::string command = "'" + std::string(CAVETAP_BINARY) + "' " + arguments + " <'" + in.string() + "' 2>'" +
                                err.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char chunk[4096];
    while (std::size_t read = std::fread(chunk, 1, sizeof chunk, pipe)) out.append(chunk, read);
    // pclose waits for the command to end, so the error file is complete when it is read below.
    const int status = ::pclose(pipe);
    // WEXITSTATUS means something only after a normal exit. The -1 for any other end lies outside
    // the exit codes 0 to 255, so no expected status matches it by chance.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, ReadBytes(err)};
  }
  // Begins with a space, so it can be put straight after a command and its arguments.
  std::string OnStore() const { return " --store '" + store.string() + "'"; }
  std::string Quoted(const fs::path& path) const { return "'" + path.string() + "'"; }
  // The console on the saved game.
  std::string Play(const std::string& script) const {
    // Each run starts at the same date and time, so stored times do not depend on the day the
    // tests run.
    const Outcome run = Cavetap("console --clock 2026-12-24T10:00:00" + OnStore(), script);
    // The console exits with 1 when one of its commands fails, so a mistyped script line shows up
    // here instead of leaving a game that was not set up as meant. The check is not fatal: the
    // caller goes on with the output.
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    return run.out;
  }
  // Every stored key as "KEY KIND VALUE" lines, read from the file without starting the game.
  std::string Dump() const {
    std::string error;
    const auto keys = SqliteStore::ReadKeys(store, error);
    EXPECT_TRUE(keys) << error;
    // On failure the error text stands in for the keys; the check above has already failed the
    // test by then.
    return keys ? Listed(*keys) : error;
  }
  static std::string Listed(const std::vector<std::pair<std::string, StoredValue>>& keys) {
    // The keys are listed in the order they come in, so comparing two lists as text relies on
    // ReadKeys giving the same order each time.
    std::string listed;
    for (const auto& [key, value] : keys) {
      listed += key + " " + std::string(KindName(value)) + " ";
      if (const auto* number = std::get_if<std::int32_t>(&value)) listed += std::to_string(*number);
      else if (const auto* real = std::get_if<float>(&value)) listed += std::to_string(*real);
      else listed += std::get<std::string>(value);
      listed += "\n";
    }
    return listed;
  }

  // A game with caves, buildings, characters and an event character, and money to show for it.
  void PlayWell() const {
    // Gold is set after the reload and before the purchases. Five billion does not fit in 32 bits
    // (at most 2,147,483,647), so the tests that export this game also cover large amounts. Gems
    // are set to 321 near the end, the figure the import test looks for.
    Play("call LocalManage.LanguageEn\nframes 2\nset FirstlangsChecks 2\nreload\n"
         "set Gold 5000000000\ncall InstateManager.GroundUnlock1\ncall InstateManager.GroundUnlock2\n"
         "call Buildbutton[0].PurchaseBuild\ncall Buildbutton[0].PurchaseBuild\ncall Buildbutton[1].PurchaseBuild\n"
         "call Unitbutton[0].PurchaseCha\ncall Unitbutton[0].PurchaseCha\ncall Unitbutton[1].PurchaseCha\n"
         "call Unitbutton[5].PurchaseCha\nputkey Moo_isPurchased int 1\nset Gem 321\ntap 540 960\nwait 3\n");
  }

  fs::path folder, store, file;
};

TEST_F(SaveCommandsTest, ExportThenImportBringsBackEveryKeyTheFileCarries) {
  PlayWell();
  const std::string played = Dump();
  const Outcome exported = Cavetap("export " + Quoted(file) + OnStore());
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.err, "");
  EXPECT_NE(exported.out.find(" to " + file.string() + "."), std::string::npos) << exported.out;
  // "cavetap-save 1 " is 15 characters long, so the version is checked together with the space
  // that ends it.
  EXPECT_EQ(ReadBytes(file).substr(0, 15), "cavetap-save 1 ");

  // Play on: gold, gems, rows and caves all move; then the file comes back.
  Play("set Gold 3\nset Gem 2\nset GroundLevel 5\ncall Unitbutton[2].PurchaseCha\nputkey 0_level int 99\n"
       "putkey Moo_isPurchased int 0\nputkey 0000build_level int 40\n");
  // --yes stands for the answer to the question, as standard input is empty here and would count
  // as a no.
  const Outcome imported = Cavetap("import " + Quoted(file) + OnStore() + " --yes");
  ASSERT_EQ(imported.status, 0) << imported.err;
  const std::string after = Dump();

  // Every key that was stored keeps its value, except the time away (0 after a
  // load) and what the file does not carry (timers, missions, the clock stamp).
  std::istringstream before(played);
  std::size_t compared = 0;
  for (std::string line; std::getline(before, line);) {
    // The key runs up to the first space of its "KEY KIND VALUE" line.
    const std::string key = line.substr(0, line.find(' '));
    if (key == "Time" || key == "aftertimes" || key.starts_with("TimeControl") || key.starts_with("timeControl") ||
        key == "play24hour" || key == "click24hour") {
      continue;
    }
    // The newlines on both sides make this a match of a whole line. Without them "0_level int 9"
    // would be found inside "10_level int 99". The one put before the text lets its first line
    // match too.
    EXPECT_NE(("\n" + after).find("\n" + line + "\n"), std::string::npos) << line;
    ++compared;
  }
  // Guards against a loop that compared nothing: an empty or fully skipped dump would pass the
  // checks above.
  EXPECT_GT(compared, 20u);
}

TEST_F(SaveCommandsTest, ImportShowsWhatChangesAsksAndKeepsABackupFirst) {
  PlayWell();
  // Sets gold once more, after the purchases and the tap in PlayWell have moved it, so the file
  // carries the exact 5,000,000,000 expected below.
  Play("set Gold 5000000000\n");
  ASSERT_EQ(Cavetap("export " + Quoted(file) + OnStore()).status, 0);
  Play("set Gold 1234\nset Gem 5\n");
  const std::string changed = Dump();

  // Without --yes the command lists the changes, asks, and reads the answer from standard input.
  const Outcome declined = Cavetap("import " + Quoted(file) + OnStore(), "n\n");
  EXPECT_EQ(declined.status, 1);
  const std::string shown = declined.out;
  EXPECT_NE(shown.find("  gold: 1,234 -> 5,000,000,000\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("  gems: 5 -> 321\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("  caves: 2 (unchanged)\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("  characters bought: 2 (unchanged)\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Overwrite? [y/N] "), std::string::npos) << shown;
  EXPECT_NE(shown.find("Nothing was changed."), std::string::npos) << shown;
  EXPECT_EQ(Dump(), changed);
  // Empty input ends before any answer is read, which must count as a refusal just like "n".
  EXPECT_EQ(Cavetap("import " + Quoted(file) + OnStore(), "").status, 1) << "no answer is a no";
  EXPECT_EQ(Dump(), changed);
  // The backup belongs to an accepted import: neither refusal may leave one.
  EXPECT_TRUE(Backups(store).List().empty());

  const Outcome accepted = Cavetap("import " + Quoted(file) + OnStore(), "y\n");
  EXPECT_EQ(accepted.status, 0) << accepted.err;
  EXPECT_EQ(Play("get Gem\n"), "321\n");
  const auto copies = Backups(store).List();
  // Exactly one copy is expected. The runs in this test last a few seconds of play, too short for
  // the copy that comes at one minute, so this one is from the import.
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].kind, "before-import");
  EXPECT_NE(accepted.out.find("kept as " + copies[0].file.string()), std::string::npos) << accepted.out;
  std::string error;
  const auto kept = SqliteStore::ReadKeys(copies[0].file, error);
  ASSERT_TRUE(kept) << error;
  // The copy must hold the game as it was just before the import, with 1,234 gold and 5 gems, and
  // not the imported one.
  EXPECT_EQ(Listed(*kept), changed);
}

TEST_F(SaveCommandsTest, ABadFileIsRefusedWithItsOwnMessageAndChangesNothing) {
  PlayWell();
  ASSERT_EQ(Cavetap("export " + Quoted(file) + OnStore()).status, 0);
  const std::string good = ReadBytes(file);
  const std::string before = Dump();
  std::string changed = good;
  // Changes the second byte of the record to a digit it did not have. The record begins with the
  // 321 gems, so "321" becomes "311".
  changed[good.find('\n') + 2] = changed[good.find('\n') + 2] == '1' ? '2' : '1';
  std::string otherVersion = good;
  // The first 14 characters are "cavetap-save 1", so only the version digit changes while length
  // and checksum still fit the record.
  otherVersion.replace(0, 14, "cavetap-save 7");
  std::string binary(4096, '\0');
  // 131 is odd, so each run of 256 bytes holds every value once, zero included.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 131 + 7) % 256);

  // The messages are compared as beginnings, because the one for a truncated file goes on with
  // byte counts that depend on the game played.
  const struct {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"one changed byte", changed, "the file was changed or damaged after it was saved: its checksum does not match"},
      {"truncated", good.substr(0, good.size() / 2), "the file is cut short: it holds "},
      {"another version", otherVersion, "the file was saved in version 7 of the save format; this game reads version 1"},
      {"empty", "", "the file is empty"},
      {"binary", binary, "the file is not text: it holds binary data, not a saved game"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(file, c.bytes);
    const Outcome run = Cavetap("import " + Quoted(file) + OnStore() + " --yes");
    EXPECT_EQ(run.status, 1);
    // With nothing on standard output, the file was refused before any list of changes was shown.
    EXPECT_EQ(run.out, "");
    // rfind with position 0 can match only at the start, so this asks whether the error begins
    // with the text.
    EXPECT_EQ(run.err.rfind("error: " + file.string() + ": " + c.message, 0), 0u) << run.err;
    EXPECT_NE(run.err.find("; nothing was changed\n"), std::string::npos) << run.err;
    // Compared in every round, so a case that did change the game is named by its trace.
    EXPECT_EQ(Dump(), before);
  }
  const Outcome missing = Cavetap("import " + Quoted(folder / "nowhere.txt") + OnStore());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "error: " + (folder / "nowhere.txt").string() + ": there is no such file\n");
  EXPECT_TRUE(Backups(store).List().empty()) << "a refused file takes no backup either";
}

TEST_F(SaveCommandsTest, TheRunningGameBacksUpAndRestoreBringsBackTheExactKeys) {
  PlayWell();
  // The waits add up to 315 seconds. The copy at 60 seconds comes before gold is set at 65, and
  // the copy at 300 falls into the second wait, so the two hold different games.
  Play("wait 65\nset Gold 777\nwait 250\n");  // copies at 1 and 5 minutes of play
  const Outcome listed = Cavetap("backups" + OnStore());
  ASSERT_EQ(listed.status, 0) << listed.err;
  const auto copies = Backups(store).List();
  ASSERT_EQ(copies.size(), 2u);
  // The list is newest first, and the number printed before each line is what restore takes: 1 is
  // the five-minute copy, 2 the one-minute copy.
  EXPECT_EQ(listed.out, Backups::Describe(copies[0]) + "\n" + Backups::Describe(copies[1]) + "\n");
  EXPECT_EQ(copies[0].kind, "5min");
  EXPECT_EQ(listed.out.substr(0, 9), "1 0:05:00");
  EXPECT_EQ(copies[1].kind, "1min");

  std::string error;
  const auto wanted = SqliteStore::ReadKeys(copies[1].file, error);
  ASSERT_TRUE(wanted) << error;
  const auto current = SqliteStore::ReadKeys(store, error);
  ASSERT_TRUE(current) << error;
  // If the older copy equalled the present game, a restore that did nothing would pass.
  ASSERT_NE(*wanted, *current);

  const Outcome restored = Cavetap("restore 2" + OnStore());
  ASSERT_EQ(restored.status, 0) << restored.err;
  const auto now = SqliteStore::ReadKeys(store, error);
  ASSERT_TRUE(now) << error;
  // Compares every key with its kind and value. Unlike an import, a restore has no keys it leaves
  // out.
  EXPECT_EQ(*now, *wanted);
  // The game before the restore is the newest backup now.
  const auto after = Backups(store).List();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].kind, "before-restore");
  EXPECT_EQ(*SqliteStore::ReadKeys(after[0].file, error), *current);
  EXPECT_NE(restored.out.find(after[0].file.string()), std::string::npos) << restored.out;

  // Three backups exist by now, so 0 and 4 are the nearest numbers outside the list, and x is no
  // number at all.
  for (const char* wrong : {"0", "4", "x"}) {
    const Outcome refused = Cavetap(std::string("restore ") + wrong + OnStore());
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, std::string("error: there is no backup number ") + wrong +
                               " (\"cavetap backups\" lists 3); nothing was changed\n");
  }
  // The refused restores must leave the game that restore 2 brought back.
  EXPECT_EQ(*SqliteStore::ReadKeys(store, error), *wanted);
}

TEST_F(SaveCommandsTest, NothingIsWrittenUnderARunningGame) {
  PlayWell();
  ASSERT_EQ(Cavetap("export " + Quoted(file) + OnStore()).status, 0);
  Play("wait 61\n");  // a backup to restore
  const std::string before = Dump();
  {
    Log log;
    // The test process itself plays the part of the running game, so the refusal has to name this
    // process's own number. The store is held until the end of the block, where it is destroyed
    // before the log declared above it.
    auto running = SqliteStore::Open(store, log);  // a game has the saved game open
    ASSERT_TRUE(running);
    const std::string refusal = "error: the saved game " + store.string() + " is in use by another cavetap (process " +
                                std::to_string(::getpid()) + "); close it first (nothing was changed)\n";
    const Outcome import = Cavetap("import " + Quoted(file) + OnStore() + " --yes");
    EXPECT_EQ(import.status, 1);
    EXPECT_EQ(import.err, refusal);
    const Outcome restore = Cavetap("restore 1" + OnStore());
    EXPECT_EQ(restore.status, 1);
    EXPECT_EQ(restore.err, refusal);
    // Export and backups only read, so an open game does not stop them.
    EXPECT_EQ(Cavetap("export " + Quoted(folder / "copy.txt") + OnStore()).status, 0) << "reading is fine";
    EXPECT_EQ(Cavetap("backups" + OnStore()).status, 0);
  }
  // Must come before the restore below, which is allowed to change the keys.
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(Cavetap("restore 1" + OnStore()).status, 0) << "once the game is closed";
}

TEST_F(SaveCommandsTest, CommandsThatCannotRunSayWhy) {
  // Nothing was played in this test, so the path of the saved game leads nowhere.
  const Outcome noGame = Cavetap("export " + Quoted(file) + OnStore());
  EXPECT_EQ(noGame.status, 1);
  EXPECT_EQ(noGame.err, "error: there is no saved game at " + store.string() + "\n");
  EXPECT_FALSE(fs::exists(store)) << "no store is made by a look";
  const Outcome none = Cavetap("backups" + OnStore());
  // A list with no entries is an answer, not an error.
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
  // Too few arguments, too many, and an option that does not exist. All end with 2, which sets a
  // wrong command line apart from a command that was understood but failed with 1.
  for (const char* wrong : {"export", "import a b", "restore", "backups extra", "import f --force"}) {
    SCOPED_TRACE(wrong);
    const Outcome run = Cavetap(wrong + OnStore());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: cavetap "), std::string::npos) << run.err;
  }
}

TEST_F(SaveCommandsTest, ExportOnlyReadsAndLeavesAStoreItCannotReadWhereItIs) {
  // Each case puts something other than a saved game at the store's path. The functions read
  // `folder` when they run, after it has been made anew.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a file that is no database", [](const fs::path& at) { WriteBytes(at, std::string(5000, 'x')); }},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
      {"a link to a file that is no database",
       [this](const fs::path& at) {
         WriteBytes(folder / "elsewhere", "not a game");
         fs::create_symlink(folder / "elsewhere", at);
       }},
      {"a link to nothing", [this](const fs::path& at) { fs::create_symlink(folder / "nowhere", at); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from an empty folder, which also removes the captured input and errors of
    // the round before.
    fs::remove_all(folder);
    fs::create_directory(folder);
    c.make(store);
    std::vector<std::string> before;
    // Listed before the program runs, because Cavetap itself adds two files to the folder.
    for (const auto& entry : fs::directory_iterator(folder)) before.push_back(entry.path().filename().string());
    const Outcome run = Cavetap("export " + Quoted(file) + OnStore());
    EXPECT_EQ(run.status, 1);
    // The link to nothing must give this error too, and not the one for a game that does not
    // exist.
    EXPECT_TRUE(run.err.starts_with("error: the saved game " + store.string() + " cannot be read (")) << run.err;
    EXPECT_TRUE(run.err.ends_with("); it is left as it is\n")) << run.err;
    std::vector<std::string> after;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename() != "stdin" && entry.path().filename() != "stderr") after.push_back(entry.path().filename().string());
    }
    // A directory is read in no fixed order, so both lists are sorted before they are compared.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "nothing set aside, no new game, no save file";
  }
}

TEST_F(SaveCommandsTest, ALevelPastItsLimitIsRefusedByEveryWayASaveFileComesIn) {
  PlayWell();
  ASSERT_EQ(Cavetap("export " + Quoted(file) + OnStore()).status, 0);
  auto read = ReadSaveFile(ReadBytes(file), CloudRecordLimits{});
  ASSERT_TRUE(std::holds_alternative<CloudRecord>(read));
  CloudRecord record = std::get<CloudRecord>(read);
  // Two billion still fits in a signed 32-bit number, so it has to be refused for the limit on
  // levels and not for overflowing.
  record.fields[21] = 2'000'000'000;  // the first building's level, far past its limit
  std::string text;
  // The text is empty only before the first field, so the separator goes between fields and not in
  // front.
  for (const std::int64_t field : record.fields) text += (text.empty() ? "" : "|") + std::to_string(field);
  const fs::path tampered = folder / "tampered.txt";
  WriteBytes(tampered, SaveFileText(text));  // a true checksum over a false level
  const std::string before = Dump();

  const Outcome import = Cavetap("import " + Quoted(tampered) + OnStore() + " --yes");
  EXPECT_EQ(import.status, 1);
  EXPECT_NE(import.err.find("the saved game in the file is not valid"), std::string::npos) << import.err;
  EXPECT_EQ(Dump(), before);

  // "Load from file" in the settings: the same file, the same refusal, the game as it was.
  const std::string loaded = Play("dump\nsetfield SaveFileMenu.file " + tampered.string() +
                                  "\ncall SaveFileMenu.RealLoadFromFile\ndump\nlog\n");
  // The output holds two dumps, each closed by "end" on its own line. The first ends four
  // characters after this position and the second begins right there, so a piece of equal length
  // must be the same text.
  const std::size_t firstEnd = loaded.find("end\n");
  ASSERT_NE(firstEnd, std::string::npos);
  const std::string first = loaded.substr(0, firstEnd + 4);
  EXPECT_EQ(loaded.substr(firstEnd + 4, first.size()), first) << "the load changed nothing";
  EXPECT_NE(loaded.find("is refused: the saved game in the file is not valid"), std::string::npos) << loaded;
}

TEST_F(SaveCommandsTest, ExportWritesANewFileOfItsOwnAndNeverThroughAPlacedLink) {
  PlayWell();
  const fs::path victim = folder / "victim.txt";
  WriteBytes(victim, "keep me");
  fs::path partial = file;
  // += adds to the file name itself, giving "my game.txt.partial", where / would start a new path
  // element.
  partial += ".partial";
  // A file with this name already stands in the way, as a link to another one. Were the export to
  // open the name and write through the link, "keep me" would be lost.
  fs::create_symlink(victim, partial);
  const Outcome run = Cavetap("export " + Quoted(file) + OnStore());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(victim), "keep me");
  EXPECT_TRUE(ReadBytes(file).starts_with("cavetap-save 1 "));
  // The player's saves are theirs alone to read: the save file, the saved game and its backups.
  Play("wait 61\n");
  std::vector<fs::path> saves = {file, store};
  for (const auto& entry : fs::directory_iterator(Backups(store).folder())) saves.push_back(entry.path());
  for (const fs::path& save : saves) {
    SCOPED_TRACE(save.string());
    // Exactly read and write for the owner, 0600; the mask leaves out special bits such as the
    // sticky bit.
    EXPECT_EQ(fs::status(save).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  }
}

TEST_F(SaveCommandsTest, ASaveFileFarLargerThanAGameIsRefusedUnread) {
  PlayWell();
  ASSERT_EQ(Cavetap("export " + Quoted(file) + OnStore()).status, 0);
  const std::string before = Dump();
  // Appends to a genuine save file, so its first line and record are still in order and the size
  // is the reason to refuse it.
  std::ofstream(file, std::ios::app) << std::string(5 * 1024 * 1024, 'x');
  const Outcome run = Cavetap("import " + Quoted(file) + OnStore() + " --yes");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "error: " + file.string() + ": it is larger than 4 MB, far more than a saved game\n");
  EXPECT_EQ(Dump(), before);
}

TEST_F(SaveCommandsTest, AStoreThatCannotBeOpenedIsSaidWithItsReason) {
  PlayWell();
  ASSERT_EQ(Cavetap("export " + Quoted(file) + OnStore()).status, 0);
  Play("wait 61\n");  // a backup to restore
  WriteBytes(folder / "plain", "a file, not a folder");
  // The parent of this path is a plain file, so no folder can be made there; "Not a directory" is
  // the system's own text for that.
  const fs::path nowhere = folder / "plain" / "store.db";
  // The save file is a good one, so the error can come only from the store.
  for (const std::string& command : {"import " + Quoted(file) + " --yes", std::string("restore 1")}) {
    SCOPED_TRACE(command);
    const Outcome run = Cavetap(command + " --store " + Quoted(nowhere));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "error: the saved game " + nowhere.string() +
                           " cannot be kept: its folder cannot be made (Not a directory) (nothing was changed)\n");
    // A failed command must not announce a loaded game before it reports the error.
    EXPECT_EQ(run.out.find("Loaded"), std::string::npos);
  }
  EXPECT_EQ(ReadBytes(folder / "plain"), "a file, not a folder");
}

}  // namespace
}  // namespace cavetap
