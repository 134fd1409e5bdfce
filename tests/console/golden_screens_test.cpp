// A few screens drawn by the console's software renderer, compared with the
// pictures under tests/golden/ with a small tolerance. On a mismatch the test
// writes NAME.new.png (the picture now) and NAME.diff.png (what changed, in
// red) beside the reference and names them. After a change to the look that
// is meant, record them again:
//   CAVETAP_RECORD_GOLDEN=1 build/cavetap_tests --gtest_filter='GoldenScreens*'
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;

// A channel may differ by this much (font smoothing, rounding) ...
constexpr int kChannelTolerance = 24;
// ... and this share of the pixels may differ by more.
constexpr double kPixelTolerance = 0.002;

struct Screen {
  const char* name;
  ScreenSize size;
  const char* script;
};

// A played game: past the first start, the first cave open and its celebration gone.
#define PLAYED "set FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 1\ncall UnlockAnim.BottonFc\nwait 1\n"

const Screen kScreens[] = {
    {"language_choice", {540, 960}, "frames 2\n"},
    {"build_panel_characters", {540, 960}, PLAYED "call Interface.Createpn\ncall Interface.Unitpa\nwait 1\n"},
    {"settings_korean", {540, 960}, "set Unusystems 1\n" PLAYED "call Interface.Settingpn\nwait 1\n"},
    {"unlock_celebration", {540, 960}, "set FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 0.5\n"},
    {"letterboxed_3_by_4", {720, 960}, PLAYED},
    {"rewarded_video", {540, 960}, PLAYED "ad load ok\ncall Interface.Shoppn\nwait 1\ncall AdmobReward.ShowRewardedAd_Shop\nwait 2\n"},
};

fs::path GoldenFolder() { return fs::path(CAVETAP_SOURCE_DIR) / "tests" / "golden"; }

std::uint32_t Pixel(const SDL_Surface* picture, int x, int y) {
  return static_cast<const std::uint32_t*>(picture->pixels)[y * (picture->pitch / 4) + x];
}

SDL_Surface* LoadArgb(const fs::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (loaded == nullptr) return nullptr;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return converted;
}

// The share of pixels that differ beyond the tolerance; `diff` shows them in red over a faded copy.
double Difference(const SDL_Surface* expected, const SDL_Surface* actual, SDL_Surface* diff) {
  std::size_t differing = 0;
  for (int y = 0; y < actual->h; ++y) {
    for (int x = 0; x < actual->w; ++x) {
      const std::uint32_t a = Pixel(expected, x, y), b = Pixel(actual, x, y);
      int most = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
      }
      const bool differs = most > kChannelTolerance;
      differing += differs ? 1 : 0;
      const std::uint32_t grey = (((b >> 16) & 0xFF) + ((b >> 8) & 0xFF) + (b & 0xFF)) / 6;
      static_cast<std::uint32_t*>(diff->pixels)[y * (diff->pitch / 4) + x] =
          differs ? 0xFFFF0000u : (0xFF000000u | (grey << 16) | (grey << 8) | grey);
    }
  }
  return static_cast<double>(differing) / (static_cast<double>(actual->w) * actual->h);
}

class GoldenScreens : public ::testing::TestWithParam<Screen> {};

TEST_P(GoldenScreens, LookAsRecorded) {
  const Screen& screen = GetParam();
  const fs::path reference = GoldenFolder() / (std::string(screen.name) + ".png");
  const fs::path fresh = GoldenFolder() / (std::string(screen.name) + ".new.png");
  const fs::path changes = GoldenFolder() / (std::string(screen.name) + ".diff.png");
  const bool record = std::getenv("CAVETAP_RECORD_GOLDEN") != nullptr;

  ConsoleOptions options = testing::GameAt("2026-12-22T18:00:00");
  options.screen = screen.size;
  ConsoleDriver game(options, testing::Data());
  const fs::path target = record ? reference : fresh;
  ASSERT_EQ(testing::Script(game, std::string(screen.script) + "screenshot " + target.string()), "");
  if (record) {
    fs::remove(fresh);
    fs::remove(changes);
    return;
  }

  SDL_Surface* actual = LoadArgb(fresh);
  ASSERT_NE(actual, nullptr) << IMG_GetError();
  SDL_Surface* expected = LoadArgb(reference);
  if (expected == nullptr) {
    SDL_FreeSurface(actual);
    FAIL() << "no reference picture " << reference << "; the screen now is " << fresh
           << "; record with CAVETAP_RECORD_GOLDEN=1 build/cavetap_tests --gtest_filter='GoldenScreens*'";
  }
  ASSERT_EQ(expected->w, actual->w);
  ASSERT_EQ(expected->h, actual->h);
  SDL_Surface* diff = SDL_CreateRGBSurfaceWithFormat(0, actual->w, actual->h, 32, SDL_PIXELFORMAT_ARGB8888);
  const double share = Difference(expected, actual, diff);
  if (share > kPixelTolerance) {
    IMG_SavePNG(diff, changes.c_str());
    ADD_FAILURE() << screen.name << ": " << share * 100 << "% of the pixels differ from " << reference
                  << "; the screen now is " << fresh << ", the difference " << changes
                  << "; if the change is meant, record again with "
                     "CAVETAP_RECORD_GOLDEN=1 build/cavetap_tests --gtest_filter='GoldenScreens*'";
  } else {
    fs::remove(fresh);
    fs::remove(changes);
  }
  SDL_FreeSurface(diff);
  SDL_FreeSurface(expected);
  SDL_FreeSurface(actual);
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenScreens, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cavetap
