// The renderer on a small scene of its own: how a picture fills the rectangle
// it is given, what a picture over the whole output hides, and what a label
// too long for its box draws.
#include "view/scene_renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "test_support.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "view/layout_book.h"
#include "view/sprite_bank.h"

namespace cavetap {
namespace {

// An empty layout and the game's fonts, for a renderer on a scene of the test's own.
struct RendererTools {
  const LayoutBook* layout = nullptr;
  FontBook* fonts = nullptr;
  bool ready() const { return layout != nullptr && fonts != nullptr; }
};
RendererTools Tools() {
  static std::optional<LayoutBook> layout = [] {
    std::string error;
    auto book = LayoutBook::Parse(R"({"objects": {}})", error);
    if (!book) ADD_FAILURE() << error;
    return book;
  }();
  static std::optional<FontBook> fonts = [] {
    std::string error;
    auto book = FontBook::Open(error);
    if (!book) ADD_FAILURE() << error;
    return book;
  }();
  return {layout ? &*layout : nullptr, fonts ? &*fonts : nullptr};
}

// A picture of the output's size that a software renderer draws into.
struct Output {
  Output(int width, int height)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~Output() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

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

// Gives the object its rectangle in reference pixels.
void Place(GameObject& object, Rect rect) {
  auto& placement = object.Add<RectTransform>();
  placement.position = {rect.x, rect.y};
  placement.size = {rect.width, rect.height};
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
  const RendererTools tools = Tools();
  ASSERT_TRUE(tools.ready());
  TwoPictures pictures;
  for (const Case& c : cases) {
    auto engine = testing::MakeEngine([&](Scene& scene) {
      GameObject& canvas = scene.CreateObject("Canvas");
      GameObject& thing = canvas.AddChild("Thing");
      Place(thing, c.rect);
      thing.Add<Image>(c.picture);
    });
    engine->Launch();
    const Output out(108, 192);
    SDL_Surface* surface = out.surface;
    SDL_Renderer* output = out.renderer;
    {
      SceneRenderer renderer(output, *tools.fonts, *tools.layout, &pictures);
      renderer.Prepare(engine->scene(), 0, 0);
      renderer.Draw();
    }
    const SDL_Rect drawn = Covered(surface);
    EXPECT_EQ(drawn.x, c.drawn.x) << c.picture << " in " << c.rect.width << "x" << c.rect.height;
    EXPECT_EQ(drawn.y, c.drawn.y) << c.picture << " in " << c.rect.width << "x" << c.rect.height;
    EXPECT_EQ(drawn.w, c.drawn.w) << c.picture << " in " << c.rect.width << "x" << c.rect.height;
    EXPECT_EQ(drawn.h, c.drawn.h) << c.picture << " in " << c.rect.width << "x" << c.rect.height;
  }
}

// Pictures of the screen's own shape (9:16): "opaque" covers every pixel, "holed" all but one.
class ScreenPictures : public SpriteBank {
 public:
  std::optional<SpriteImage> Load(const std::string& name) override {
    SpriteImage image;
    image.width = 18;
    image.height = 32;
    image.rgba.assign(18 * 32 * 4, 200);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    if (name == "holed") image.rgba[(5 * 18 + 7) * 4 + 3] = 0;
    return image;
  }
};

TEST(SceneRenderer, WhatLiesUnderAPictureOverTheWholeOutputIsNotMadeUntilItShows) {
  struct Case {
    const char* what;
    const char* picture;
    Rect rect;  // reference pixels on the 1080x1920 screen
    std::uint8_t alpha;
    bool hides;
  };
  const Case cases[] = {
      {"opaque over all", "opaque", {0, 0, 1080, 1920}, 255, true},
      {"beyond the output on every side", "opaque", {-20, -40, 1120, 2000}, 255, true},
      {"with a pixel that lets through", "holed", {0, 0, 1080, 1920}, 255, false},
      {"faded", "opaque", {0, 0, 1080, 1920}, 254, false},
      {"short of the bottom row", "opaque", {0, 0, 1080, 1900}, 255, false},
  };
  const RendererTools tools = Tools();
  ASSERT_TRUE(tools.ready());
  ScreenPictures pictures;
  for (const Case& c : cases) {
    GameObject* cover = nullptr;
    auto engine = testing::MakeEngine([&](Scene& scene) {
      GameObject& canvas = scene.CreateObject("Canvas");
      GameObject& under = canvas.AddChild("Under");
      Place(under, {100, 100, 600, 200});
      under.Add<Label>("under");
      GameObject& screen = canvas.AddChild("Cover");
      Place(screen, c.rect);
      screen.Add<Image>(c.picture).color.a = c.alpha;
      cover = &screen;
      GameObject& over = canvas.AddChild("Over");
      Place(over, {100, 500, 600, 200});
      over.Add<Label>("over");
    });
    engine->Launch();
    const Output out(108, 192);
    SDL_Renderer* output = out.renderer;
    {
      SceneRenderer renderer(output, *tools.fonts, *tools.layout, &pictures);
      const auto texts = [&] {
        std::string names;
        for (const auto& text : renderer.DrawnTexts()) names += (names.empty() ? "" : " ") + text.label->name();
        return names;
      };
      renderer.Prepare(engine->scene(), 0, 0);
      renderer.Draw();
      EXPECT_EQ(texts(), c.hides ? "Over" : "Under Over") << c.what;
      // Once the cover goes, what it hid is made and drawn.
      cover->SetActive(false);
      renderer.Prepare(engine->scene(), 0, 0);
      renderer.Draw();
      EXPECT_EQ(texts(), "Under Over") << c.what;
      cover->SetActive(true);
      renderer.Prepare(engine->scene(), 0, 0);
      renderer.Draw();
      EXPECT_EQ(texts(), c.hides ? "Over" : "Under Over") << c.what;
    }
  }
}

TEST(SceneRenderer, ALabelTooLongForItsBoxDrawsItsShorterFormAndKeepsItsText) {
  struct Case {
    const char* text;
    const char* compact;
    float width;        // of the label's box, reference pixels
    const char* drawn;  // what it shows
    bool fits;
  };
  const Case cases[] = {
      {"88,000,000,000,000", "88T", 150, "88T", true},  // too long: the shorter form
      {"88,000,000,000,000", "", 150, "88,000,000,000,000", false},  // nothing shorter to say
      {"3,000", "3K", 150, "3,000", true},  // fits: as it is
      {"88,000,000,000,000", "88T", 1000, "88,000,000,000,000", true},
  };
  const RendererTools tools = Tools();
  ASSERT_TRUE(tools.ready());
  TwoPictures pictures;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
    Label* label = nullptr;
    auto engine = testing::MakeEngine([&](Scene& scene) {
      GameObject& canvas = scene.CreateObject("Canvas");
      const auto add = [&](const char* name, const char* text, float y, float width) -> Label& {
        GameObject& object = canvas.AddChild(name);
        auto& placement = object.Add<RectTransform>();
        placement.position = {20, y};
        placement.size = {width, 60};
        auto& made = object.Add<Label>(text);
        made.fontSize = 30;
        made.wrap = false;
        return made;
      };
      label = &add("Price", c.text, 100, c.width);
      label->compact = c.compact;
      add("Expected", c.drawn, 300, 1040);  // what it should show, with all the room it needs
    });
    engine->Launch();
    const Output out(540, 960);
    SDL_Renderer* output = out.renderer;
    {
      SceneRenderer renderer(output, *tools.fonts, *tools.layout, &pictures);
      renderer.Prepare(engine->scene(), 0, 0);
      renderer.Draw();
      std::map<std::string, float> inkWidth;
      for (const auto& text : renderer.DrawnTexts()) inkWidth[text.label->name()] = text.rect.w;
      if (c.fits) {
        EXPECT_EQ(inkWidth["Price"], inkWidth["Expected"]);
      }
      std::vector<std::string> overflowing;
      for (const GameObject* object : renderer.Overflowing()) overflowing.push_back(object->name());
      EXPECT_EQ(overflowing, c.fits ? std::vector<std::string>{} : std::vector<std::string>{"Price"});
      EXPECT_EQ(label->text, c.text) << "the text itself stays as set";
    }
  }
}

// A picture whose every pixel differs from its neighbours, opaque or faded.
class PatternedPictures : public SpriteBank {
 public:
  std::optional<SpriteImage> Load(const std::string& name) override {
    SpriteImage image;
    image.width = 90;
    image.height = 160;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(x * 37 + y), static_cast<std::uint8_t>(y * 11),
                                             static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(
                                                 name == "faded" ? 120 : 255)});
      }
    }
    return image;
  }
};

TEST(SceneRenderer, APictureBlittedStraightIntoTheOutputGetsTheRenderersOwnBytes) {
  const RendererTools tools = Tools();
  ASSERT_TRUE(tools.ready());
  PatternedPictures pictures;
  GameObject* over = nullptr;
  auto engine = testing::MakeEngine([&](Scene& scene) {
    GameObject& canvas = scene.CreateObject("Canvas");
    // Beyond the output on the left, the right and the bottom, as a cave's backdrop is.
    GameObject& backdrop = canvas.AddChild("Backdrop");
    Place(backdrop, {-230, 0, 1540, 2000});
    backdrop.Add<Image>("opaque");
    GameObject& label = canvas.AddChild("Label");
    Place(label, {100, 300, 800, 200});
    label.Add<Label>("on the picture");
    GameObject& faded = canvas.AddChild("Faded");
    Place(faded, {0, 700, 1080, 1200});
    faded.Add<Image>("faded");
    over = &faded;
  });
  engine->Launch();
  // The same frames drawn through the renderer alone, and with the straight copy.
  const Output plain(540, 960), straight(540, 960);
  SceneRenderer through(plain.renderer, *tools.fonts, *tools.layout, &pictures);
  SceneRenderer copied(straight.renderer, *tools.fonts, *tools.layout, &pictures);
  copied.DrawStraightInto(straight.surface);
  const auto same = [&](const char* frame) {
    for (SceneRenderer* renderer : {&through, &copied}) {
      renderer->Prepare(engine->scene(), 0, 0);
      renderer->Draw();
    }
    const std::size_t bytes = static_cast<std::size_t>(plain.surface->pitch) * static_cast<std::size_t>(plain.surface->h);
    ASSERT_EQ(plain.surface->pitch, straight.surface->pitch);
    EXPECT_EQ(std::memcmp(plain.surface->pixels, straight.surface->pixels, bytes), 0) << frame;
  };
  same("the whole first frame");
  // Only the part the faded picture covered is drawn again: the copy keeps within it.
  over->SetActive(false);
  same("the faded picture gone");
  over->SetActive(true);
  same("the faded picture back");
}

TEST(SceneRenderer, TextsSetTogetherOnAFirstFrameAreTheTextsSetOneByOne) {
  // Texts in every face, in both weights and mixed, with colour and size tags and
  // a shorter form: a first frame sets them side by side, each set of fonts on a
  // thread of its own (with what glyphs were drawn ahead by then); a later frame
  // that shows one new label sets it where the textures are made. Same pictures.
  struct Shown {
    const char* text;
    const char* language;
    const char* compact;
  };
  const Shown texts[] = {
      {"<b>cavetap</b>", "", ""},
      {"English", "", ""},
      {"日本語", "ja", ""},
      {"한국어", "ko", ""},
      {"繁體中文", "zh-Hant", ""},
      {"<b>critical tap</b> — <size=40>twice</size> <color=#FFCC00>gold</color>", "", ""},
      {"88,000,000,000,000,000", "", "88Qi"},
      {"コインを<b>見つけて</b>", "ja", ""},
  };
  const RendererTools tools = Tools();
  ASSERT_TRUE(tools.ready());
  TwoPictures pictures;
  std::vector<GameObject*> labels;
  auto engine = testing::MakeEngine([&](Scene& scene) {
    GameObject& canvas = scene.CreateObject("Canvas");
    float y = 40;
    for (const Shown& shown : texts) {
      GameObject& object = canvas.AddChild("Text");
      auto& placement = object.Add<RectTransform>();
      placement.position = {40, y};
      placement.size = {500, 160};
      y += 200;
      auto& label = object.Add<Label>(shown.text);
      label.fontSize = 36;
      label.color = {40, 30, 20, 255};
      label.language = shown.language;
      label.compact = shown.compact;
      labels.push_back(&object);
    }
  });
  engine->Launch();
  const Output together(540, 960);
  {
    SceneRenderer renderer(together.renderer, *tools.fonts, *tools.layout, &pictures);
    renderer.ReadAhead(engine->scene());
    renderer.Prepare(engine->scene(), 0, 0);
    renderer.Draw();
  }
  const Output oneByOne(540, 960);
  {
    // The fonts trimmed first, so that the first frame's glyphs are not in their cache.
    tools.fonts->Trim(0);
    SceneRenderer renderer(oneByOne.renderer, *tools.fonts, *tools.layout, &pictures);
    for (GameObject* label : labels) label->SetActive(false);
    renderer.Prepare(engine->scene(), 0, 0);
    renderer.Draw();
    for (GameObject* label : labels) {
      label->SetActive(true);
      renderer.Prepare(engine->scene(), 0, 0);
      renderer.Draw();
    }
  }
  int rowsDiffering = 0;
  bool anyInk = false;
  for (int y = 0; y < together.surface->h; ++y) {
    const auto* a = static_cast<const std::uint8_t*>(together.surface->pixels) + y * together.surface->pitch;
    const auto* b = static_cast<const std::uint8_t*>(oneByOne.surface->pixels) + y * oneByOne.surface->pitch;
    rowsDiffering += std::memcmp(a, b, static_cast<std::size_t>(together.surface->w) * 4) != 0;
    for (int x = 0; x < together.surface->w * 4 && !anyInk; x += 4) anyInk = a[x] != a[0] || a[x + 1] != a[1];
  }
  EXPECT_TRUE(anyInk) << "the texts were drawn";
  EXPECT_EQ(rowsDiffering, 0);
}

}  // namespace
}  // namespace cavetap
