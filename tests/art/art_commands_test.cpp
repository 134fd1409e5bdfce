// `cavetap art-sheet`, `cavetap assets` and `cavetap icon`, run as the program itself.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "art/art_test_support.h"
#include "art/png.h"
#include "test_support.h"

namespace cavetap {
namespace {

using testing::TempFolder;

// The environment text goes straight to env, which takes "-u NAME" to unset and "NAME=value" to
// set. Any -u has to come before the assignments, because env reads its options first.
testing::ProgramRun RunGame(const std::string& environment, const std::string& arguments) {
  return testing::RunCommand("env " + environment + " " + CAVETAP_BINARY + " " + arguments);
}

// The data variable is unset so that a value in the caller's shell cannot change the pictures, and
// the cache goes into the temporary folder so that the user's own is left alone.
TEST(ArtCommands, TheArtSheetShowsEveryCharacterCaveByCave) {
  TempFolder folder;
  const auto file = folder.path() / "sheet.png";
  const auto run = RunGame("-u CAVETAP_DATA_DIR XDG_CACHE_HOME=" + (folder.path() / "cache").string(), "art-sheet " + file.string());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  std::string error;
  const auto sheet = art::ReadPng(file, error);
  ASSERT_TRUE(sheet) << error;
  // Twelve columns of 150 pixels make 1800. The height grows with the number of rows, so only a
  // lower bound is checked.
  EXPECT_EQ(sheet->width, 12 * 150);
  EXPECT_GT(sheet->height, 4000);
}

TEST(ArtCommands, AssetsWritesEveryPictureAndSoundAndABadRecipeStopsIt) {
  TempFolder data, out;
  testing::WriteArtData(data.path(), {{"a.jsonc", R"({"icon_gold": {"kind": "icon", "icon": "gold"},
                                                      "character_0": {"kind": "creature", "plan": "snail"}})"}});
  // WriteArtData fills only art/, while this command writes sounds too, so the game's sound folder
  // is copied in beside it.
  std::filesystem::copy(GameData::DefaultFolder() / "sound", data.path() / "sound", std::filesystem::copy_options::recursive);
  const std::string environment = "CAVETAP_DATA_DIR=" + data.path().string() + " XDG_CACHE_HOME=" + (out.path() / "cache").string();
  const auto run = RunGame(environment, "assets " + (out.path() / "assets").string());
  ASSERT_EQ(run.status, 0) << run.output;
  std::string error;
  const auto snail = art::ReadPng(out.path() / "assets" / "character_0.png", error);
  ASSERT_TRUE(snail) << error;
  EXPECT_EQ(snail->width, 384);
  EXPECT_TRUE(std::filesystem::exists(out.path() / "assets" / "icon_gold.png"));
  EXPECT_TRUE(std::filesystem::exists(out.path() / "assets" / "chain.wav"));

  // The same data folder and cache serve again with only the recipe changed, so pictures cached by
  // the first run must not hide the error. The message has to name the file, the entry and the
  // field.
  testing::WriteArtData(data.path(), {{"a.jsonc", R"({"character_0": {"kind": "creature", "plan": "unicorn"}})"}});
  const auto bad = RunGame(environment, "assets " + (out.path() / "again").string());
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("a.jsonc: \"character_0\": \"plan\" must be one of"), std::string::npos) << bad.output;
  // This run has an output folder of its own, so a picture found there could not be left over from
  // the good run.
  EXPECT_FALSE(std::filesystem::exists(out.path() / "again" / "character_0.png"));
}

// Stream buffer iterators take the bytes as they are, without skipping white space as formatted
// reading would. A file that cannot be opened gives an empty list.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pixel's alpha at x, y.
int Alpha(const Picture& picture, int x, int y) { return picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3]; }

TEST(ArtCommands, TheIconIsDrawnAtEachSizeTheSameEveryTime) {
  TempFolder folder;
  // 16 and 1024 are the two ends of the range the command accepts.
  for (int size : {16, 48, 256, 1024}) {
    SCOPED_TRACE(size);
    const auto file = folder.path() / ("icon" + std::to_string(size) + ".png");
    const std::string arguments = "icon " + std::to_string(size) + " " + file.string();
    const auto run = RunGame("-u CAVETAP_DATA_DIR", arguments);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    std::string error;
    const auto icon = art::ReadPng(file, error);
    ASSERT_TRUE(icon) << error;
    EXPECT_EQ(icon->width, size);
    EXPECT_EQ(icon->height, size);
    // A rounded tile: clear in the corners, solid in the middle and along the middle of each edge.
    EXPECT_EQ(Alpha(*icon, 0, 0), 0);
    EXPECT_EQ(Alpha(*icon, size - 1, size - 1), 0);
    EXPECT_EQ(Alpha(*icon, size / 2, size / 2), 255);
    // A tenth of the way down is row 1 at size 16 and row 102 at size 1024, so the tile has to
    // reach almost to the top edge at every size here.
    EXPECT_EQ(Alpha(*icon, size / 2, size / 10), 255);
    const auto again = folder.path() / "again.png";
    // The second drawing comes from a new process, so nothing kept in memory can make the two
    // agree. Whole files are compared, which covers the encoding as well as the pixels.
    ASSERT_EQ(RunGame("-u CAVETAP_DATA_DIR", "icon " + std::to_string(size) + " " + again.string()).status, 0);
    EXPECT_EQ(Bytes(again), Bytes(file));
  }
}

TEST(ArtCommands, ABadIconSizeOrAMissingIconWritesNothing) {
  TempFolder folder;
  const auto file = folder.path() / "icon.png";
  // 15 and 1025 lie just outside the range. "48px" begins with a good number, so the whole word
  // has to be read and not only its leading digits.
  for (const char* size : {"0", "15", "1025", "99999", "-16", "48px", "abc", "''"}) {
    SCOPED_TRACE(size);
    const auto run = RunGame("-u CAVETAP_DATA_DIR", std::string("icon ") + size + " " + file.string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("the icon's size is a whole number of pixels from 16 to 1024"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  // A missing output file is answered with the general usage text, not the message about sizes.
  const auto usage = RunGame("-u CAVETAP_DATA_DIR", "icon 48");
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.output.find("usage: cavetap"), std::string::npos) << usage.output;

  // Recipes without the game's icon: the command says so.
  TempFolder data;
  testing::WriteArtData(data.path(), {{"a.jsonc", R"({"icon_gold": {"kind": "icon", "icon": "gold"}})"}});
  // Status 1 rather than 2: the command line is well formed, and it is the work itself that fails.
  const auto missing = RunGame("CAVETAP_DATA_DIR=" + data.path().string(), "icon 48 " + file.string());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("no picture is called \"game_icon\""), std::string::npos) << missing.output;
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace cavetap
