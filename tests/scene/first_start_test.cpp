// The first start, end to end: a silent start on the language choice, the
// intro with sound, the manual, and the guided tour to the first character.
#include <gtest/gtest.h>

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

TEST(FirstStart, FromTheLanguageChoiceThroughTheIntroToTheFirstCharacter) {
  ConsoleDriver game(testing::GameAt("2026-03-01T12:00:00"), testing::Data());
  EXPECT_EQ(Script(game, "volume\nshown LocalManage.loadingLang\nget FirstlangsChecks\ncount Intro"), "0\ntrue\n1\n0\n");

  Script(game, "call LocalManage.LanguageEn");
  EXPECT_EQ(Script(game, "get Unusystems\nget FirstlangsChecks"), "0\n3\n");
  // The reload goes straight to the intro, still silent: the field is not seen in between.
  Script(game, "frames 1");
  EXPECT_EQ(Script(game, "volume\ncount Intro\nfield IntroScript.btNumb\nfield DataController.screencont\n"
                         "shown IntroScript.picture1\nshown IntroScript.picture2"),
            "0\n1\n0\ntrue\ntrue\nfalse\n");
  EXPECT_EQ(game.engine().scene().Find("LoadingLang"), nullptr) << "the language panel is gone";
  Script(game, "wait 0.6");
  EXPECT_EQ(Ask(game, "volume"), "1") << "the sound comes on";

  // Paging: forth, back, forth to the end.
  const std::string page0 = Ask(game, "text IntroScript.exportTx");
  Script(game, "call IntroScript.Nexts");
  EXPECT_EQ(Script(game, "field IntroScript.btNumb\nshown IntroScript.btBack\nshown IntroScript.btNext"), "1\ntrue\ntrue\n");
  Script(game, "call IntroScript.Backs");
  EXPECT_EQ(Script(game, "field IntroScript.btNumb\nshown IntroScript.btBack"), "0\nfalse\n");
  EXPECT_EQ(Ask(game, "text IntroScript.exportTx"), page0);
  Script(game, "call IntroScript.Nexts\ncall IntroScript.Nexts");
  EXPECT_EQ(Script(game, "field IntroScript.btNumb\nshown IntroScript.btNext\nshown IntroScript.startbt"), "2\nfalse\ntrue\n");
  // Each page shows its own picture.
  EXPECT_EQ(Script(game, "shown IntroScript.picture1\nshown IntroScript.picture2\nshown IntroScript.picture3"),
            "false\nfalse\ntrue\n");

  // The finish fades out in nine steps of 0.05 s, then opens the manual and the tour.
  Script(game, "call IntroScript.Nexts");
  EXPECT_EQ(Ask(game, "group IntroScript.thisCan"), "0.9 true true");
  Script(game, "wait 0.25");
  EXPECT_EQ(Ask(game, "group IntroScript.thisCan").substr(0, 3), "0.4");
  Script(game, "wait 0.25");
  EXPECT_EQ(Script(game, "count Intro\nget FirstlangsChecks\nget TutoArrow\nshown Interface.manualPanel\n"
                         "shown Interface.startbutton0"),
            "0\n2\n0\ntrue\ntrue\n");

  // The tour: cave, build panel, caves tab, first building, characters tab, first character.
  Script(game, "call Interface.MenualButton");
  for (const char* action : {"call InstateManager.GroundUnlock1", "call Interface.Createpn", "call Interface.Cavepn",
                             "call Buildbutton[0].PurchaseBuild", "call Interface.Unitpa",
                             "call Unitbutton[0].PurchaseCha"}) {
    const int before = std::stoi(Ask(game, "get TutoArrow"));
    Script(game, action);
    EXPECT_EQ(std::stoi(Ask(game, "get TutoArrow")), before + 1) << action;
  }
  EXPECT_EQ(Ask(game, "get TutoArrow"), "6");

  // Quitting during a later intro keeps nothing of it; a restart starts with sound.
  Script(game, "restart 10");
  EXPECT_EQ(Script(game, "volume\nget FirstlangsChecks\ncount Intro\nget TutoArrow"), "1\n2\n0\n6\n");
}

TEST(FirstStart, QuittingDuringTheFirstIntroShowsItAgain) {
  ConsoleDriver game(testing::GameAt("2026-03-01T12:00:00"), testing::Data());
  Script(game, "call LocalManage.LanguageEn\nframes 1\nwait 2\nrestart 5\nwait 2.2");
  EXPECT_EQ(Script(game, "get FirstlangsChecks\ncount Intro\nvolume"), "3\n1\n1\n");
}

TEST(FirstStart, TheUnlockCelebrationPopsOpenAndShrinksAway) {
  ConsoleDriver game(testing::GameAt("2026-03-01T12:00:00"), testing::Data());
  Script(game, "set FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1");
  EXPECT_EQ(Ask(game, "count UnlockCelebration"), "1");
  std::string scales;  // it starts with the next frame, one step a frame
  for (int frame = 0; frame < 4; ++frame) scales += Script(game, "frames 1\nscale UnlockAnim.selfpos");
  EXPECT_EQ(scales, "0.35 0.35 0.35\n0.65 0.65 0.65\n0.9 0.9 0.9\n1 1 1\n");
  Script(game, "call UnlockAnim.BottonFc");
  for (int frame = 0; frame < 6; ++frame) Script(game, "frames 1");
  EXPECT_EQ(Ask(game, "count UnlockCelebration"), "0");
}

TEST(FirstStart, ThePictureKeepsItsShapeOnEveryScreen) {
  const std::pair<const char*, const char*> screens[] = {
      {"1080x1920", "0 0 1 1"},
      {"1080x2340", "0 0.089743584 1 0.82051283"},
      {"1536x2048", "0.125 0 0.75 1"},
  };
  for (const auto& [screen, viewport] : screens) {
    std::string error;
    auto options = ConsoleOptions::Parse({"--screen", screen}, error);
    ASSERT_TRUE(options) << error;
    ConsoleDriver game(*options, testing::Data());
    EXPECT_EQ(Ask(game, "viewport"), viewport) << screen;
  }
}

}  // namespace
}  // namespace cavetap
