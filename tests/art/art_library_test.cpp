/*
 * Checks the library that makes pictures from recipes, keeps them as files in a cache folder and
 * hands them out by sprite name. Some tests open it on the game's own data and others on a
 * temporary folder with a few recipes; an empty cache path runs it without a cache. Several of
 * them get one picture by different routes, such as made, cached, copied into the caller's pixels
 * or written behind, and expect identical bytes. Others gather the sprite names used by the scene,
 * its templates and the layout, and require a picture for each.
 */
#include "art/art_library.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "art/art_test_support.h"
#include "art/png.h"
#include "console/console_driver.h"
#include "engine/text_file.h"
#include "field/idle_life.h"
#include "field/unlock_celebration.h"
#include "toolkit/image.h"
#include "test_support.h"

namespace cavetap {
namespace {

using testing::TempFolder;
using testing::WriteArtData;

ArtLibrary OpenGameArt(const std::filesystem::path& cache) {
  std::string error;
  auto library = ArtLibrary::Open(GameData::DefaultFolder(), cache, error);
  if (!library) ADD_FAILURE() << error;
  return std::move(*library);
}

// Walks the object and its children, collecting the names its components can show: the image
// itself, the blink and the stages of an unlock. An idle life without a blink has an empty name,
// which is left out. A new kind of component that names sprites has to be added here, or its
// pictures go unchecked.
void CollectSprites(const GameObject& object, std::set<std::string>& sprites) {
  if (const auto* image = object.Get<Image>()) sprites.insert(image->sprite);
  if (const auto* life = object.Get<IdleLife>(); life != nullptr && !life->blinkSprite().empty()) {
    sprites.insert(life->blinkSprite());
  }
  if (const auto* unlock = object.Get<UnlockCelebration>()) {
    for (const std::string& picture : unlock->stagePictures) sprites.insert(picture);
  }
  for (const auto& child : object.children()) CollectSprites(*child, sprites);
}

TEST(ArtLibrary, EverySpriteOfTheSceneAndItsTemplatesHasAPicture) {
  ConsoleDriver game(testing::GameAt("2026-03-01T12:00:00"), testing::Data());
  Scene& scene = game.engine().scene();
  std::set<std::string> sprites;
  for (const auto& root : scene.roots()) CollectSprites(*root, sprites);
  // Templates are not among the scene's roots, so each is instantiated under this scratch object
  // and walked like any other. The roots were collected before it was made.
  GameObject& scratch = scene.CreateObject("ArtTestScratch");
  // The templates are listed first, so the walk over them has ended before Instantiate starts
  // adding objects to the scene.
  std::vector<const Template*> sources;
  scene.templates().ForEach([&](const Template& source) { sources.push_back(&source); });
  for (const Template* source : sources) CollectSprites(scene.Instantiate(*source, scratch), sprites);
  // Without a lower bound, a collector that found almost nothing would let the loop below pass
  // with little checked.
  ASSERT_GT(sprites.size(), 250u);
  // And the pictures the window's layout puts behind objects.
  const auto layout = ReadTextFile(GameData::DefaultFolder() / "layout.jsonc");
  ASSERT_TRUE(layout);
  // The arguments turn off exceptions and allow comments. Text that does not parse gives a
  // discarded value, which contains no "objects", so the next check stops the test.
  const auto json = nlohmann::json::parse(*layout, nullptr, false, true);
  ASSERT_TRUE(json.contains("objects"));
  for (const auto& [path, look] : json["objects"].items()) {
    if (look.contains("image")) sprites.insert(look["image"].get<std::string>());
  }
  const ArtLibrary library = OpenGameArt({});
  for (const std::string& sprite : sprites) {
    EXPECT_TRUE(library.Has(sprite)) << "no picture for the sprite \"" << sprite << "\"";
    const auto size = library.NaturalSize(sprite);
    if (library.Has(sprite)) {
      EXPECT_GT(size.width * size.height, 0) << sprite;
    }
  }
}

TEST(ArtLibrary, EveryCreatureHasItsBlinkAndNothingElseDoes) {
  ArtLibrary library = OpenGameArt({});
  // The characters run from 0 to 187, so 188 is one past the end. Buildings and buttons have no
  // blink, "_blink" has no creature before the suffix, and "_blin" is not the whole suffix.
  const std::pair<const char*, bool> cases[] = {
      {"character_0_blink", true},  {"character_187_blink", true}, {"event_Moo_blink", true},
      {"building_0_blink", false},  {"button_ok_blink", false},    {"character_188_blink", false},
      {"_blink", false},            {"character_0_blin", false},
  };
  for (const auto& [sprite, made] : cases) EXPECT_EQ(library.Has(sprite), made) << sprite;
  // The blink is its creature with the eyes shut: the same size, other pixels.
  std::string error;
  const auto open = library.Load("character_7", error);
  const auto shut = library.Load("character_7_blink", error);
  ASSERT_TRUE(open && shut) << error;
  EXPECT_EQ(shut->width, open->width);
  EXPECT_EQ(shut->height, open->height);
  EXPECT_NE(shut->rgba, open->rgba);
  // Has accepts a blink although Names leaves it out, so code that goes through Names does not
  // meet the blinks.
  const std::vector<std::string> names = library.Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "character_0_blink"), 0)
      << "the blinks are not pictures of their own in the lists of every picture";
}

TEST(ArtLibrary, LoadMakesThePictureOnceThenReadsTheCache) {
  TempFolder cache;
  // The art folder does not exist yet; the library has to create it when it writes its first file.
  ArtLibrary library = OpenGameArt(cache.path() / "art");
  std::string error;
  const auto made = library.Load("character_1", error);
  ASSERT_TRUE(made) << error;
  EXPECT_EQ(made->width, 384);
  EXPECT_EQ(made->height, 384);
  std::vector<std::filesystem::path> files;
  // Writing behind is not switched on here, so the file is already in place when Load returns.
  for (const auto& item : std::filesystem::directory_iterator(cache.path() / "art")) files.push_back(item.path());
  ASSERT_EQ(files.size(), 1u);
  // A file is named after its sprite, then a dash and a part that changes with the recipe. The
  // dash keeps character_1 from also matching character_10.
  EXPECT_EQ(files[0].filename().string().rfind("character_1-", 0), 0u) << files[0];
  // The cached file is what a second load returns, byte for byte.
  const auto again = library.Load("character_1", error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->rgba, made->rgba);
  // A damaged cache file is made again, not believed.
  std::ofstream(files[0], std::ios::trunc) << "not a picture";
  // A damaged cache file costs the time to draw the picture again; the caller sees no error.
  const auto remade = library.Load("character_1", error);
  ASSERT_TRUE(remade) << error;
  EXPECT_EQ(remade->rgba, made->rgba);
  EXPECT_FALSE(library.Load("character_999", error));
  EXPECT_EQ(error, "no picture is called \"character_999\"");
}

TEST(ArtLibrary, LoadingIntoPixelsGivesTheLoadedPictureMadeOrCached) {
  TempFolder cache;
  ArtLibrary library = OpenGameArt(cache.path() / "art");
  std::string error;
  // The reference comes from a library without a cache, so the cache under test is still empty and
  // the first turn below really makes the picture.
  const auto loaded = OpenGameArt({}).Load("button_wide", error);
  ASSERT_TRUE(loaded) << error;
  std::vector<std::uint8_t> bgra = loaded->rgba;
  // Exchanging the first and third byte of each pixel turns RGBA into BGRA; green and alpha stay
  // where they are.
  for (std::size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
  // Made afresh (and cached), then read from the cache.
  for (const char* turn : {"made", "cached"}) {
    // A fresh zeroed buffer for each turn, so pixels from the first cannot pass for the second's.
    std::vector<std::uint8_t> pixels(bgra.size());
    // The pitch is exactly four bytes per pixel, so the rows lie without gaps and the buffer can
    // be compared whole.
    const PixelsOut out{pixels.data(), static_cast<std::size_t>(loaded->width) * 4, loaded->width, loaded->height,
                        PixelsOut::Order::Bgra};
    ASSERT_TRUE(library.LoadInto("button_wide", out, error)) << turn << ": " << error;
    EXPECT_EQ(pixels, bgra) << turn;
  }
  // Room for a single pixel: the size has to be checked before anything is written, or the write
  // would run past these four bytes. An unknown name is reported as such, even though this size
  // would not fit either.
  std::vector<std::uint8_t> small(4);
  EXPECT_FALSE(library.LoadInto("button_wide", {small.data(), 4, 1, 1, PixelsOut::Order::Bgra}, error));
  EXPECT_EQ(error, "the picture button_wide is not of the size asked for");
  EXPECT_FALSE(library.LoadInto("button_none", {small.data(), 4, 1, 1, PixelsOut::Order::Bgra}, error));
  EXPECT_EQ(error, "no picture is called \"button_none\"");
}

TEST(ArtLibrary, AFileWrittenBehindIsTheOneWrittenAtOnce) {
  TempFolder at, behind;
  std::string error;
  ArtLibrary now = OpenGameArt(at.path());
  const auto made = now.Load("backdrop_0", error);
  ASSERT_TRUE(made) << error;
  std::vector<std::uint8_t> written;
  {
    // The inner block matters: the library's destructor finishes the files still waiting, and the
    // folder is counted only after that.
    ArtLibrary later = OpenGameArt(behind.path());
    // Set before the first Load, so that even the first picture's file is put off.
    later.WriteCacheFilesBehind();
    const auto handed = later.Load("backdrop_0", error);
    ASSERT_TRUE(handed) << error;
    EXPECT_EQ(handed->rgba, made->rgba);
    // Its file waits until the frame it was made for is drawn, so that the encoding does not share the cores with it.
    std::error_code code;
    // Either no folder yet or an empty one will do. Existence is tested first, so a missing folder
    // is not asked whether it is empty.
    EXPECT_TRUE(!std::filesystem::exists(behind.path(), code) || std::filesystem::is_empty(behind.path(), code));
    later.StartCacheFiles();
    // StartCacheFiles lets the waiting file go ahead, and the wait makes sure it is complete
    // before the folder is listed.
    later.WaitForCacheFiles();
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(behind.path())) files.push_back(item.path());
    ASSERT_EQ(files.size(), 1u) << "no file left half written";
    const auto bytes = art::ReadFileBytes(files[0], error);
    ASSERT_TRUE(bytes) << error;
    written = *bytes;
    // Loads while files are still being written: each picture comes back whole.
    for (const char* name : {"floor_0", "character_3", "character_3_blink", "floor_0"}) {
      const auto picture = later.Load(name, error);
      ASSERT_TRUE(picture) << name << ": " << error;
      EXPECT_EQ(picture->rgba, now.Load(name, error)->rgba) << name;
    }
  }  // the library writes and waits for its files as it goes, those not started too
  std::vector<std::filesystem::path> same;
  for (const auto& item : std::filesystem::directory_iterator(at.path())) {
    // The comparisons above made this library write the floor and character files here too, so the
    // backdrop's file is picked out by name.
    if (item.path().filename().string().rfind("backdrop_0-", 0) == 0) same.push_back(item.path());
  }
  ASSERT_EQ(same.size(), 1u);
  EXPECT_EQ(art::ReadFileBytes(same[0], error), written);
  std::size_t files = 0;
  for (const auto& item : std::filesystem::directory_iterator(behind.path())) {
    // Another extension would mean that an unfinished file was left under a working name.
    EXPECT_EQ(item.path().extension(), ".png") << item.path();
    ++files;
  }
  // Five loads but four files, since floor_0 was asked for twice.
  EXPECT_EQ(files, 4u) << "the backdrop, the floor, the character and its blink";
}

TEST(ArtLibrary, AConfirmButtonWithNoCaptionCarriesItsCheckMarkInTheMiddle) {
  TempFolder cache;
  ArtLibrary library = OpenGameArt(cache.path() / "art");
  std::string error;
  // Gives red, green and blue of the centre pixel. In a picture 10 wide and 4 high that is row 2,
  // column 5, so byte (2 * 10 + 5) * 4 = 100. A picture that fails to load gives zeros, which the
  // check for white then rejects.
  const auto middle = [&](const char* sprite) {
    const auto picture = library.Load(sprite, error);
    EXPECT_TRUE(picture) << error;
    if (!picture) return std::array<int, 3>{};
    const std::size_t at = (static_cast<std::size_t>(picture->height / 2) * picture->width + picture->width / 2) * 4;
    return std::array<int, 3>{picture->rgba[at], picture->rgba[at + 1], picture->rgba[at + 2]};
  };
  const auto check = middle("button_check");
  for (int channel : check) EXPECT_GT(channel, 220) << "the check mark is white";
  const auto plain = middle("button_ok");  // a captioned button keeps its middle clear for the caption
  // White has equal channels, so green leading red by more than 40 shows the button's face and not
  // a mark.
  EXPECT_GT(plain[1], plain[0] + 40);
}

TEST(ArtLibrary, ChangingARecipeChangesItsCacheFile) {
  TempFolder data, cache;
  // Each call overwrites the same recipe file and opens a new library, so the entry keeps its name
  // while its content changes, and only the cache folder carries over.
  const auto openWith = [&](const char* colour) {
    WriteArtData(data.path(), {{"a.jsonc", std::string(R"({"thing": {"kind": "icon", "icon": ")") + colour + "\"}}"}});
    std::string error;
    auto library = ArtLibrary::Open(data.path(), cache.path(), error);
    EXPECT_TRUE(library) << error;
    EXPECT_TRUE(library->Load("thing", error)) << error;
  };
  const auto files = [&] {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(cache.path())) names.insert(item.path().filename().string());
    return names;
  };
  openWith("gold");
  const auto first = files();
  ASSERT_EQ(first.size(), 1u);
  // The new recipe makes a picture under another name, and the old one goes.
  openWith("gem_red");
  const auto second = files();
  // Still one file: the outdated picture was removed, so changed recipes do not pile up in the
  // cache.
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(*first.begin(), *second.begin());
  EXPECT_EQ(second.begin()->rfind("thing-", 0), 0u);
}

TEST(ArtLibrary, TwoRunsMakeTheSameBytes) {
  const ArtLibrary library = OpenGameArt({});
  std::vector<std::string> sample;
  const auto names = library.Names();
  // Every ninth name is taken, so with 30 names those at 0, 9, 18 and 27. The names added below
  // are in the sample whatever the step picks, as long as the library has them.
  for (std::size_t i = 0; i < names.size(); i += 9) sample.push_back(names[i]);
  for (const char* name : {"character_25", "event_Judge", "building_44", "stage_panel", "map9"}) {
    if (library.Has(name)) sample.push_back(name);
  }
  for (const std::string& name : sample) {
    const auto size = library.NaturalSize(name);
    // Smaller than natural, to keep the test quick; the drawing is the same code at any size.
    const int w = std::max(16, size.width / 4), h = std::max(16, size.height / 4);
    std::string error;
    const auto first = library.Render(name, w, h, error);
    const auto second = library.Render(name, w, h, error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_EQ(art::EncodePng(*first), art::EncodePng(*second)) << name;
  }
}

// Every picture written at once, on all cores: the same files whether they
// were made now, read from the cache or made without one, and each the file
// of the picture a load returns.
TEST(ArtLibrary, WriteAllGivesTheSameFilesMadeOrCached) {
  TempFolder data;
  WriteArtData(data.path(), {{"a.jsonc", R"({"icon_gold": {"kind": "icon", "icon": "gold"},
      "character_0": {"kind": "creature", "plan": "snail"}, "building_0": {"kind": "building", "plan": "hut"},
      "icon_lock": {"kind": "icon", "icon": "lock"}, "icon_gem_red": {"kind": "icon", "icon": "gem_red"}})"}});
  TempFolder out;
  std::string error;
  // Each call opens a library of its own, so the second run can reuse only what the first left on
  // disk. The cache lies beside the output folders, not inside one, and stays out of the
  // comparison.
  const auto write = [&](const std::filesystem::path& cache, const char* folder) {
    auto library = ArtLibrary::Open(data.path(), cache, error);
    EXPECT_TRUE(library && library->WriteAll(out.path() / folder, error)) << error;
  };
  write(out.path() / "cache", "made");
  write(out.path() / "cache", "cached");
  write({}, "uncached");
  auto library = ArtLibrary::Open(data.path(), {}, error);
  ASSERT_TRUE(library) << error;
  // Five recipes give five names; the snail's blink is not among them.
  ASSERT_EQ(library->Names().size(), 5u);
  for (const std::string& name : library->Names()) {
    const auto picture = library->Load(name, error);
    ASSERT_TRUE(picture) << error;
    const auto expected = art::EncodePng(*picture);
    for (const char* folder : {"made", "cached", "uncached"}) {
      EXPECT_EQ(art::ReadFileBytes(out.path() / folder / (name + ".png"), error), expected) << folder << "/" << name;
    }
  }
}

TEST(ArtLibrary, NineSliceBordersComeWithThePicture) {
  TempFolder cache;
  ArtLibrary library = OpenGameArt(cache.path());
  // The borders are asked for before any load, so they have to be known without the picture.
  const Picture::Slice slice = library.Slice("panel");
  EXPECT_GT(slice.left, 0);
  EXPECT_GT(slice.top, 0);
  std::string error;
  for (int load = 0; load < 2; ++load) {  // made, then from the cache
    const auto panel = library.Load("panel", error);
    ASSERT_TRUE(panel) << error;
    // A picture read from the cache must carry the same borders as one just made, or a panel would
    // stretch differently from the second run on.
    EXPECT_EQ(panel->slice.left, slice.left);
    EXPECT_EQ(panel->slice.bottom, slice.bottom);
  }
  // A picture that is not meant to be stretched has borders of zero.
  EXPECT_EQ(library.Slice("character_0").left, 0);
}

TEST(ArtLibrary, TheCacheFolderFollowsXdg) {
  const char* old = std::getenv("XDG_CACHE_HOME");
  // The value is copied because setenv may invalidate the pointer from getenv. After this, the
  // pointer only tells whether the variable was set.
  const std::string saved = old ? old : "";
  setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
  EXPECT_EQ(ArtLibrary::DefaultCacheFolder(), std::filesystem::path("/somewhere/cache/cavetap/art"));
  unsetenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  if (home != nullptr) {
    EXPECT_EQ(ArtLibrary::DefaultCacheFolder(), std::filesystem::path(home) / ".cache" / "cavetap" / "art");
  }
  // If the variable was not set before, the unsetenv above has already restored that state.
  if (old) setenv("XDG_CACHE_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace cavetap
