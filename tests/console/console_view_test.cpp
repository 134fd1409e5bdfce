// The console's picture commands: screenshot, buttons, press, drag and wheel.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "console/console_view.h"

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

ConsoleDriver& NewGame() {
  static std::unique_ptr<ConsoleDriver> game;
  game = std::make_unique<ConsoleDriver>(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  return *game;
}

TEST(ConsoleView, ButtonsListsWhatIsDrawnEnabledAndUncovered) {
  ConsoleDriver& game = NewGame();
  // The first intro covers the field's controls: only its own are listed.
  Script(game, "call LocalManage.LanguageEn\nframes 2");
  const std::string intro = Script(game, "buttons");
  EXPECT_NE(intro.find("Canvas/IntroParent/Intro/Next IntroScript.Nexts "), std::string::npos) << intro;
  EXPECT_EQ(intro.find("Canvas/Menu/Build"), std::string::npos) << intro;
  Script(game, "set FirstlangsChecks 2\nreload\nframes 2");
  const std::string listed = Script(game, "buttons");
  EXPECT_NE(listed.find("Canvas/Menu/Build Interface.Createpn "), std::string::npos) << listed;
  EXPECT_TRUE(listed.ends_with("end\n")) << listed;
  // The build panel is closed: none of its rows is listed.
  EXPECT_EQ(listed.find("Buildbutton[0]"), std::string::npos) << listed;
}

TEST(ConsoleView, APanelOnItsWayOutTakesNoPress) {
  ConsoleDriver& game = NewGame();
  Script(game, "set FirstlangsChecks 2\nset GroundLevel 1\nreload\nframes 2\ncall Interface.Createpn\nwait 1");
  EXPECT_NE(Script(game, "press Canvas/Menu/Shop").find("is covered by Canvas/BuildPanel"), std::string::npos);
  // Closed, it still slides away for a moment; the shop button it uncovers takes the press at once.
  EXPECT_EQ(Script(game, "call Interface.Createpn\nframes 1\npress Canvas/Menu/Shop\nanim Interface.shoppn open"),
            "true\n");
}

TEST(ConsoleView, PressCallsTheBoundOperationAndNeverReachesTheField) {
  ConsoleDriver& game = NewGame();
  // Past the first start, on an open first cave.
  Script(game, "set FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 1");
  // The unlock celebration lies over everything until it is closed.
  EXPECT_NE(Script(game, "press Canvas/Menu/Build").find("is covered by Canvas/UnlockParent/UnlockCelebration"),
            std::string::npos);
  EXPECT_EQ(Script(game, "press Canvas/UnlockParent/UnlockCelebration/Close\nwait 1\ncount UnlockCelebration"),
            "0\n");
  const std::string gold = Ask(game, "get Gold");
  const std::string taps = Ask(game, "get ClickCounter");
  EXPECT_EQ(Script(game, "press Canvas/Menu/Build"), "");
  EXPECT_EQ(Ask(game, "anim Interface.createpn open"), "true");
  EXPECT_EQ(Ask(game, "get ClickCounter"), taps);  // the press took no tap
  EXPECT_EQ(Ask(game, "get Gold"), gold);
  // Once the panel has slid in, its rows are there to press, and a press buys.
  const std::string listed = Script(game, "wait 0.5\nbuttons");
  EXPECT_NE(listed.find("Canvas/BuildPanel/CavePage/Building0/Buy Buildbutton[0].PurchaseBuild "),
            std::string::npos)
      << listed;
  EXPECT_EQ(Script(game, "field Buildbutton[0].isPurchased\npress Canvas/BuildPanel/CavePage/Building0/Buy\n"
                         "field Buildbutton[0].isPurchased"),
            "false\ntrue\n");
  EXPECT_EQ(Ask(game, "get ClickCounter"), taps);
}

TEST(ConsoleView, PressRefusesWhatAPlayerCouldNotPress) {
  ConsoleDriver& game = NewGame();
  Script(game, "call LocalManage.LanguageEn\nframes 2");
  struct Case {
    const char* path;
    const char* reason;
  };
  const Case cases[] = {
      {"Canvas/BuildPanel/Tabs/Caves", "is not a button on screen"},   // its panel is closed
      {"Canvas/NoSuchThing", "is not a button on screen"},
      {"Canvas/StageInfo", "is not a button on screen"},               // not a button at all
  };
  for (const Case& c : cases) {
    const std::string answer = Script(game, std::string("press ") + c.path);
    EXPECT_TRUE(answer.starts_with("error: ")) << c.path << ": " << answer;
    EXPECT_NE(answer.find(c.reason), std::string::npos) << c.path << ": " << answer;
  }
}

// Dialogs that come together show one at a time: the newest on top, the one
// under it waiting, hidden and unpressable, until the one above goes.
TEST(ConsoleView, DialogsShowOneAtATime) {
  ConsoleDriver& game = NewGame();
  Script(game, "set FirstlangsChecks 2\nset GroundLevel 1\nreload\nframes 2\npress Canvas/StatusPanel/Settings\n"
               "wait 1\npress Canvas/Settings/Save\nwait 1");
  // Not signed in: the save is refused with the not-yet notice, and the question stays open under it.
  EXPECT_EQ(Script(game, "press Canvas/Confirmation/SaveButton\nwait 1\nanim Interface.warningpn open"), "true\n");
  std::string listed = Script(game, "buttons");
  EXPECT_NE(listed.find("Canvas/NotYetPanel/Close "), std::string::npos) << listed;
  EXPECT_EQ(listed.find("Canvas/Confirmation/"), std::string::npos) << "the question waits: " << listed;
  EXPECT_NE(Script(game, "press Canvas/Confirmation/Cancel").find("is not a button on screen"), std::string::npos);
  // The notice closed, the question is back as it was.
  Script(game, "press Canvas/NotYetPanel/Close\nframes 1");
  listed = Script(game, "buttons");
  EXPECT_NE(listed.find("Canvas/Confirmation/Cancel "), std::string::npos) << listed;
  // The exit question comes over the settings and the question there, and goes again.
  Script(game, "back\nframes 1");
  listed = Script(game, "buttons");
  EXPECT_NE(listed.find("Canvas/ExitPanel/Cancel "), std::string::npos) << listed;
  EXPECT_EQ(listed.find("Canvas/Confirmation/"), std::string::npos) << listed;
  EXPECT_EQ(Script(game, "press Canvas/ExitPanel/Cancel\nframes 1\npress Canvas/Confirmation/Cancel\nwait 1\n"
                         "anim Interface.warningpn open\nshown Interface.settingpn"),
            "false\ntrue\n");
}

// Past the first start, rich, with the build panel open on its character list.
constexpr const char* kCharacterList =
    "set FirstlangsChecks 2\nset GroundLevel 1\nset Gold 1000000\nreload\nframes 2\ncall Interface.Createpn\nwait 1\n"
    "press Canvas/BuildPanel/CavePage/Building0/Buy\npress Canvas/BuildPanel/Tabs/Characters\nwait 1";

TEST(ConsoleView, ADragOrTheWheelScrollsTheListToRowsBelowTheFirstFew) {
  // A drag of 600 pixels coasts on to about the tenth row; ten notches of the wheel move ten rows.
  const char* const gestures[] = {"drag 540 300 540 900", "wheel 540 600 -10"};
  for (const char* gesture : gestures) {
    ConsoleDriver& game = NewGame();
    Script(game, kCharacterList);
    const std::string row = "Canvas/BuildPanel/CharacterPage/Character10/Buy";
    EXPECT_NE(Script(game, "press " + row).find("scrolled away"), std::string::npos) << gesture;
    // A flung list coasts on and settles; then the row is there to press.
    Script(game, std::string(gesture) + "\nwait 2");
    const std::string listed = Script(game, "buttons");
    EXPECT_NE(listed.find(row + " Unitbutton[10].PurchaseCha "), std::string::npos) << gesture << "\n" << listed;
    EXPECT_EQ(listed.find("Character0/Buy"), std::string::npos) << gesture << "\n" << listed;
    EXPECT_EQ(Script(game, "press " + row), "") << gesture;
    EXPECT_EQ(Ask(game, "get ClickCounter"), "0") << gesture;  // the field took none of it
  }
}

// Every list, wheeled to its end, shows its last row whole enough to press, at both screen sizes.
TEST(ConsoleView, TheLastRowOfEveryListCanBeScrolledToAndPressed) {
  struct List {
    const char* open;   // the tab that shows the list
    const char* last;   // the last row's buttons, as `buttons` lists them
  };
  const List lists[] = {
      {"press Canvas/BuildPanel/Tabs/Caves", "Canvas/BuildPanel/CavePage/Building44/Buy"},
      {"press Canvas/BuildPanel/Tabs/Characters", "Canvas/BuildPanel/CharacterPage/EventCharacters/Judge/Cover/Price"},
      {"press Canvas/BuildPanel/Tabs/Characters",
       "Canvas/BuildPanel/CharacterPage/EventCharacters/Judge/Cover/Milestone"},
  };
  const ScreenSize sizes[] = {{540, 960}, {1080, 1920}};
  for (const ScreenSize size : sizes) {
    for (const List& list : lists) {
      ConsoleOptions options = testing::GameAt("2026-12-22T18:00:00");
      options.screen = size;
      ConsoleDriver game(options, testing::Data());
      const std::string where = std::to_string(size.width) + "x" + std::to_string(size.height) + " " + list.last;
      Script(game, "set FirstlangsChecks 2\nset GroundLevel 1\nreload\nframes 2\npress Canvas/Menu/Build\nwait 1\n" +
                       std::string(list.open) + "\nwait 1");
      // Far more notches than the longest list needs: the list stops at its end.
      const std::string x = std::to_string(size.width / 2), y = std::to_string(size.height / 4);
      for (int turn = 0; turn < 12; ++turn) Script(game, "wheel " + x + " " + y + " -100");
      Script(game, "wait 1");
      EXPECT_EQ(Script(game, std::string("press ") + list.last), "") << where;
      EXPECT_EQ(Ask(game, "get ClickCounter"), "0") << where;
    }
  }
}

TEST(ConsoleView, ADragThatStartsOnAButtonScrollsAndPressesNothing) {
  ConsoleDriver& game = NewGame();
  Script(game, kCharacterList);
  const std::string listed = Script(game, "buttons");
  EXPECT_NE(listed.find("Canvas/BuildPanel/CharacterPage/Character0/Buy Unitbutton[0].PurchaseCha 921 875"),
            std::string::npos)
      << listed;
  EXPECT_EQ(Script(game, "drag 921 875 921 985\nwait 1\nfield Unitbutton[0].isPurchased\nget ClickCounter"),
            "false\n0\n");
  // Back at the top, the same button takes a press and hires.
  EXPECT_EQ(Script(game, "wheel 540 600 5\npress Canvas/BuildPanel/CharacterPage/Character0/Buy\n"
                         "field Unitbutton[0].isPurchased"),
            "true\n");
}

TEST(ConsoleView, ADragOnASliderMovesItAndTheMixerFollows) {
  ConsoleDriver& game = NewGame();
  Script(game, "set FirstlangsChecks 2\nset GroundLevel 1\nreload\nframes 2\npress Canvas/StatusPanel/Settings\nwait 1");
  EXPECT_EQ(Script(game, "slider Interface.soundvalue1\nmixer musicvolume"), "0\n0\n");
  // Held on the music slider and pulled past its left end: the knob stops at the end.
  EXPECT_EQ(Script(game, "drag 850 1670 0 1670\nslider Interface.soundvalue1\nmixer musicvolume"), "-80\n-80\n");
  EXPECT_EQ(Ask(game, "get ClickCounter"), "0");
}

TEST(ConsoleView, DragAndWheelRefuseBadNumbers) {
  ConsoleDriver& game = NewGame();
  Script(game, "call LocalManage.LanguageEn\nframes 2");
  for (const char* line : {"drag 1 2 3", "drag 1 2 3 x", "wheel 1 2", "wheel 1 2 many", "wheel 1 2 1e9", "wheel 1 2 nan"}) {
    EXPECT_TRUE(Script(game, line).starts_with("error: ")) << line;
  }
}

TEST(ConsoleView, ScreenshotWritesThePictureAtTheScreenSize) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("cavetap_console_view_shot_" + std::to_string(::getpid()) + ".png");
  ConsoleOptions options = testing::GameAt("2026-12-22T18:00:00");
  options.screen = {540, 960};
  ConsoleDriver game(options, testing::Data());
  EXPECT_EQ(Script(game, "call LocalManage.LanguageEn\nframes 2\nscreenshot " + file.string()), "");
  SDL_Surface* picture = IMG_Load(file.c_str());
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  EXPECT_EQ(picture->w, 540);
  EXPECT_EQ(picture->h, 960);
  SDL_FreeSurface(picture);
  std::filesystem::remove(file);
  EXPECT_TRUE(Script(game, "screenshot /nonexistent/folder/shot.png").starts_with("error: cannot write"));
}

// A game whose view another game left draws, byte for byte, what it draws
// with a view of its own: the other game showed another language, a panel
// open, a list scrolled and the tutorial's arrow at another breath.
TEST(ConsoleView, AGameDrawsTheSamePicturesWithTheViewAnotherGameLeft) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("cavetap_kept_view_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto shot = [&folder](int n) { return (folder / ("shot" + std::to_string(n) + ".png")).string(); };
  // The first start just past the intro, its arrow pulsing; then the first cave, the build panel open.
  const std::string shown = "call LocalManage.LanguageEn\nwait 2\ncall IntroScript.Nexts\ncall IntroScript.Nexts\n"
                            "call IntroScript.Nexts\nwait 2\npress Canvas/Manual/Close\nwait 1.3\nscreenshot " + shot(0) +
                            "\nset FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 1\n"
                            "screenshot " + shot(1) + "\npress Canvas/UnlockParent/UnlockCelebration/Close\n"
                            "wait 1.3\nscreenshot " + shot(2) + "\npress Canvas/Menu/Build\nwait 0.7\n"
                            "screenshot " + shot(3) + "\n";
  const auto play = [&](const ConsoleOptions& options) {
    ConsoleDriver game(options, testing::Data());
    EXPECT_EQ(Script(game, shown), "");
    std::vector<std::string> pictures;
    for (int n = 0; n < 4; ++n) {
      std::ifstream in(shot(n), std::ios::binary);
      pictures.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      EXPECT_FALSE(pictures.back().empty()) << n;
      std::filesystem::remove(shot(n));
    }
    return pictures;
  };
  ConsoleOptions options = testing::GameAt("2026-12-22T18:00:00");
  options.screen = {540, 960};
  const std::vector<std::string> own = play(options);

  options.keptViews = std::make_shared<KeptViews>();
  {
    ConsoleDriver other(options, testing::Data());
    Script(other, "call LocalManage.LanguageJa\nwait 2\ncall IntroScript.Nexts\nbuttons\nwait 0.5\n"
                  "buttons\nset FirstlangsChecks 2\nset GroundLevel 1\nreload\n"
                  "call InstateManager.GroundUnlock1\nwait 1\nbuttons\n"
                  "press Canvas/UnlockParent/UnlockCelebration/Close\nwait 0.4\npress Canvas/Menu/Build\n"
                  "wait 1\nwheel 270 700 -3\nwait 0.9\nbuttons");
  }
  EXPECT_EQ(options.keptViews->count(), 1u);
  EXPECT_TRUE(play(options) == own);
  EXPECT_EQ(options.keptViews->count(), 1u);
  // A game of another screen size makes a view of its own beside it.
  options.screen = {480, 960};
  {
    ConsoleDriver narrow(options, testing::Data());
    Script(narrow, "frames 1\nbuttons");
    EXPECT_EQ(options.keptViews->count(), 1u);
  }
  EXPECT_EQ(options.keptViews->count(), 2u);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace cavetap
