// A whole first session played the way a person plays it: only presses on
// what is drawn (and the ad network's answer), never a call to an operation.
// Then the saved game, opened again, holds what was bought and set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "test_support.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;

// Choose English, page the intro, close the manual, follow the tutorial's
// arrows (unlock the first cave, open Build, the cave tab, buy the first
// building, the characters tab, hire the first character), watch the shop's
// video to its end, set the music volume, and quit through the exit panel.
constexpr const char* kFirstSession =
    "press Canvas/LoadingLang/Language0\n"
    "wait 3\n"
    "press Canvas/IntroParent/Intro/Next\n"
    "frames 2\n"
    "press Canvas/IntroParent/Intro/Next\n"
    "frames 2\n"
    "press Canvas/IntroParent/Intro/Start\n"
    "wait 2\n"
    "press Canvas/Manual/Close\n"
    "frames 2\n"
    "press Canvas/StagePanel/UnlockButton1\n"
    "wait 1\n"
    "press Canvas/UnlockParent/UnlockCelebration/Close\n"
    "wait 1\n"
    "press Canvas/Menu/Build\n"
    "wait 1\n"
    "press Canvas/BuildPanel/Tabs/Caves\n"
    "frames 2\n"
    "press Canvas/BuildPanel/CavePage/Building0/Buy\n"
    "frames 2\n"
    "press Canvas/BuildPanel/Tabs/Characters\n"
    "wait 1\n"
    "press Canvas/BuildPanel/CharacterPage/Character0/Buy\n"
    "frames 2\n"
    "press Canvas/DetailPanel/Close\n"
    "wait 1\n"
    "press Canvas/BuildPanel/Close\n"
    "wait 1\n"
    "press Canvas/Menu/Shop\n"
    "wait 1\n"
    "ad load ok\n"
    "press Canvas/ShopPanel/ShopOffer/GoldBonus\n"
    "wait 6\n"
    "press Overlay/Services/Video/Close\n"
    "frames 3\n"
    "press Canvas/ShopPanel/Close\n"
    "wait 1\n"
    "press Canvas/StatusPanel/Settings\n"
    "wait 1\n"
    "press Canvas/Settings/MusicVolume\n"
    "frames 2\n"
    "press Canvas/Settings/Close\n"
    "frames 2\n"
    "back\n"
    "frames 2\n"
    "press Canvas/ExitPanel/Quit\n"
;

TEST(PlayThrough, PressesAloneBuyTheFirstBuildingAndCharacterAndKeepThem) {
  const fs::path store = fs::temp_directory_path() / ("cavetap_play_through_" + std::to_string(::getpid()) + ".db");
  fs::remove(store);
  {
    ConsoleOptions options = testing::GameAt("2026-12-22T18:00:00");
    options.store = store;
    ConsoleDriver game(options, testing::Data());
    const std::string script = kFirstSession;
    // Everything up to the shop's video, then the video watched to its end.
    const std::size_t video = script.find("press Overlay/Services/Video/Close");
    ASSERT_NE(video, std::string::npos);
    const std::size_t watched = script.find('\n', video) + 1;
    EXPECT_EQ(testing::Script(game, script.substr(0, script.find("press Canvas/ShopPanel/ShopOffer/GoldBonus"))), "");
    EXPECT_EQ(testing::Ask(game, "get TutoArrow"), "6") << "the tutorial ran to its end";
    const std::int64_t before = testing::Number(game, "get Gold");
    EXPECT_EQ(testing::Script(game, script.substr(script.find("press Canvas/ShopPanel/ShopOffer/GoldBonus"),
                                                  watched - script.find("press Canvas/ShopPanel/ShopOffer/GoldBonus"))),
              "");
    EXPECT_GT(testing::Number(game, "get Gold"), before) << "the video watched to its end paid the shop's reward";
    EXPECT_EQ(testing::Script(game, script.substr(watched)), "");
  }
  ConsoleOptions options = testing::GameAt("2026-12-22T18:30:00");
  options.store = store;
  ConsoleDriver again(options, testing::Data());
  EXPECT_EQ(testing::Ask(again, "key 00build_level"), "int 1") << "the first building";
  EXPECT_EQ(testing::Ask(again, "key 0_isPurchased"), "int 1") << "the first character";
  EXPECT_EQ(testing::Ask(again, "get Unusystems"), "0") << "English";
  EXPECT_EQ(testing::Ask(again, "get FirstlangsChecks"), "2") << "no language choice or intro again";
  EXPECT_EQ(testing::Ask(again, "get SoundBGM"), "-40") << "the music slider pressed at its middle";
  fs::remove(store);
}

}  // namespace
}  // namespace cavetap
