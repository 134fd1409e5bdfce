// A video offer that cools down stays in sight, dimmed, with its countdown,
// instead of leaving a gap; and what a watched video paid is shown at once.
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
using testing::Ask;
using testing::Script;

struct Picture {
  SDL_Surface* surface = nullptr;
  ~Picture() { SDL_FreeSurface(surface); }
  // The pixel at reference point (x, y) of a 540x960 picture, as 0xRRGGBB.
  std::uint32_t At(int x, int y) const {
    const auto* pixels = static_cast<const std::uint32_t*>(surface->pixels);
    return pixels[(y / 2) * (surface->pitch / 4) + x / 2] & 0xFFFFFF;
  }
};

int Distance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return most;
}

void Shoot(ConsoleDriver& game, const fs::path& file, Picture& picture) {
  ASSERT_EQ(Script(game, "screenshot " + file.string()), "");
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  picture.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
}

TEST(RestingOffers, TheShopsVideoCardRestsDimmedWithItsCountdownAndTheRewardRisesFromIt) {
  const fs::path folder = fs::temp_directory_path() / ("cavetap-resting-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  ConsoleOptions options = testing::GameAt("2026-03-01T12:00:00");
  options.screen = {540, 960};
  ConsoleDriver game(options, testing::Data());
  Script(game, "set FirstlangsChecks 2\nset GroundLevel 1\nset GoldPerClick 3\nreload\nwait 1\nad load ok\n"
               "call Interface.Shoppn\nwait 1");
  Picture offered, resting;
  Shoot(game, folder / "offered.png", offered);
  Script(game, "press Canvas/ShopPanel/ShopOffer/GoldBonus\nwait 1\nad watch\nframes 1");
  // What the video paid rises at once, and coins fly to the counter.
  EXPECT_EQ(Ask(game, "field Feedback.numbersShown"), "1");
  EXPECT_EQ(Ask(game, "text Feedback.numberTexts[0]"), "+1,350");
  EXPECT_EQ(Ask(game, "field Feedback.coinsShown"), "10");
  Script(game, "wait 2");
  // The rules of the cool-down stand: the offer is faded out and takes no press.
  EXPECT_EQ(Ask(game, "group SkillManager.shopCan"), "0 false false");
  EXPECT_EQ(Ask(game, "shown SkillManager.timeTx4"), "true");
  Shoot(game, folder / "resting.png", resting);
  fs::remove_all(folder);
  ASSERT_NE(offered.surface, nullptr);
  ASSERT_NE(resting.surface, nullptr);
  // A plain part of the card (right of its text), and the shop's panel beside the card.
  const std::uint32_t card = offered.At(760, 1060), panel = offered.At(540, 895);
  const std::uint32_t rested = resting.At(760, 1060);
  EXPECT_GT(Distance(card, panel), 60) << "the card does not stand out from its panel";
  EXPECT_GT(Distance(rested, panel), 25) << "the cooling card left a gap";
  EXPECT_GT(Distance(rested, card), 25) << "the cooling card is not dimmed";
  // Its countdown stands bright on a dark tag.
  EXPECT_LT(resting.At(825, 1030) >> 16, 0x50u) << "no countdown tag on the resting card";
}

}  // namespace
}  // namespace cavetap
