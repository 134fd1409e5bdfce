// The view over the real game scene: what a pointer meets, drags on the long
// lists, the wheel, the canvas groups that let input through, and the
// retained picture that draws nothing when nothing changed.
#include "view/scene_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "console/console_view.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "state/data_controller.h"
#include "toolkit/image.h"
#include "scene_parts.h"
#include "view/art_sprites.h"
#include "view/layout_book.h"
#include "view/view_constants.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

class SceneViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Script(game, "set FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 1\ncall UnlockAnim.BottonFc\n"
                 "wait 1");
    std::string error;
    console = ConsoleView::Open(game.engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
    ASSERT_TRUE(console) << error;
    Walk();
  }
  void Walk(float seconds = 0) {
    ASSERT_EQ(console->view().Sync(), std::nullopt);
    console->view().Prepare(seconds);
  }
  LayoutLook& Page(const char* name) {
    GameObject* page = game.engine().scene().Find(name);
    EXPECT_NE(page, nullptr);
    return *page->Get<LayoutLook>();
  }
  // The centre of a shown button, in output pixels from the top left.
  Point2 Centre(const std::string& path) {
    for (const auto& button : console->view().Buttons()) {
      if (button.path == path) return {button.x, button.y};
    }
    ADD_FAILURE() << path << " is not shown";
    return {};
  }

  ConsoleDriver game{testing::GameAt("2026-12-22T18:00:00"), testing::Data()};
  std::unique_ptr<ConsoleView> console;
};

TEST_F(SceneViewTest, ADragOnAListScrollsItAndPressesNothing) {
  Script(game, "call Interface.Createpn\ncall Interface.Unitpa\nwait 1");
  Walk(1);  // the panel slides in
  const Point2 buy = Centre("Canvas/BuildPanel/CharacterPage/Character0/Buy");
  SceneView& view = console->view();
  view.PointerDown(buy.x, buy.y, 0);
  view.PointerMove(buy.x, buy.y - 60, 0.05);
  view.PointerMove(buy.x, buy.y - 300, 0.10);
  view.PointerUp(buy.x, buy.y - 300, 0.10);
  Script(game, "frames 1");
  EXPECT_EQ(Ask(game, "field Unitbutton[0].isPurchased"), "false") << "the drag bought nothing";
  LayoutLook& page = Page("CharacterPage");
  EXPECT_NEAR(page.scroll, 300, 1) << "the list followed the finger";
  EXPECT_GT(page.scrollSpeed, 0) << "and coasts on after it is let go";
  const float released = page.scroll;
  Walk(0.2f);
  EXPECT_GT(page.scroll, released);
  for (int i = 0; i < 100; ++i) Walk(0.1f);
  EXPECT_EQ(page.scrollSpeed, 0) << "until it stops";
  EXPECT_FALSE(console->view().renderer().animating());
}

// What a list's row holds stays inside the row: a part that ran below it would
// be covered by the next row (and cut a text in half).
TEST_F(SceneViewTest, EveryRowsPartsStayInsideTheirRow) {
  std::function<void(const GameObject&, const Rect&, const Rect&)> inside = [&](const GameObject& node,
                                                                                const Rect& parent, const Rect& row) {
    for (const auto& child : node.children()) {
      if (!child->activeSelf()) continue;
      const auto* placement = child->Get<RectTransform>();
      const Rect rect = placement != nullptr ? placement->Place(parent) : parent;
      EXPECT_GE(rect.y, row.y - 0.5f) << ObjectPath(*child);
      EXPECT_LE(rect.y + rect.height, row.y + row.height + 0.5f) << ObjectPath(*child);
      inside(*child, rect, row);
    }
  };
  std::size_t rows = 0;
  std::function<void(const GameObject&)> lists = [&](const GameObject& node) {
    const auto* look = node.Get<LayoutLook>();
    for (const auto& child : node.children()) {
      const auto* childLook = child->Get<LayoutLook>();
      if (look != nullptr && look->list && !(childLook != nullptr && childLook->list)) {
        const float span = static_cast<float>(childLook != nullptr ? childLook->span : 1);
        const Rect row{0, 0, kReferenceWidth, span * look->list->rowHeight + (span - 1) * look->list->gap};
        const auto* placement = child->Get<RectTransform>();
        inside(*child, placement != nullptr ? placement->Place(row) : row, row);
        ++rows;
      }
      lists(*child);
    }
  };
  for (const auto& root : game.engine().scene().roots()) lists(*root);
  EXPECT_GT(rows, 45u + 188u) << "every building's and character's row, and the event characters'";
}

TEST_F(SceneViewTest, ASmallWobbleIsStillAPress) {
  Script(game, "call Interface.Createpn\nwait 1");
  Walk(1);  // the panel slides in, on its caves page
  const Point2 buy = Centre("Canvas/BuildPanel/CavePage/Building0/Buy");
  SceneView& view = console->view();
  view.PointerDown(buy.x, buy.y, 0);
  view.PointerMove(buy.x + 3, buy.y - 4, 0.05);
  view.PointerUp(buy.x + 3, buy.y - 4, 0.1);
  EXPECT_EQ(Ask(game, "field Buildbutton[0].isPurchased"), "true");
}

TEST_F(SceneViewTest, ThePressIsTakenOnlyWhenItEndsOnTheSameButton) {
  const Point2 build = Centre("Canvas/Menu/Build");
  const Point2 shop = Centre("Canvas/Menu/Shop");
  SceneView& view = console->view();
  view.PointerDown(build.x, build.y, 0);
  view.PointerUp(shop.x, shop.y, 0.1);
  EXPECT_EQ(Ask(game, "anim Interface.createpn open"), "false");
  EXPECT_EQ(Ask(game, "anim Interface.shoppn open"), "false");
  Script(game, "frames 1");
  EXPECT_EQ(Ask(game, "get ClickCounter"), "0") << "nor does it reach the field";
}

// The cover of a locked cave fills most of the field: a swipe that begins on
// it, or on its unlock button, still leaves the cave; a short drag there is no
// tap, and a drag across a list only scrolls the list. (`drag` goes through the
// view as a finger does; its heights count from the bottom.)
TEST_F(SceneViewTest, ASwipeThatBeginsOnALockedCavesCoverStillChangesTheCave) {
  struct Case {
    const char* setUp;
    const char* drag;
    const char* stage;
  };
  const Case cases[] = {
      {"", "drag 100 1100 901 1100", "0"},                     // on the cover, to the right
      {"", "drag 900 1100 99 1100", "2"},                      // on the cover, to the left
      {"", "drag 540 800 1060 800", "0"},                      // off the unlock button, far to the right
      {"", "drag 300 1100 700 1100", "1"},                     // 400 pixels on the cover: neither a swipe nor a tap
      {"call Interface.Createpn\nwait 1\n", "drag 100 500 900 500", "1"},  // across the build list
  };
  for (const Case& c : cases) {
    Script(game, std::string("set Stagemode 1\nreload\nwait 1\n") + c.setUp + c.drag);
    EXPECT_EQ(Ask(game, "get Stagemode"), c.stage) << c.drag;
    EXPECT_EQ(Ask(game, "get ClickCounter"), "0") << c.drag << " tapped the field";
    EXPECT_EQ(Ask(game, "get GroundLevel"), "1") << c.drag << " unlocked a cave";
  }
}

TEST_F(SceneViewTest, TheWheelScrollsTheListUnderThePointerWithinItsEnds) {
  Script(game, "call Interface.Createpn\ncall Interface.Unitpa\nwait 1");
  Walk(1);  // the panel slides in
  const Point2 buy = Centre("Canvas/BuildPanel/CharacterPage/Character0/Buy");
  LayoutLook& page = Page("CharacterPage");
  console->view().Wheel(buy.x, buy.y, -2);
  Walk();
  EXPECT_GT(page.scroll, 0);
  console->view().Wheel(buy.x, buy.y, 1000);
  Walk();
  EXPECT_EQ(page.scroll, 0) << "not above the first row";
  console->view().Wheel(buy.x, buy.y, -100000);
  Walk();
  const float end = page.scroll;
  EXPECT_GT(end, 188 * 100) << "down to the last of the 188 rows";
  console->view().Wheel(buy.x, buy.y, -10);
  Walk();
  EXPECT_EQ(page.scroll, end) << "and no further";
  // Only the rows in view are drawn: a few labels' pictures, not hundreds.
  EXPECT_LT(console->view().renderer().labelTextures(), 150u);
}

TEST_F(SceneViewTest, TheBuildPanelOpensAtTheRowsOfTheCaveOnShow) {
  struct Case {
    int stage;
    const char* tab;
    const char* first;   // the cave's first row, at the top of the list
    const char* before;  // the row before it, scrolled past (none for the first cave)
  };
  const Case cases[] = {
      {6, "", "Building30", "Building29"},
      {6, "call Interface.Unitpa\n", "Character129", "Character128"},
      {8, "call Interface.Unitpa\n", "Character171", "Character170"},
      {0, "call Interface.Unitpa\n", "Character0", nullptr},
  };
  for (const Case& c : cases) {
    Script(game, "set GroundLevel 9\nset Stagemode " + std::to_string(c.stage) + "\nreload\nwait 1\n" +
                     "call Interface.Createpn\n" + c.tab + "wait 1");
    Walk(1);
    const std::string page = std::string(c.tab).empty() ? "CavePage" : "CharacterPage";
    const std::string row = "Canvas/BuildPanel/" + page + "/";
    bool first = false, before = false;
    for (const auto& button : console->view().Buttons()) {
      if (button.path == row + c.first + "/Buy") first = true;
      if (c.before != nullptr && button.path == row + c.before + "/Buy") before = true;
    }
    EXPECT_TRUE(first) << c.first << " is not in view";
    EXPECT_FALSE(before) << c.before << " is still in view";
    EXPECT_EQ(Page(page.c_str()).scroll > 0, c.before != nullptr) << c.first;
  }
}

TEST_F(SceneViewTest, AWheelNotchMovesAListByOneRowAndFlingsInARowAddUp) {
  Script(game, "call Interface.Createpn\ncall Interface.Unitpa\nwait 1");
  Walk(1);
  const Point2 buy = Centre("Canvas/BuildPanel/CharacterPage/Character0/Buy");
  LayoutLook& page = Page("CharacterPage");
  console->view().Wheel(buy.x, buy.y, -1);
  Walk();
  EXPECT_FLOAT_EQ(page.scroll, page.list->rowHeight + page.list->gap);
  console->view().Wheel(buy.x, buy.y, -3);
  Walk();
  EXPECT_FLOAT_EQ(page.scroll, 4 * (page.list->rowHeight + page.list->gap));

  // The same flick twice, the second while the page still coasts from the first.
  SceneView& view = console->view();
  auto flick = [&](double at) {
    view.PointerDown(buy.x, buy.y, at);
    view.PointerMove(buy.x, buy.y - 100, at + 0.05);
    view.PointerUp(buy.x, buy.y - 200, at + 0.10);
  };
  flick(10);
  const float once = page.scrollSpeed;
  ASSERT_GT(once, 0);
  Walk(0.1f);
  flick(10.3);
  EXPECT_GT(page.scrollSpeed, 1.5f * once) << "a second fling started the page afresh";
  // A flick the other way stops the coasting rather than adding to it.
  flick(10.6);
  Walk(0.1f);
  view.PointerDown(buy.x, buy.y, 11);
  view.PointerMove(buy.x, buy.y + 100, 11.05);
  view.PointerUp(buy.x, buy.y + 200, 11.10);
  EXPECT_LT(page.scrollSpeed, 0);
  EXPECT_GT(page.scrollSpeed, -1.5f * once);
}

TEST_F(SceneViewTest, HiddenInterfaceTakesNoPressAndLetsTheFieldHaveIt) {
  Script(game, "call Interface.Menuepn");  // the hide-all switch: alpha 0, no input, no blocking
  Walk();
  for (const auto& button : console->view().Buttons()) {
    EXPECT_FALSE(button.path.starts_with("Canvas/")) << button.path << " is hidden yet listed";
  }
  EXPECT_TRUE(Script(game, "press Canvas/Menu/Build").starts_with("error: "));
  // A tap where the build button was reaches the field.
  const std::string taps = Ask(game, "get ClickCounter");
  SceneView& view = console->view();
  const float x = 100, y = static_cast<float>(console->height()) - 100;
  view.PointerDown(x, y, 0);
  view.PointerUp(x, y, 0);
  Script(game, "frames 1");
  EXPECT_EQ(std::stoll(Ask(game, "get ClickCounter")), std::stoll(taps) + 1);
}

TEST_F(SceneViewTest, AnUnchangedFrameDrawsNothingAndAChangedLabelIsMadeAgain) {
  console->view().Draw();
  EXPECT_FALSE(console->view().Prepare(0));
  EXPECT_FALSE(console->view().Prepare(0));
  Script(game, "set Gold 123456\nwait 1.1");  // the income tick writes the status panel
  EXPECT_TRUE(console->view().Prepare(0));
  console->view().Draw();
  EXPECT_FALSE(console->view().Prepare(0));
}

TEST(SceneViewBreath, APulsingArrowOnlyBreathesWhileNothingElseChanges) {
  ConsoleDriver game{testing::GameAt("2026-03-01T12:00:00"), testing::Data()};
  // A first start, just past the intro: the manual is up and an arrow pulses.
  Script(game, "call LocalManage.LanguageEn\nwait 2\ncall IntroScript.Nexts\ncall IntroScript.Nexts\n"
               "call IntroScript.Nexts\nwait 2");
  std::string error;
  auto console = ConsoleView::Open(game.engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
  ASSERT_TRUE(console) << error;
  SceneView& view = console->view();
  ASSERT_EQ(view.Sync(), std::nullopt);
  view.Prepare(0.1f);
  view.Draw();
  view.Prepare(0.1f);
  ASSERT_TRUE(view.renderer().pulsing()) << "an arrow pulses";
  EXPECT_FALSE(view.renderer().animating());
  EXPECT_FALSE(view.renderer().changedBeyondBreath()) << "only the arrow's place moved";
  view.Draw();
  Script(game, "set Gold 123456\nwait 1.1");  // the income tick writes the status panel again
  view.Prepare(0.1f);
  EXPECT_TRUE(view.renderer().changedBeyondBreath());
}

// Characters on the field live (a breath, a hop) but only breathe as far as the
// window is concerned: it draws them a few times a second, where they moved.
TEST(SceneViewBreath, LivingCharactersOnlyBreatheAndAreDrawnWhereTheyMoved) {
  ConsoleOptions options = testing::GameAt("2026-03-01T12:00:00");
  options.screen = {540, 960};
  ConsoleDriver game{options, testing::Data()};
  Script(game, "set FirstlangsChecks 2\nset GroundLevel 1\nputkey 0_isPurchased int 1\nputkey 1_isPurchased int 1\n"
               "reload\nwait 2");
  std::string error;
  auto console = ConsoleView::Open(game.engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
  ASSERT_TRUE(console) << error;
  SceneView& view = console->view();
  ASSERT_EQ(view.Sync(), std::nullopt);
  view.Prepare(0);
  view.Draw();
  Script(game, "wait 0.2");
  ASSERT_TRUE(view.Prepare(0.2f)) << "they moved";
  EXPECT_TRUE(view.renderer().pulsing());
  EXPECT_FALSE(view.renderer().animating());
  EXPECT_FALSE(view.renderer().changedBeyondBreath()) << "only their places and sizes changed";
  view.Draw();
  // Drawn only around the two of them, a small part of the picture.
  long drawn = 0;
  for (const SDL_Rect& rect : view.renderer().drawnRects()) drawn += static_cast<long>(rect.w) * rect.h;
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 540L * 960 / 10);
}

// Under a panel that covers the field the characters rest: they hold still and
// nothing breathes, so the window is not woken for them; closed, they live again.
TEST(SceneViewBreath, LivingCharactersRestUnderAPanelThatCoversTheField) {
  ConsoleOptions options = testing::GameAt("2026-03-01T12:00:00");
  options.screen = {540, 960};
  ConsoleDriver game{options, testing::Data()};
  std::string script = "set FirstlangsChecks 2\nset GroundLevel 1\n";
  for (int k = 0; k < 26; ++k) script += "putkey " + std::to_string(k) + "_isPurchased int 1\n";
  Script(game, script + "reload\nwait 2");
  std::string error;
  auto console = ConsoleView::Open(game.engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
  ASSERT_TRUE(console) << error;
  SceneView& view = console->view();
  // Every character's place, size and picture.
  const auto poses = [&] {
    std::vector<std::tuple<float, float, std::string>> all;
    for (const auto& child : testing::ObjectOf(game, "Figures").children()) {
      if (child->destroying() || !child->templateName().starts_with("Character[")) continue;
      all.emplace_back(child->localPosition.y, child->localScale.y, child->Get<Image>()->sprite);
    }
    return all;
  };
  for (const char* panel : {"Interface.Createpn", "Interface.Shoppn", "Interface.Dailypn"}) {
    Script(game, std::string("call ") + panel + "\nwait 1");
    ASSERT_EQ(testing::PartOf<DataController>(game, "DataController").fieldCovered, true) << panel;
    ASSERT_EQ(view.Sync(), std::nullopt);
    view.Prepare(1);
    view.Draw();
    const auto held = poses();
    ASSERT_GE(held.size(), 17u);
    // Seven seconds and more: every breath, blink and hop would have come by.
    for (int step = 0; step < 40; ++step) {
      Script(game, "wait 0.2");
      view.Prepare(0.2f);
      view.Draw();
      EXPECT_EQ(poses(), held) << panel << " covers them, yet they moved";
      EXPECT_FALSE(view.renderer().pulsing()) << panel << " covers them, yet the window breathes";
    }
    Script(game, std::string("call ") + panel + "\nwait 1");
    bool moved = false, breathed = false;
    for (int step = 0; step < 10; ++step) {
      Script(game, "wait 0.2");
      view.Prepare(0.2f);
      view.Draw();
      moved = moved || poses() != held;
      breathed = breathed || view.renderer().pulsing();
    }
    EXPECT_TRUE(moved && breathed) << "closing " << panel << " brings them back to life";
  }
}

// The pictures of living characters are made at the few sizes they breathe
// through once; breathing on makes nothing again.
TEST(SceneViewBreath, BreathingCharactersMakeNoPictureAgain) {
  struct Counting final : SpriteBank {
    explicit Counting(SpriteBank& bank) : bank(bank) {}
    std::optional<SpriteImage> Load(const std::string& name) override {
      ++loads;
      return bank.Load(name);
    }
    SpriteBank& bank;
    std::atomic<int> loads{0};  // pictures are read on several threads at once
  };
  ConsoleOptions options = testing::GameAt("2026-03-01T12:00:00");
  options.screen = {540, 960};
  ConsoleDriver game{options, testing::Data()};
  std::string script = "set FirstlangsChecks 2\nset GroundLevel 1\n";
  for (int k = 0; k < 26; ++k) script += "putkey " + std::to_string(k) + "_isPurchased int 1\n";
  Script(game, script + "reload\nwait 1");
  std::string error;
  auto library = ArtLibrary::Open(GameData::DefaultFolder(), ArtLibrary::DefaultCacheFolder(), error);
  ASSERT_TRUE(library) << error;
  ArtSprites art(std::move(*library), nullptr);
  Counting counting(art);
  auto layout = LayoutBook::Load(LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
  ASSERT_TRUE(layout) << error;
  auto fonts = FontBook::Open(error);
  ASSERT_TRUE(fonts) << error;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* output = SDL_CreateSoftwareRenderer(surface);
  {
    SceneView view(game.engine(), *layout, *fonts, output, &counting);
    // A few breaths at the window's breathing pace, then as many again.
    auto breathe = [&](int frames) {
      for (int frame = 0; frame < frames; ++frame) {
        Script(game, "frames 4");
        ASSERT_EQ(view.Sync(), std::nullopt);
        if (view.Prepare(4 / 60.0f)) view.Draw();
      }
    };
    breathe(150);
    const int made = counting.loads;
    breathe(150);
    EXPECT_EQ(counting.loads.load(), made) << "pictures made again while the characters only breathed";
  }
  SDL_DestroyRenderer(output);
  SDL_FreeSurface(surface);
}

TEST_F(SceneViewTest, TheTutorialsArrowStandsOverTheBuildPanelUnderEveryOtherPanelAndDialogAndGoesWithIt) {
  // Whether the arrow's words are drawn, and under a dialog's darkening or a panel's title drawn after them.
  const auto arrowWords = [&](const char* arrow) -> std::string {
    Walk(1);
    console->view().Draw();
    std::string found = "not drawn";
    for (const SceneRenderer::DrawnText& text : console->view().renderer().DrawnTexts()) {
      if (text.label == nullptr) continue;
      const std::string path = ObjectPath(*text.label);
      if (path == std::string("Canvas/TutorialArrows/") + arrow + "/Label") {
        found = text.dimmed ? "under a dialog" : "in sight";
      } else if (found == "in sight" && (path == "Canvas/ShopPanel/Title" || path == "Canvas/DailyPanel/Title")) {
        found = "under a panel";
      }
    }
    return found;
  };
  Script(game, "call Interface.MenualButton\ncall Interface.MenualButton\nwait 1");  // the tour starts again
  ASSERT_EQ(arrowWords("Arrow0"), "in sight");
  const std::pair<const char*, const char*> dialogs[] = {
      {"call Interface.Settingpn", "call Interface.Settingpn"},
      {"call Interface.Gamereset", "call Interface.CancelButton"},
      {"call Interface.FindGetgem", "call Interface.Okbutton"},
      {"call Interface.Expanel", "call Interface.Expanel"},
      {"call Interface.Exitpn", "call Interface.Exitpn"},
  };
  for (const auto& [open, close] : dialogs) {
    Script(game, std::string(open) + "\nwait 1");
    EXPECT_EQ(arrowWords("Arrow0"), "under a dialog") << open;
    Script(game, std::string(close) + "\nwait 1");
    EXPECT_EQ(arrowWords("Arrow0"), "in sight") << close;
  }
  // The arrow at the cave's unlock lies under the build panel while it is open.
  Script(game, "call Interface.Createpn\nwait 1");
  EXPECT_EQ(arrowWords("Arrow0"), "not drawn") << "no pointer over the panel's rows";
  Script(game, "call Interface.Createpn\nwait 1");
  EXPECT_EQ(arrowWords("Arrow0"), "in sight");
  // The arrow that points into the build panel stands over it, and goes and comes back with it.
  Script(game, "call Interface.TutoCaveUnlock\ncall Interface.Createpn\nwait 1");
  ASSERT_EQ(Ask(game, "get TutoArrow"), "2");
  EXPECT_EQ(arrowWords("Arrow2"), "in sight");
  Script(game, "call Interface.Createpn\nwait 1");
  EXPECT_EQ(arrowWords("Arrow2"), "not drawn") << "no pointer at a tab that is not there";
  EXPECT_EQ(Ask(game, "shown Interface.startbutton2"), "true") << "the step's arrow is still the one shown";
  Script(game, "call Interface.Createpn\nwait 1");
  EXPECT_EQ(arrowWords("Arrow2"), "in sight");
  // The shop and the daily missions open over the build panel, arrow and all.
  for (const char* panel : {"Shoppn", "Dailypn"}) {
    Script(game, std::string("call Interface.") + panel + "\nwait 1");
    EXPECT_EQ(arrowWords("Arrow2"), "not drawn") << panel;
    Script(game, std::string("call Interface.") + panel + "\nwait 1");
    Walk(1);  // the panel slides away
    EXPECT_EQ(arrowWords("Arrow2"), "in sight") << panel;
  }
}

TEST(SceneViewBars, APressOnTheBarsBesideThePictureIsNobodys) {
  ConsoleOptions options = testing::GameAt("2026-12-22T18:00:00");
  options.screen = {720, 960};  // 3:4, the 540-wide picture between two bars
  ConsoleDriver game(options, testing::Data());
  Script(game, "set FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 1\ncall UnlockAnim.BottonFc\n"
               "wait 1");
  std::string error;
  auto console = ConsoleView::Open(game.engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
  ASSERT_TRUE(console) << error;
  ASSERT_EQ(console->Update(), std::nullopt);
  SceneView& view = console->view();
  for (const float x : {20.0f, 700.0f, 360.0f}) {  // the left bar, the right bar, the middle of the field
    view.PointerDown(x, 600, 0);
    view.PointerUp(x, 600, 0);
    Script(game, "frames 1");
  }
  EXPECT_EQ(Ask(game, "get ClickCounter"), "1") << "only the tap on the field counts";
}

}  // namespace
}  // namespace cavetap
