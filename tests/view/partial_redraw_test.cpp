// The picture drawn in part, only where it changed, against the same picture
// drawn whole: pixel for pixel the same after each of a sequence of changes
// (a tap with its rising number, the income tick, a panel sliding in, a list
// scrolled, a dialog over a dim, the next cave, another language, a screen
// over everything and the field uncovered again), and a small
// change costs only its own rectangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/console_view.h"
#include "test_support.h"
#include "view/layout_book.h"

namespace cavetap {
namespace {

using testing::Script;

std::vector<std::uint32_t> Pixels(const SDL_Surface& surface) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface.w) * surface.h);
  for (int y = 0; y < surface.h; ++y) {
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * surface.w,
                static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch,
                static_cast<std::size_t>(surface.w) * 4);
  }
  return pixels;
}

// "same", or where the first difference is and how many pixels differ.
std::string Difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int width) {
  std::size_t differ = 0, first = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (differ++ == 0) first = i;
  }
  if (differ == 0) return "same";
  return std::to_string(differ) + " pixels differ, the first at " + std::to_string(first % width) + "," +
         std::to_string(first / width);
}

TEST(PartialRedraw, DrawsThePictureAWholeFrameWouldAfterEveryChange) {
  struct Change {
    const char* what;
    const char* script;
    bool small;  // a change that must cost well under half of the picture
  };
  const Change changes[] = {
      {"a tap on the field", "tap 540 700\nframes 2", true},
      {"the number rising from it", "frames 10", true},
      {"the income tick", "wait 1.1", true},
      {"the build panel sliding in", "call Interface.Createpn\ncall Interface.Unitpa\nframes 5", false},
      {"the build panel in place", "wait 1", false},
      {"its list dragged", "drag 700 200 700 800\nframes 3", false},
      {"the list coasting", "frames 10", false},
      {"the panel closed", "call Interface.Createpn\nwait 1", false},
      {"the exit question over a dim", "back\nwait 1", false},
      {"the question gone", "press Canvas/ExitPanel/Cancel\nwait 1", false},
      {"a tap in front of the characters", "tap 300 1000\nframes 1", true},
      {"the next cave", "swipe 900 800 100 800\nwait 1", false},
      {"German", "set Unusystems 4\nreload\nwait 1", false},
      {"the language choice over everything", "set FirstlangsChecks 0\nreload\nwait 1", false},
      {"a language chosen: the intro over the field", "call LocalManage.LanguageEn\nwait 2", false},
  };
  ConsoleDriver game{testing::GameAt("2026-12-22T18:00:00"), testing::Data()};
  Script(game, "set FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 1\ncall UnlockAnim.BottonFc\n"
               "wait 1\nset Gold 5000000\ncall Buildbutton[0].PurchaseBuild\ncall Unitbutton[0].PurchaseCha\n"
               "call Unitbutton[1].PurchaseCha\nwait 1");
  std::string error;
  auto console = ConsoleView::Open(game.engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
  ASSERT_TRUE(console) << error;
  ASSERT_EQ(console->Update(), std::nullopt);
  SceneView& view = console->view();
  view.Draw();
  const SDL_Surface& picture = console->picture();
  const double whole = static_cast<double>(picture.w) * picture.h;
  for (const Change& change : changes) {
    EXPECT_EQ(Script(game, change.script).find("error"), std::string::npos) << change.what;
    ASSERT_EQ(console->Update(), std::nullopt) << change.what;
    view.Draw();
    double drawn = 0;
    for (const SDL_Rect& rect : view.renderer().drawnRects()) drawn += static_cast<double>(rect.w) * rect.h;
    const auto partly = Pixels(picture);
    view.renderer().Invalidate();
    view.Prepare(0);
    view.Draw();
    EXPECT_EQ(Difference(partly, Pixels(picture), picture.w), "same") << change.what;
    if (change.small) {
      EXPECT_LT(drawn / whole, 0.2) << change.what << " drew " << drawn / whole << " of the picture";
    }
  }
}

}  // namespace
}  // namespace cavetap
