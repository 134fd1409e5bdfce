// What the play field shows after it is built again (a restart, a language or
// number-style change, a stage swipe): bought characters stand in front of the
// cave's backdrop and floor, as they do right after they are bought.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;
using testing::Script;

// Past the first start, the first cave open, plenty of gold and the menus closed.
constexpr const char* kPlayed =
    "set FirstlangsChecks 2\nreload\nset Gold 1000000\ncall InstateManager.GroundUnlock1\nwait 1\n"
    "call UnlockAnim.BottonFc\nwait 1\n";

struct Shot {
  SDL_Surface* surface = nullptr;
  ~Shot() { SDL_FreeSurface(surface); }
};

// The field of a new game after `script`, built again by a reload, as a 540x960 picture.
void FieldAfterRebuild(const std::string& script, const fs::path& file, Shot& shot) {
  ConsoleOptions options = testing::GameAt("2026-12-22T18:00:00");
  options.screen = {540, 960};
  ConsoleDriver game(options, testing::Data());
  const std::string out = Script(game, std::string(kPlayed) + script + "reload\nwait 1\nscreenshot " + file.string());
  ASSERT_EQ(out.find("error"), std::string::npos) << out;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  shot.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
}

// The share of pixels in the square of side 2*half around (cx, cy) whose colour differs clearly.
double ChangedShare(const SDL_Surface* a, const SDL_Surface* b, int cx, int cy, int half) {
  int changed = 0, all = 0;
  for (int y = cy - half; y < cy + half; ++y) {
    for (int x = cx - half; x < cx + half; ++x) {
      const auto pa = static_cast<const std::uint32_t*>(a->pixels)[y * (a->pitch / 4) + x];
      const auto pb = static_cast<const std::uint32_t*>(b->pixels)[y * (b->pitch / 4) + x];
      int most = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        most = std::max(most, std::abs(static_cast<int>((pa >> shift) & 0xFF) - static_cast<int>((pb >> shift) & 0xFF)));
      }
      changed += most > 40 ? 1 : 0;
      ++all;
    }
  }
  return static_cast<double>(changed) / all;
}

TEST(FieldDrawing, ABoughtCharacterIsDrawnInFrontOfTheCaveAfterTheFieldIsBuiltAgain) {
  const fs::path folder = fs::temp_directory_path() / ("cavetap-field-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  Shot with, without;
  FieldAfterRebuild("call Buildbutton[0].PurchaseBuild\ncall Unitbutton[0].PurchaseCha\nwait 1\ncall Interface.Expanel\nwait 1\n", folder / "with.png", with);
  FieldAfterRebuild("call Buildbutton[0].PurchaseBuild\n", folder / "without.png", without);
  fs::remove_all(folder);
  ASSERT_NE(with.surface, nullptr);
  ASSERT_NE(without.surface, nullptr);
  // The first character of a cave stands in the middle of the floor, at (0.25, -4) in world
  // units (a breath or a hop away): 50 pixels a unit at 960 high.
  const int cx = 540 / 2 + static_cast<int>(0.25 * 50), cy = 960 / 2 + 4 * 50;
  EXPECT_GT(ChangedShare(with.surface, without.surface, cx, cy, 20), 0.3)
      << "the bought character is hidden behind the cave's scenery after the rebuild";
}

}  // namespace
}  // namespace cavetap
