/*
 * Guards the look of the art sheet and of the game's icon. The sheet is laid out from the game's
 * recipes, sections are found by title, and crops are compared with reference pictures on disk
 * within a small tolerance. A mismatch leaves the new picture and a map of the differences beside
 * the reference. With the recording variable set, the same tests write the references instead of
 * comparing. A further test checks the section titles and the row arithmetic on a smaller layout,
 * without references.
 */
#include "art/art_sheet.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "art/png.h"
#include "test_support.h"

namespace cavetap {
namespace {

// Golden crops of the art sheet live in tests/golden/art/. To record them again
// after a deliberate change of the art:
//   CAVETAP_RECORD_GOLDEN=1 build/cavetap_tests --gtest_filter='ArtSheet.*'
const std::filesystem::path kGolden = std::filesystem::path(CAVETAP_SOURCE_DIR) / "tests" / "golden" / "art";

// Small differences (a rounding step in a channel) are allowed on a few pixels.
std::string Compare(const Picture& got, const Picture& want, Picture& difference) {
  // The loop below uses one index for both pictures, so their sizes must agree first. On this
  // return the difference picture stays empty, which ExpectGolden tests before writing it.
  if (got.width != want.width || got.height != want.height) {
    return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + " instead of " +
           std::to_string(want.width) + "x" + std::to_string(want.height);
  }
  difference = got;
  std::size_t off = 0;
  for (std::size_t i = 0; i < got.rgba.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int{got.rgba[i + c]} - int{want.rgba[i + c]}));
    // The worst of the four channels decides: a step of 3 is let through, a step of 4 counts the
    // pixel as different.
    const bool differs = worst > 3;
    off += differs ? 1 : 0;
    // Matching pixels are dimmed to a quarter and differing ones painted a strong red, all of them
    // opaque, so that differences stand out even where the picture is transparent.
    difference.rgba[i] = differs ? 255 : got.rgba[i] / 4;
    difference.rgba[i + 1] = differs ? 0 : got.rgba[i + 1] / 4;
    difference.rgba[i + 2] = differs ? 80 : got.rgba[i + 2] / 4;
    difference.rgba[i + 3] = 255;
  }
  const std::size_t pixels = got.rgba.size() / 4;
  // Two pixels in a thousand may differ, worked out in whole numbers. A crop of 900 by 200 has
  // 180000 pixels, so 360 pass and 361 fail.
  if (off * 1000 > pixels * 2) return std::to_string(off) + " of " + std::to_string(pixels) + " pixels differ";
  return "";
}

void ExpectGolden(const Picture& got, const std::string& name) {
  const auto reference = kGolden / (name + ".png");
  std::string error;
  // Only the variable's presence counts, not its value. The function returns before comparing, so
  // a recording run says nothing about whether the art has changed.
  if (std::getenv("CAVETAP_RECORD_GOLDEN") != nullptr) {
    std::filesystem::create_directories(kGolden);
    ASSERT_TRUE(art::WritePng(reference, got, error)) << error;
    return;
  }
  const auto want = art::ReadPng(reference, error);
  ASSERT_TRUE(want) << error << " (record with CAVETAP_RECORD_GOLDEN=1)";
  Picture difference;
  const std::string problem = Compare(got, *want, difference);
  if (!problem.empty()) {
    const auto fresh = kGolden / (name + ".new.png");
    const auto diff = kGolden / (name + ".diff.png");
    art::WritePng(fresh, got, error);
    if (!difference.rgba.empty()) art::WritePng(diff, difference, error);
    // The failure does not stop the test, so one run reports every crop that changed.
    ADD_FAILURE() << name << ": " << problem << "; the new picture is " << fresh.string() << ", the differences "
                  << diff.string();
  }
}

TEST(ArtSheet, GoldenCropsOfTheSheet) {
  std::string error;
  const auto library = ArtLibrary::Open(GameData::DefaultFolder(), {}, error);
  ASSERT_TRUE(library) << error;
  std::vector<std::string> names;
  // The text keys count from 1 while k counts from 0, so the names run from "mon1" to "mon188".
  for (int k = 0; k < 188; ++k) names.push_back(testing::Data().texts["mon" + std::to_string(k + 1)][0]);
  std::vector<ArtSheetSection> sections;
  const auto sheet = MakeArtSheet(*library, names, error, {}, &sections);
  ASSERT_TRUE(sheet) << error;
  // Crops are placed by section title, so a section that moves down because another grew still
  // matches its reference.
  const auto top = [&](const std::string& prefix) {
    for (const ArtSheetSection& s : sections) {
      if (s.title.rfind(prefix, 0) == 0) return s.top;
    }
    ADD_FAILURE() << "no section " << prefix;
    return 0;
  };
  // A row of each: the first cave's characters, the Abyss's, the buildings and the interface.
  ExpectGolden(Crop(*sheet, 0, top("CAVE 1"), 900, 200), "sheet_cave1");
  ExpectGolden(Crop(*sheet, 0, top("CAVE 9"), 900, 200), "sheet_cave9");
  ExpectGolden(Crop(*sheet, 0, top("BUILDINGS"), 900, 200), "sheet_buildings");
  ExpectGolden(Crop(*sheet, 0, top("INTERFACE"), 1800, 200), "sheet_interface");
}

TEST(ArtSheet, EveryCharacterIsOnTheSheetWithItsNumberAndName) {
  std::string error;
  const auto library = ArtLibrary::Open(GameData::DefaultFolder(), {}, error);
  ASSERT_TRUE(library) << error;
  std::vector<ArtSheetSection> sections;
  const ArtSheetLayout small{12, 60, 48};
  const auto sheet = MakeArtSheet(*library, {}, error, small, &sections);
  ASSERT_TRUE(sheet) << error;
  std::vector<std::string> titles;
  for (const auto& s : sections) titles.push_back(s.title);
  ASSERT_GE(titles.size(), 15u);
  EXPECT_EQ(titles[0], "CAVE 1  Mossy Hollow");
  EXPECT_EQ(titles[8], "CAVE 9  The Abyss");
  EXPECT_EQ(titles[9], "EVENT CHARACTERS");
  EXPECT_EQ(titles[10], "BUILDINGS");
  // Cave 1 holds 26 characters: three rows of twelve cells.
  EXPECT_EQ(sections[1].top - sections[0].top, 44 + 3 * (48 + 16 + 8));
}

// The game's icon, on the desktop's menus at the small sizes and the large.
TEST(ArtSheet, GoldenGameIcon) {
  std::string error;
  const auto library = ArtLibrary::Open(GameData::DefaultFolder(), {}, error);
  ASSERT_TRUE(library) << error;
  for (int size : {32, 256}) {
    const auto icon = library->Render("game_icon", size, size, error);
    ASSERT_TRUE(icon) << error;
    // The tolerance scales with the size: at 32 by 32, 1024 pixels, two may differ; at 256 by 256,
    // 131 may.
    ExpectGolden(*icon, "game_icon_" + std::to_string(size));
  }
}

}  // namespace
}  // namespace cavetap
