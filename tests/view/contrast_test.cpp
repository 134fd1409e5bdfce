// Every text the game draws reads against what lies under it: each line of
// each label, measured in the picture against the same picture drawn without
// its texts, stands out at 4.5:1 or more (3:1 for large text), as the web's
// accessibility guidelines ask, on every screen and in every state of the rows.
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "console/console_view.h"
#include "engine/game_object.h"
#include "test_support.h"
#include "view/layout_book.h"

namespace cavetap {
namespace {

using testing::Script;

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(std::uint32_t argb) {
  return 0.2126 * Linear((argb >> 16) & 0xFF) + 0.7152 * Linear((argb >> 8) & 0xFF) + 0.0722 * Linear(argb & 0xFF);
}

double Contrast(std::uint32_t a, std::uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<std::uint32_t> Pixels(const SDL_Surface& surface) {
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&surface), SDL_PIXELFORMAT_ARGB8888, 0);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(copy->w) * static_cast<std::size_t>(copy->h));
  for (int y = 0; y < copy->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(copy->pixels) + y * copy->pitch);
    std::copy(row, row + copy->w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * copy->w);
  }
  SDL_FreeSurface(copy);
  return pixels;
}

bool Differs(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 10) return true;
  }
  return false;
}

// How a text's ink of one colour reads: over the pixels where the text shows
// that very colour (the glyphs' insides, not their soft edges), the contrast
// that nine in ten of them reach against what lies under them there. Nothing
// when the ink covers too few pixels to be seen.
std::optional<double> InkContrast(const std::vector<std::uint32_t>& with, const std::vector<std::uint32_t>& without,
                                  int width, int height, const SDL_FRect& rect, Color ink) {
  const int x0 = std::max(0, static_cast<int>(std::floor(rect.x))), x1 = std::min(width, static_cast<int>(std::ceil(rect.x + rect.w)));
  const int y0 = std::max(0, static_cast<int>(std::floor(rect.y))), y1 = std::min(height, static_cast<int>(std::ceil(rect.y + rect.h)));
  const std::uint32_t colour = (std::uint32_t{ink.r} << 16) | (std::uint32_t{ink.g} << 8) | ink.b;
  std::vector<double> ratios;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      if (Differs(with[at], colour) || !Differs(with[at], without[at])) continue;
      ratios.push_back(Contrast(colour, without[at]));
    }
  }
  if (ratios.size() < 8) return std::nullopt;
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 10];
}

std::string Hex(Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

class ContrastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConsoleOptions options = testing::GameAt("2026-12-22T18:00:00");
    options.screen = {540, 960};
    game = std::make_unique<ConsoleDriver>(options, testing::Data());
  }

  // Every text of the screen after `script`, measured; the faults found, one a line.
  std::string Measure(const std::string& name, const std::string& script) {
    const std::string out = Script(*game, script);
    if (out.find("error") != std::string::npos) return name + ": the script failed: " + out;
    std::string error;
    auto console = ConsoleView::Open(game->engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
    if (!console) return name + ": " + error;
    console->Update();
    SceneRenderer& renderer = console->view().renderer();
    renderer.Draw();
    const SDL_Surface& picture = console->picture();
    const int width = picture.w, height = picture.h;
    const std::vector<std::uint32_t> with = Pixels(picture);
    renderer.DrawWithoutTexts();
    const std::vector<std::uint32_t> without = Pixels(picture);
    // Large text: 24 of the guidelines' pixels, a 360-pixel-wide phone's.
    const float large = 24.0f * static_cast<float>(width) / 360.0f;
    std::ostringstream faults;
    for (const SceneRenderer::DrawnText& text : renderer.DrawnTexts()) {
      // A faded text is a control at rest, a darkened one lies under a dialog: neither is read now.
      if (text.alpha < 0.99f || text.dimmed || text.label == nullptr) continue;
      for (const auto& [ink, size] : text.inks) {
        if (ink.a < 250) continue;  // a text meant to be unseen
        const double least = size >= large ? 3.0 : 4.5;
        const std::optional<double> reads = InkContrast(with, without, width, height, text.rect, ink);
        if (!reads || *reads >= least) continue;
        faults << name << ": " << ObjectPath(*text.label) << " in " << Hex(ink) << " reads at " << *reads
               << ":1, below " << least << ":1\n";
      }
    }
    return faults.str();
  }

  std::unique_ptr<ConsoleDriver> game;
};

// Past the first start, on the first cave with gold and gems to spend.
constexpr const char* kPlaying = "set FirstlangsChecks 2\nset GroundLevel 1\nset Stagemode 0\nset Gold 100000\nset Gem 500\nreload\nwait 1.5\n";

TEST_F(ContrastTest, EveryTextReadsOnEveryScreenAndInEveryStateOfTheRows) {
  struct Screen {
    const char* name;
    std::string script;
  };
  const std::vector<Screen> screens = {
      {"locked cave", "set FirstlangsChecks 2\nreload\nwait 1.5"},
      {"locked second cave", "set FirstlangsChecks 2\nset GroundLevel 1\nset Stagemode 1\nreload\nwait 1.5"},
      {"field", kPlaying},
      // Buildings: bought, at the top, open to buy, locked.
      {"buildings",
       std::string(kPlaying) + "call Buildbutton[0].PurchaseBuild\ncall Buildbutton[0].PurchaseBuild\n"
                               "setfield Buildbutton[1].level 1500\nsetfield Buildbutton[1].isPurchased true\n"
                               "call Buildbutton[1].Uiupdate\ncall Interface.Createpn\nwait 1"},
      {"characters",
       std::string(kPlaying) + "call Buildbutton[0].PurchaseBuild\ncall Unitbutton[0].PurchaseCha\n"
                               "call Interface.Expanel\nwait 1\nsetfield Unitbutton[1].level 1500\n"
                               "setfield Unitbutton[1].isPurchased true\ncall Unitbutton[1].Uiupdate\n"
                               "call Interface.Createpn\ncall Interface.Unitpa\nwait 1"},
      {"hidden characters",
       std::string(kPlaying) + "setfield Unitbutton[25].isPurchased true\ncall Unitbutton[25].Uiupdate\n"
                               "call Interface.Createpn\ncall Interface.Unitpa\nwait 1\nwheel 270 300 -23\nwait 1"},
      {"event characters",
       std::string(kPlaying) + "call Interface.Createpn\ncall Interface.Unitpa\nwait 1\nwheel 270 300 -100\nwheel 270 300 -100\nwait 1"},
      {"skills to buy", std::string(kPlaying) + "call Interface.Createpn\ncall Interface.Skillpn\nwait 1"},
      {"skills bought",
       std::string(kPlaying) + "set PurchaseSkilltime 1\nset PurchaseSkillclick 1\nset PurchaseSkillcritical 1\n"
                               "reload\nwait 1\ncall Interface.Createpn\ncall Interface.Skillpn\nwait 1"},
      {"shop", std::string(kPlaying) + "call Interface.Shoppn\nwait 1"},
      // What cannot be paid yet is drawn dimmed or red, and still reads.
      {"shop, too few gems", std::string(kPlaying) + "set Gem 5\nwait 0.5\ncall Interface.Shoppn\nwait 1"},
      {"buildings, too little gold",
       std::string(kPlaying) + "set Gold 10\nwait 0.5\ncall Interface.Createpn\nwait 1"},
      {"skills, too little gold",
       std::string(kPlaying) + "set Gold 10\nwait 0.5\ncall Interface.Createpn\ncall Interface.Skillpn\nwait 1"},
      {"daily missions",
       std::string(kPlaying) + "set Click24hour 2500\nset Play24hour 1800\nwait 1\ncall InstateManager.Click\n"
                               "call Interface.Dailypn\nwait 1"},
      {"statistics", std::string(kPlaying) + "call Interface.Countpn\nwait 1"},
      {"settings", std::string(kPlaying) + "call Interface.Settingpn\nwait 1"},
      {"exit question", std::string(kPlaying) + "call Interface.Exitpn\nwait 1"},
      {"manual", std::string(kPlaying) + "call Interface.MenualButton\nwait 1"},
  };
  std::string faults;
  for (const Screen& screen : screens) faults += Measure(screen.name, screen.script);
  EXPECT_EQ(faults, "");
}

}  // namespace
}  // namespace cavetap
