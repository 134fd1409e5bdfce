// The renderer on a small scene of its own: how a picture fills the rectangle
// it is given.
#include "view/scene_renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "test_support.h"
#include "toolkit/image.h"
#include "view/layout_book.h"
#include "view/sprite_bank.h"

namespace cavetap {
namespace {

// One opaque square picture, and one with nine-slice borders.
class TwoPictures : public SpriteBank {
 public:
  std::optional<SpriteImage> Load(const std::string& name) override {
    SpriteImage image;
    image.width = image.height = 16;
    image.rgba.assign(16 * 16 * 4, 255);
    if (name == "sliced") image.left = image.top = image.right = image.bottom = 4;
    return image;
  }
};

// The rows and columns of the output that the picture covers: its drawn box.
SDL_Rect Covered(SDL_Surface* surface) {
  int left = surface->w, top = surface->h, right = -1, bottom = -1;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                             y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & 0xFFFFFFu) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

TEST(SceneRenderer, APictureKeepsItsShapeUnlessItStretchesByItsBorders) {
  struct Case {
    const char* picture;
    Rect rect;       // reference pixels on the 1080x1920 screen
    SDL_Rect drawn;  // output pixels at 108x192, a tenth
  };
  const Case cases[] = {
      {"square", {100, 200, 400, 800}, {10, 40, 40, 40}},   // a tall box: the square in its middle
      {"square", {100, 200, 800, 400}, {30, 20, 40, 40}},   // a wide box
      {"square", {100, 200, 400, 400}, {10, 20, 40, 40}},   // its own shape: the whole box
      {"sliced", {100, 200, 400, 800}, {10, 20, 40, 80}},   // a nine-slice panel fills the box
  };
  std::string error;
  auto layout = LayoutBook::Parse(R"({"objects": {}})", error);
  ASSERT_TRUE(layout) << error;
  auto fonts = FontBook::Open(error);
  ASSERT_TRUE(fonts) << error;
  TwoPictures pictures;
  for (const Case& c : cases) {
    auto engine = testing::MakeEngine([&](Scene& scene) {
      GameObject& canvas = scene.CreateObject("Canvas");
      GameObject& thing = canvas.AddChild("Thing");
      auto& placement = thing.Add<RectTransform>();
      placement.position = {c.rect.x, c.rect.y};
      placement.size = {c.rect.width, c.rect.height};
      thing.Add<Image>(c.picture);
    });
    engine->Launch();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 108, 192, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* output = SDL_CreateSoftwareRenderer(surface);
    {
      SceneRenderer renderer(output, *fonts, *layout, &pictures);
      renderer.Prepare(engine->scene(), 0, 0);
      renderer.Draw();
    }
    const SDL_Rect drawn = Covered(surface);
    EXPECT_EQ(drawn.x, c.drawn.x) << c.picture << " in " << c.rect.width << "x" << c.rect.height;
    EXPECT_EQ(drawn.y, c.drawn.y) << c.picture << " in " << c.rect.width << "x" << c.rect.height;
    EXPECT_EQ(drawn.w, c.drawn.w) << c.picture << " in " << c.rect.width << "x" << c.rect.height;
    EXPECT_EQ(drawn.h, c.drawn.h) << c.picture << " in " << c.rect.width << "x" << c.rect.height;
    SDL_DestroyRenderer(output);
    SDL_FreeSurface(surface);
  }
}

}  // namespace
}  // namespace cavetap
