// The settings' save file buttons end to end: the file is written where the
// menu says, loaded back after a question and a backup, and a bad file is
// refused whole.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "desktop/backups.h"
#include "test_support.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;
using testing::Ask;
using testing::Script;

// Each test gets a temporary folder of its own for both the store and the save file. The fixture
// does not create Documents, so a successful save also shows that the missing folder gets made.
class SaveFileMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "cavetap-save-file-menu-XXXXXX";
    // mkdtemp writes the name it made over the six X's, so it needs the string's own writable
    // buffer, and the pattern is the real path only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    file = folder / "Documents" / "cavetap-save.txt";
    ConsoleOptions options = testing::GameAt("2026-03-01T12:00:00");
    options.store = folder / "store.db";
    game = std::make_unique<ConsoleDriver>(options, testing::Data());
    // The language is stored before the reload so that the rebuilt scene takes it up. The file is
    // set after it, because a reload makes the menu anew with its own path.
    Script(*game, "set GroundLevel 1\nset FirstlangsChecks 2\nreload\nsetfield SaveFileMenu.file " + file.string() +
                      "\nlog");
  }
  void TearDown() override {
    // The game goes first, since its store lives in the folder about to be deleted.
    game.reset();
    fs::remove_all(folder);
  }
  std::string Notice() { return Ask(*game, "text SaveFileMenu.notice"); }

  fs::path folder, file;
  std::unique_ptr<ConsoleDriver> game;
};

TEST_F(SaveFileMenuTest, SavesToTheNamedFileAndLoadsItBackAfterAskingAndABackup) {
  EXPECT_EQ(Ask(*game, "text SaveFileMenu.saveTx") + "|" + Ask(*game, "text SaveFileMenu.loadTx"),
            "Save to file|Load from file");
  Script(*game, "set Gold 4444\nset Gem 77\ncall SaveFileMenu.SaveToFile");
  EXPECT_EQ(Notice(), "Saved to " + file.string());
  std::ifstream in(file);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The file opens with its name and a 1, each followed by a space: 12 + 1 + 1 + 1 = 15
  // characters.
  EXPECT_EQ(text.substr(0, 15), "cavetap-save 1 ");

  // The balances now differ from those in the file, so the values read later tell whether the
  // load, and before it the backup, took the right ones.
  Script(*game, "set Gold 1\nset Gem 2\ncall SaveFileMenu.LoadFromFile");
  // The question uses the shell's shared warning panel, where the menu's own load button must show
  // and the shell's loadBT must not.
  EXPECT_EQ(Script(*game, "anim Interface.warningpn open\nshown SaveFileMenu.loadBT\nshown Interface.loadBT\n"
                          "text Interface.qustionText\ntext Interface.warningText\ntext SaveFileMenu.loadtx"),
            "true\ntrue\nfalse\nLoad the game saved in " + file.string() +
                "?\nYour current game is backed up first, then replaced.\nLoad\n");
  EXPECT_EQ(Ask(*game, "get Gold"), "1") << "nothing happens before the answer";
  Script(*game, "call SaveFileMenu.RealLoadFromFile\nframes 2");
  EXPECT_EQ(Script(*game, "get Gold\nget Gem"), "4444\n77\n");
  const auto copies = Backups(folder / "store.db").List();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].kind, "before-import");
  // Gold 1 shows that the copy was taken before the 4444 from the file came in.
  EXPECT_EQ(copies[0].gold, 1);
}

TEST_F(SaveFileMenuTest, AMissingOrBadFileIsRefusedAndChangesNothing) {
  Script(*game, "set Gold 5\ncall SaveFileMenu.LoadFromFile");
  EXPECT_EQ(Notice(), "There is no save file at " + file.string() + ".");
  EXPECT_EQ(Ask(*game, "anim Interface.warningpn open"), "false") << "no question about a file that is not there";

  Script(*game, "call SaveFileMenu.SaveToFile");
  // Opening for both reading and writing keeps the rest of the file, so just the one byte at
  // offset 60, well past the opening words, is replaced.
  std::fstream edit(file, std::ios::in | std::ios::out | std::ios::binary);
  edit.seekp(60);
  edit.put('9');
  edit.close();
  // The load is also called directly, without an answered question, so the refusal must hold there
  // too: Gold stays 6 and no backup is made.
  Script(*game, "set Gold 6\ncall SaveFileMenu.LoadFromFile\ncall SaveFileMenu.RealLoadFromFile\nframes 2\nlog");
  EXPECT_EQ(Notice(), file.string() + " is damaged or not a save file. Nothing was loaded.");
  EXPECT_EQ(Ask(*game, "get Gold"), "6");
  EXPECT_TRUE(Backups(folder / "store.db").List().empty());

  // The language change reloads the scene in the next frame, which is why the path has to be set
  // again.
  Script(*game, "call Interface.LanguageJp\nframes 1\nsetfield SaveFileMenu.file " + file.string() +
                    "\ncall SaveFileMenu.SaveToFile");
  EXPECT_EQ(Notice(), file.string() + " に保存しました");
}

TEST_F(SaveFileMenuTest, AFileThatCannotBeWrittenIsSaid) {
  fs::create_directories(file);  // a folder stands where the file should go
  Script(*game, "call SaveFileMenu.SaveToFile");
  EXPECT_EQ(Notice(), "The game could not be saved to " + file.string() + ".");
  // The failed save must not have replaced the folder.
  EXPECT_TRUE(fs::is_directory(file));
}

}  // namespace
}  // namespace cavetap
