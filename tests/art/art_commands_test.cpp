// `cavetap art-sheet` and `cavetap assets`, run as the program itself.
#include <gtest/gtest.h>

#include "art/art_test_support.h"
#include "art/png.h"
#include "test_support.h"

namespace cavetap {
namespace {

using testing::TempFolder;

testing::ProgramRun RunGame(const std::string& environment, const std::string& arguments) {
  return testing::RunCommand("env " + environment + " " + CAVETAP_BINARY + " " + arguments);
}

TEST(ArtCommands, TheArtSheetShowsEveryCharacterCaveByCave) {
  TempFolder folder;
  const auto file = folder.path() / "sheet.png";
  const auto run = RunGame("-u CAVETAP_DATA_DIR XDG_CACHE_HOME=" + (folder.path() / "cache").string(), "art-sheet " + file.string());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  std::string error;
  const auto sheet = art::ReadPng(file, error);
  ASSERT_TRUE(sheet) << error;
  EXPECT_EQ(sheet->width, 12 * 150);
  EXPECT_GT(sheet->height, 4000);
}

TEST(ArtCommands, AssetsWritesEveryPictureAndSoundAndABadRecipeStopsIt) {
  TempFolder data, out;
  testing::WriteArtData(data.path(), {{"a.jsonc", R"({"icon_gold": {"kind": "icon", "icon": "gold"},
                                                      "character_0": {"kind": "creature", "plan": "snail"}})"}});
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

  testing::WriteArtData(data.path(), {{"a.jsonc", R"({"character_0": {"kind": "creature", "plan": "unicorn"}})"}});
  const auto bad = RunGame(environment, "assets " + (out.path() / "again").string());
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("a.jsonc: \"character_0\": \"plan\" must be one of"), std::string::npos) << bad.output;
  EXPECT_FALSE(std::filesystem::exists(out.path() / "again" / "character_0.png"));
}

}  // namespace
}  // namespace cavetap
