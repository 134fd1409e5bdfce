/*
 * Checks that art data opens into a library of recipes, or is refused with a message naming the
 * file and the entry at fault. Two tests open the game's own data folder; the others write small
 * JSON files into a fresh temporary folder and open that. A failed Open gives a result that tests
 * false and fills the error string, so the tests assert the library first and look recipes up by
 * name afterwards. The messages are matched as text, so rewording one means changing the
 * expectation here.
 */
#include "art/recipe.h"

#include <gtest/gtest.h>

#include "art/art_library.h"
#include "art/art_test_support.h"

namespace cavetap {
namespace {

using testing::TempFolder;
using testing::WriteArtData;

TEST(ArtRecipes, TheGameRecipesAreAllValid) {
  std::string error;
  const auto library = ArtLibrary::Open(GameData::DefaultFolder(), {}, error);
  ASSERT_TRUE(library) << error;
  const auto names = library->Names();
  // Has is asked by exact name, so a gap in the numbering shows up as the number streamed after
  // the check.
  for (int k = 0; k < 188; ++k) EXPECT_TRUE(library->Has("character_" + std::to_string(k))) << k;
  for (int b = 0; b < 45; ++b) EXPECT_TRUE(library->Has("building_" + std::to_string(b))) << b;
  for (int s = 0; s < 9; ++s) {
    EXPECT_TRUE(library->Has("backdrop_" + std::to_string(s)));
    EXPECT_TRUE(library->Has("floor_" + std::to_string(s)));
    // Maps are numbered from 1 while backdrops and floors start at 0: s = 8 asks for backdrop_8,
    // floor_8 and map9.
    EXPECT_TRUE(library->Has("map" + std::to_string(s + 1)));
  }
}

TEST(ArtRecipes, CharactersUseTheirCavesPalette) {
  std::string error;
  const auto library = ArtLibrary::Open(GameData::DefaultFolder(), {}, error);
  ASSERT_TRUE(library) << error;
  // Cave c (from 0) owns the characters first[c] to first[c + 1] - 1: cave 0 has 0 to 25, cave 8
  // has 171 to 187. The closing 188 is no character but the end of the last range, and must match
  // the character count checked in the test above.
  const int first[] = {0, 26, 47, 67, 87, 107, 129, 150, 171, 188};
  for (int cave = 0; cave < 9; ++cave) {
    for (int k = first[cave]; k < first[cave + 1]; ++k) {
      const art::Recipe* recipe = library->Find("character_" + std::to_string(k));
      // A fatal check, because the pointer is dereferenced on the next line.
      ASSERT_NE(recipe, nullptr) << k;
      EXPECT_EQ(recipe->cave, cave + 1) << "character_" << k;
      // The hidden character that ends each cave stands out.
      if (k == first[cave + 1] - 1) {
        EXPECT_TRUE(recipe->Flag("frame")) << "character_" << k;
      }
    }
  }
}

TEST(ArtRecipes, ABadEntryIsNamedAndNothingOpens) {
  struct Case {
    const char* entry;
    const char* expected;
  };
  const Case cases[] = {
      {R"("hero": {"cave": 1})", "\"kind\" is missing"},
      {R"("hero": {"kind": "dragon"})", "no kind of picture is called \"dragon\""},
      {R"("hero": {"kind": "creature", "wings": "feathers"})", "\"wings\" must be one of"},
      {R"("hero": {"kind": "creature", "fur": "soft"})", "has no knob \"fur\""},
      {R"("hero": {"kind": "creature", "body": "#12345"})", "\"body\" must be \"#RRGGBB\""},
      {R"("hero": {"kind": "creature", "body": "chartreuse"})", "\"body\" must be"},
      {R"("hero": {"kind": "creature", "cave": 10})", "\"cave\" must be a whole number from 1 to 9"},
      {R"("hero": {"kind": "creature", "scale": 3})", "\"scale\" must be from"},
      {R"("hero": {"kind": "creature", "frame": "yes"})", "\"frame\" must be true or false"},
      {R"("hero": {"kind": "icon", "size": [4, 4]})", "\"size\" must be"},
      {R"("hero": {"kind": "panel", "size": [64, 64], "slice": [40, 10, 40, 10]})", "nine-slice borders do not fit"},
      {R"("hero": {"kind": "button", "place": "middle"})", "\"place\" must be one of"},
      {R"("hero": 5)", "an entry must be an object"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // A good entry stands before the bad one, so this also shows that one bad entry is enough to
    // refuse a file whose other entry is valid.
    WriteArtData(folder.path(), {{"zoo.jsonc", std::string("{\"ok\": {\"kind\": \"icon\"}, ") + c.entry + "}"}});
    std::string error;
    EXPECT_FALSE(ArtLibrary::Open(folder.path(), {}, error)) << c.entry;
    // The prefix gives the file and then the entry. It is looked for apart from the reason, so a
    // case fails if either half is lost.
    EXPECT_NE(error.find("zoo.jsonc: \"hero\": "), std::string::npos) << c.entry << " -> " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.entry << " -> " << error;
  }
}

TEST(ArtRecipes, BrokenFilesAndTwiceMadeNamesAreReported) {
  {
    TempFolder folder;
    // The outer brace is left unclosed. With no entry that can be trusted to have been read, the
    // message names the file alone.
    WriteArtData(folder.path(), {{"a.jsonc", "{\"x\": {\"kind\": \"icon\"}"}});
    std::string error;
    EXPECT_FALSE(ArtLibrary::Open(folder.path(), {}, error));
    EXPECT_EQ(error, "a.jsonc: not valid JSON");
  }
  {
    TempFolder folder;
    // Both files are valid by themselves. The later one is blamed, and the message points back to
    // the file that made the name first.
    WriteArtData(folder.path(), {{"a.jsonc", "{\"x\": {\"kind\": \"icon\"}}"}, {"b.jsonc", "{\"x\": {\"kind\": \"icon\"}}"}});
    std::string error;
    EXPECT_FALSE(ArtLibrary::Open(folder.path(), {}, error));
    EXPECT_EQ(error, "b.jsonc: \"x\": already made in a.jsonc");
  }
  // The files are read side by side: the problem told is still the first in the files' order and their entries'.
  const auto first = [](std::initializer_list<std::pair<std::string, std::string>> data, const char* expected) {
    TempFolder folder;
    WriteArtData(folder.path(), data);
    std::string error;
    EXPECT_FALSE(ArtLibrary::Open(folder.path(), {}, error));
    EXPECT_EQ(error, expected);
  };
  // b.jsonc does not even parse, yet the bad entry in a.jsonc is told, because its file comes
  // first.
  first({{"a.jsonc", R"({"hero": 5})"}, {"b.jsonc", R"({"x": )"}}, R"(a.jsonc: "hero": an entry must be an object)");
  // Within b.jsonc the repeated x stands before the malformed y, so the repeat is told. The next
  // case turns this round: w is malformed and stands before the repeated x.
  first({{"a.jsonc", R"({"x": {"kind": "icon"}})"}, {"b.jsonc", R"({"x": {"kind": "icon"}, "y": 5})"}},
        R"(b.jsonc: "x": already made in a.jsonc)");
  first({{"a.jsonc", R"({"x": {"kind": "icon"}})"}, {"b.jsonc", R"({"w": 5, "x": {"kind": "icon"}})"}},
        R"(b.jsonc: "w": an entry must be an object)");
  {
    TempFolder folder;
    // An art folder with nothing in it: the error must name the palettes file that could not be
    // had.
    std::filesystem::create_directories(folder.path() / "art");
    std::string error;
    EXPECT_FALSE(ArtLibrary::Open(folder.path(), {}, error));
    EXPECT_NE(error.find("palettes.jsonc"), std::string::npos) << error;
  }
}

TEST(ArtRecipes, LaterCharactersOfACaveAreGrander) {
  TempFolder folder;
  // The entries are out of order on purpose. Cave 2 holds 3, 7 and 10, which must be ranked by
  // number: sorting the names as text would put character_10 first.
  WriteArtData(folder.path(), {{"c.jsonc", R"({"character_3": {"kind": "creature", "cave": 2},
                                              "character_10": {"kind": "creature", "cave": 2},
                                              "character_7": {"kind": "creature", "cave": 2},
                                              "character_1": {"kind": "creature", "cave": 1}})"}});
  std::string error;
  const auto library = ArtLibrary::Open(folder.path(), {}, error);
  ASSERT_TRUE(library) << error;
  EXPECT_FLOAT_EQ(library->Find("character_3")->grandeur, 0.0f);
  // Grandeur follows the rank within the cave, not the distance between numbers: 7 is second of
  // three, so 1 / 2 = 0.5, where (7 - 3) / (10 - 3) would give about 0.57.
  EXPECT_FLOAT_EQ(library->Find("character_7")->grandeur, 0.5f);
  EXPECT_FLOAT_EQ(library->Find("character_10")->grandeur, 1.0f);
  // The only character of its cave is first and last at once; it must come out as 0, not as the
  // result of 0 / 0.
  EXPECT_FLOAT_EQ(library->Find("character_1")->grandeur, 0.0f);
}

}  // namespace
}  // namespace cavetap
