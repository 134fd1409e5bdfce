#include "art/png.h"

#include <gtest/gtest.h>

namespace cavetap::art {
namespace {

Picture Gradient(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      p.rgba.insert(p.rgba.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                                   static_cast<std::uint8_t>((x ^ y) * 3), static_cast<std::uint8_t>(255 - x)});
    }
  }
  return p;
}

TEST(Png, RoundTripKeepsEveryByte) {
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{37, 19}, std::pair{128, 64}}) {
    const Picture p = Gradient(w, h);
    std::string error;
    const auto back = DecodePng(EncodePng(p), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->rgba, p.rgba) << w << "x" << h;
  }
}

TEST(Png, SamePictureSameBytes) { EXPECT_EQ(EncodePng(Gradient(40, 30)), EncodePng(Gradient(40, 30))); }

TEST(Png, DamagedFilesAreRefusedWithAReason) {
  const std::vector<std::uint8_t> good = EncodePng(Gradient(16, 16));
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  std::vector<std::uint8_t> flipped = good;
  flipped[40] ^= 0x55;  // inside the pixel data
  std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<std::uint8_t> grey = good;
  grey[25] = 0;  // colour type: greyscale
  const Case cases[] = {{"empty", {}, "not a PNG"},
                        {"text", {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'}, "not a PNG"},
                        {"flipped", flipped, "CRC"},
                        {"cut", cut, "past the end"},
                        {"grey", grey, ""}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodePng(c.bytes, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace cavetap::art
