// The stretch gives SDL's bilinear stretch byte for byte, for whole pictures
// and parts of them, growing and shrinking, large ones spread over the cores.
#include "view/stretch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace cavetap {
namespace {

// Stretches the same random pixels with SDL_SoftStretchLinear and with StretchLinear, into two
// targets filled alike, and compares the results row by row. A second test passes rectangles that
// are empty or leave their picture and expects a refusal. Surface owns the SDL pictures both tests
// draw on and frees them at the end of their scope.
struct Surface {
  Surface(int width, int height)
      : picture(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {}
  ~Surface() { SDL_FreeSurface(picture); }
  // A copy would free the same SDL surface a second time.
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  // The pitch counts bytes and may exceed four times the width, so the offset is added before the
  // cast to pixels.
  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch);
  }
  SDL_Surface* picture;
};

// The from rectangle lies in the source picture and to in the target.
struct Case {
  const char* what;
  int sourceWidth, sourceHeight;
  SDL_Rect from;
  int targetWidth, targetHeight;
  SDL_Rect to;
};

TEST(StretchLinear, GivesSdlsBytes) {
  const Case cases[] = {
      {"the first screen's backdrop, grown to cover it", 1080, 1350, {0, 0, 1080, 1350}, 1536, 1920, {0, 0, 1536, 1920}},
      {"a button grown a little", 360, 128, {0, 0, 360, 128}, 430, 150, {0, 0, 430, 150}},
      {"shrunk to less than half", 1080, 1350, {0, 0, 1080, 1350}, 431, 539, {0, 0, 431, 539}},
      {"one pixel to many", 1, 1, {0, 0, 1, 1}, 40, 30, {0, 0, 40, 30}},
      {"many to one pixel", 50, 70, {0, 0, 50, 70}, 1, 1, {0, 0, 1, 1}},
      {"a single row and column", 9, 1, {0, 0, 9, 1}, 1, 33, {0, 0, 1, 33}},
      {"an odd step (positions that round up)", 24, 51, {0, 0, 24, 51}, 20, 30, {0, 0, 20, 30}},
      {"a nine-slice middle: a part, into a part", 185, 154, {36, 95, 93, 51}, 375, 356, {6, 310, 12, 30}},
      {"a part at the far corners", 64, 64, {60, 61, 4, 3}, 200, 120, {150, 100, 50, 20}},
      {"a part spread over the cores", 300, 200, {10, 20, 280, 170}, 1100, 900, {5, 7, 1090, 880}},
  };
  // With a fixed seed the pixels are the same on each run, so a failing case can be repeated.
  std::mt19937 random(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surface source(c.sourceWidth, c.sourceHeight);
    for (int y = 0; y < c.sourceHeight; ++y) {
      for (int x = 0; x < c.sourceWidth; ++x) source.Row(y)[x] = static_cast<std::uint32_t>(random());
    }
    Surface ours(c.targetWidth, c.targetHeight), sdls(c.targetWidth, c.targetHeight);
    // Equal fills make the pixels outside the target rectangle comparable, so a write beyond it
    // shows up as a differing row.
    SDL_FillRect(ours.picture, nullptr, 0x12345678);
    SDL_FillRect(sdls.picture, nullptr, 0x12345678);
    SDL_Rect from = c.from, to = c.to;
    ASSERT_EQ(SDL_SoftStretchLinear(source.picture, &from, sdls.picture, &to), 0) << SDL_GetError();
    ASSERT_TRUE(StretchLinear(*source.picture, c.from, *ours.picture, c.to));
    int differing = 0;
    for (int y = 0; y < c.targetHeight; ++y) {
      // Compares four bytes per pixel and leaves out any padding at the end of the row.
      differing += std::memcmp(ours.Row(y), sdls.Row(y), static_cast<std::size_t>(c.targetWidth) * 4) != 0 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << "rows differ";
  }
}

TEST(StretchLinear, RefusesPartsOutsideThePictures) {
  Surface source(10, 10), target(20, 20);
  SDL_FillRect(target.picture, nullptr, 0x01020304);
  const SDL_Rect inside{0, 0, 10, 10};
  // Past the right edge, before the left, empty, past the bottom: of the source, then of the target.
  for (const SDL_Rect& wrong : {SDL_Rect{5, 0, 10, 10}, SDL_Rect{-1, 0, 5, 5}, SDL_Rect{0, 0, 0, 5}, SDL_Rect{0, 9, 5, 2}}) {
    EXPECT_FALSE(StretchLinear(*source.picture, wrong, *target.picture, inside));
    // Carries each mistake over to the 20x20 target: {5, 0, 10, 10} becomes {11, 1, 20, 20}, which
    // ends at 31, and {0, 9, 5, 2} becomes {1, 19, 10, 4}, which ends at 23. A width of 0 stays 0.
    const SDL_Rect pastTarget{wrong.x == -1 ? -1 : wrong.x * 2 + 1, wrong.y * 2 + 1, wrong.w * 2, wrong.h * 2};
    EXPECT_FALSE(StretchLinear(*source.picture, inside, *target.picture, pastTarget));
  }
  // The rectangle called inside covers this pixel, and SDL creates the source zeroed, so drawing
  // there would have changed the value.
  EXPECT_EQ(target.Row(0)[0], 0x01020304u) << "a refused stretch draws nothing";
}

}  // namespace
}  // namespace cavetap
