// Where the game finds its data: the environment, a folder beside the program,
// the installed layout beside its folder, then the folder the build names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art/art_test_support.h"
#include "engine/text_file.h"
#include "scene/game_data.h"
#include "test_support.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;

// A data folder: one holding tuning.jsonc.
void MakeDataFolder(const fs::path& folder) {
  fs::create_directories(folder);
  std::ofstream(folder / "tuning.jsonc") << "{}\n";
}

TEST(DataFolder, IsLookedForInOrder) {
  struct Case {
    const char* what;
    std::string environment;
    std::vector<std::string> folders;  // data folders made under the root
    std::vector<std::string> others;   // folders made without tuning.jsonc
    std::string program;               // under the root ("" for an unknown program)
    std::string expected;              // under the root, or "built", or the environment as it is
  };
  const std::vector<Case> cases = {
      {"the environment wins over every folder", "/somewhere/else", {"games/data", "share/games/cavetap"}, {}, "games/cavetap",
       "/somewhere/else"},
      {"an empty environment counts as unset", "", {"games/data"}, {}, "games/cavetap", "games/data"},
      {"data/ beside the program comes before the installed layout", "", {"games/data", "share/games/cavetap"}, {},
       "games/cavetap", "games/data"},
      {"the installed layout: /usr/games/cavetap reads /usr/share/games/cavetap", "", {"usr/share/games/cavetap"}, {},
       "usr/games/cavetap", "usr/share/games/cavetap"},
      {"a data/ without the game's tuning is someone else's", "", {"share/games/cavetap"}, {"games/data"}, "games/cavetap",
       "share/games/cavetap"},
      {"nothing beside the program: the built folder", "", {}, {"games/data", "share/games/cavetap"}, "games/cavetap", "built"},
      {"an unknown program: the built folder", "", {"data"}, {}, "", "built"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder root;
    for (const std::string& folder : c.folders) MakeDataFolder(root.path() / folder);
    for (const std::string& folder : c.others) fs::create_directories(root.path() / folder);
    const fs::path built = root.path() / "built";
    const GameData::Places places{c.environment, c.program.empty() ? fs::path() : root.path() / c.program, built};
    const fs::path expected = c.expected.starts_with("/") ? fs::path(c.expected) : root.path() / c.expected;
    EXPECT_EQ(GameData::FindFolder(places), expected);
  }
}

TEST(DataFolder, TheTestsReadTheBuildsOwnFolder) {
  if (std::getenv("CAVETAP_DATA_DIR") != nullptr) GTEST_SKIP() << "CAVETAP_DATA_DIR is set";
  // Nothing lies beside the test program, so the build's own folder is read.
  EXPECT_EQ(GameData::DefaultFolder(), fs::path(CAVETAP_DATA_DIR));
}

// The program itself, linked into an installed layout (usr/games/cavetap with
// the data in usr/share/games/cavetap), reads the data there.
TEST(DataFolder, TheInstalledLayoutIsFoundByTheProgram) {
  // Beside the build, so that the program can be hard-linked rather than copied.
  const fs::path root = fs::path(CAVETAP_BINARY).parent_path() / ("data-folder-test-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "usr" / "games");
  fs::create_directories(root / "usr" / "share" / "games");
  const fs::path program = root / "usr" / "games" / "cavetap";
  std::error_code cannotLink;
  fs::create_hard_link(CAVETAP_BINARY, program, cannotLink);
  if (cannotLink) fs::copy_file(CAVETAP_BINARY, program);
  const fs::path installed = root / "usr" / "share" / "games" / "cavetap";
  fs::create_directory_symlink(CAVETAP_DATA_DIR, installed);

  const auto help = testing::RunCommand("env -u CAVETAP_DATA_DIR " + program.string() + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("now from\n" + installed.string() + ".\n"), std::string::npos) << help.output;
  const auto texts = testing::RunCommand("env -u CAVETAP_DATA_DIR " + program.string() + " check-texts");
  EXPECT_EQ(texts.status, 0) << texts.output;
  // An empty folder set in the environment is read as it is: the game says what is missing.
  const auto wrong = testing::RunCommand("printf 'get Gold\\n' | CAVETAP_DATA_DIR=" + (root / "none").string() + " " +
                                         program.string() + " console");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.output.find((root / "none").string()), std::string::npos) << wrong.output;
  fs::remove_all(root);
}

// The data's digest tells one version of its files from another: a copy of
// the folder reads as the same data, and a byte more in any file it reads
// does not.
TEST(DataFolder, ItsDigestChangesWithAnyFileTheGameReads) {
  testing::TempFolder temp;
  const fs::path copy = temp.path() / "data";
  fs::copy(GameData::DefaultFolder(), copy, fs::copy_options::recursive);
  std::string error;
  const auto shipped = GameData::Load(copy, error);
  ASSERT_TRUE(shipped) << error;
  EXPECT_NE(shipped->digest, 0u);
  EXPECT_EQ(shipped->digest, testing::Data().digest);
  for (const char* file : {"tuning.jsonc", "services.json", "lang/en.json", "lang/ko.json"}) {
    SCOPED_TRACE(file);
    const std::string before = *ReadTextFile(copy / file);
    std::ofstream(copy / file, std::ios::app) << ' ';
    const auto changed = GameData::Load(copy, error);
    ASSERT_TRUE(changed) << error;
    EXPECT_NE(changed->digest, shipped->digest);
    std::ofstream(copy / file, std::ios::trunc) << before;
    EXPECT_EQ(GameData::Load(copy, error)->digest, shipped->digest);
  }
}

}  // namespace
}  // namespace cavetap
