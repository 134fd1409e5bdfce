// Making the game's pictures: every picture from its recipe (what a cold cache
// or a changed generator costs), and what a launch pays with a warm cache for
// the art of its first screen. The peer of the warm load is reading the same
// cached files' bytes, the least any cache could cost; the peer of the
// generation is filling the same number of pixels with one colour.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "art/kinds.h"
#include "scene/game_data.h"

namespace {

// What the first screen draws: the cave, the first characters and buildings,
// the status panel, the menu, the effects of a tap.
const std::vector<std::string> kFirstScreen = {
    "backdrop_0", "floor_0",     "character_0", "character_1",  "character_2", "character_3",  "building_0",
    "building_1", "button_build", "button_shop", "button_video", "button_box",  "status_panel", "menu_bar",
    "panel",      "card",        "tab",         "icon_gold",    "icon_gem_red", "icon_gem_green", "tap_effect",
    "marker",     "celebration", "found_gem",   "button_settings"};

// A cache folder of the run's own, removed when the run ends.
struct TemporaryCache {
  TemporaryCache() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cavetap-art-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~TemporaryCache() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

std::filesystem::path CacheFolder() {
  static const TemporaryCache cache;
  return cache.path;
}

cavetap::ArtLibrary Open(const std::filesystem::path& cache) {
  std::string error;
  auto library = cavetap::ArtLibrary::Open(cavetap::GameData::DefaultFolder(), cache, error);
  if (!library) std::abort();
  return std::move(*library);
}

void BM_GenerateEveryPicture(benchmark::State& state) {
  const cavetap::ArtLibrary library = Open({});
  std::size_t pixels = 0;
  for (auto _ : state) {
    pixels = 0;
    for (const std::string& name : library.Names()) {
      const auto picture = cavetap::art::Generate(*library.Find(name));
      pixels += static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
      benchmark::DoNotOptimize(picture.rgba.data());
    }
  }
  state.counters["pictures"] = static_cast<double>(library.Names().size());
  state.counters["megapixels"] = static_cast<double>(pixels) / 1e6;
}
BENCHMARK(BM_GenerateEveryPicture)->Unit(benchmark::kMillisecond)->Iterations(1);

// The picture a first launch waits for longest: the first cave's backdrop, drawn in bands on all cores.
void BM_GenerateFirstBackdrop(benchmark::State& state) {
  const cavetap::ArtLibrary library = Open({});
  const cavetap::art::Recipe& recipe = *library.Find("backdrop_0");
  for (auto _ : state) {
    const auto picture = cavetap::art::Generate(recipe);
    benchmark::DoNotOptimize(picture.rgba.data());
  }
}
BENCHMARK(BM_GenerateFirstBackdrop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillAsManyPixels(benchmark::State& state) {
  const cavetap::ArtLibrary library = Open({});
  std::size_t pixels = 0;
  for (const std::string& name : library.Names()) {
    const auto size = library.NaturalSize(name);
    pixels += static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
  }
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes(pixels * 4, 0x80);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_FillAsManyPixels)->Unit(benchmark::kMillisecond);

// A launch with a warm cache: the recipes opened and checked, then each picture of the first screen loaded.
void BM_WarmLaunchArt(benchmark::State& state) {
  {
    cavetap::ArtLibrary warm = Open(CacheFolder());
    std::string error;
    for (const std::string& name : kFirstScreen) {
      if (!warm.Load(name, error)) std::abort();
    }
  }
  for (auto _ : state) {
    cavetap::ArtLibrary library = Open(CacheFolder());
    std::string error;
    for (const std::string& name : kFirstScreen) benchmark::DoNotOptimize(library.Load(name, error));
  }
}
BENCHMARK(BM_WarmLaunchArt)->Unit(benchmark::kMillisecond);

void BM_ReadTheCachedFiles(benchmark::State& state) {
  {
    cavetap::ArtLibrary warm = Open(CacheFolder());
    std::string error;
    for (const std::string& name : kFirstScreen) warm.Load(name, error);
  }
  std::vector<std::filesystem::path> files;
  for (const auto& item : std::filesystem::directory_iterator(CacheFolder())) files.push_back(item.path());
  for (auto _ : state) {
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      benchmark::DoNotOptimize(bytes.data());
    }
  }
}
BENCHMARK(BM_ReadTheCachedFiles)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
void BM_OpenRecipes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Open(CacheFolder()));
}
BENCHMARK(BM_OpenRecipes)->Unit(benchmark::kMillisecond);
}  // namespace
