// The settings of the interface shell: music, volumes, languages, the shared
// confirmation panel, the reset, and the captions.
#include <gtest/gtest.h>

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

// Each test starts with the first cave open and the language already chosen. The closing "sounds"
// and "log" take away what the start itself produced, so a test that asks again gets its own
// sounds and messages.
class InterfaceSettingsTest : public ::testing::Test {
 protected:
  ConsoleDriver game{testing::GameAt("2026-03-01T12:00:00"), testing::Data()};
  void SetUp() override { Script(game, "set GroundLevel 1\nset FirstlangsChecks 2\nreload\nsounds\nlog"); }
};

TEST_F(InterfaceSettingsTest, TheSettingsPanelShowsTheBannerAndBlocksTaps) {
  Script(game, "call Interface.Settingpn");
  EXPECT_EQ(Script(game, "shown Interface.settingpn\nad banner\nfield DataController.screencont"), "true\nshown\ntrue\n");
  // Settingpn opens and closes by turns, so this second call closes the settings. The build panel
  // is opened first so that screencont still has a reason to be true: a close that simply cleared
  // the flag would let taps through to the field.
  Script(game, "call Interface.Createpn\ncall Interface.Settingpn");
  EXPECT_EQ(Script(game, "shown Interface.settingpn\nad banner\nfield DataController.screencont"), "false\nhidden\ntrue\n")
      << "the build panel still covers the field";
}

TEST_F(InterfaceSettingsTest, MusicPlaysTheChosenTrackAndAChoiceAgainChangesNothing) {
  EXPECT_EQ(Script(game, "playing Interface.loopbgm1\nplaying Interface.loopbgm2"), "true\nfalse\n");
  // The first "sounds" empties the list, so that the "-" below, the answer for silence, speaks for
  // this choice alone.
  Script(game, "sounds\ncall Interface.Bgmkind1");
  EXPECT_EQ(Script(game, "sounds\nget BgmKind"), "-\n1\n") << "the track does not restart";
  Script(game, "call Interface.Bgmkind2");
  EXPECT_EQ(Script(game, "playing Interface.loopbgm1\nplaying Interface.loopbgm2\nget BgmKind\nsounds"),
            "false\ntrue\n2\nInterface.loopbgm2\n");
  // 7 names neither track. The restarted game plays the second one for it instead of staying
  // silent.
  Script(game, "set BgmKind 7\nrestart 0");
  EXPECT_EQ(Script(game, "playing Interface.loopbgm2\nplaying Interface.loopbgm1"), "true\nfalse\n");
}

TEST_F(InterfaceSettingsTest, VolumesGoToTheMixerUnchangedAndHoldAcrossARestart) {
  EXPECT_EQ(Script(game, "mixer musicvolume\nmixer fxvolume\nslider Interface.soundvalue1"), "0\n0\n0\n")
      << "the stored default 0 is full volume";
  // A fraction and a whole number show that nothing is rounded or rescaled on the way: -12.5 comes
  // back as -12.5 from the stored setting, the mixer and, after the restart, the slider.
  Script(game, "call Interface.SetBGMvolume -12.5\ncall Interface.SetFXvolume -80");
  EXPECT_EQ(Script(game, "get SoundBGM\nmixer musicvolume\nget SoundFx\nmixer fxvolume"), "-12.5\n-12.5\n-80\n-80\n");
  Script(game, "restart 0");
  EXPECT_EQ(Script(game, "mixer musicvolume\nslider Interface.soundvalue1\nmixer fxvolume\nslider Interface.soundvalue2"),
            "-12.5\n-12.5\n-80\n-80\n");
  EXPECT_EQ(Ask(game, "call Interface.SetBGMvolume loud"),
            "error: Interface.SetBGMvolume: takes the slider's value, a decimal number");
}

TEST_F(InterfaceSettingsTest, ConfirmationsOpenWithTheirTextsAndCancelTouchesNothing) {
  // The gold gives the store a value that a reset would wipe, so a cancel that did too much would
  // show in the dump.
  Script(game, "set Gold 777\ncall Interface.Gamereset");
  // Both confirmations use the one panel, and the button shown tells them apart. The expected
  // texts are asked from LocalManage in the same game, so the test does not depend on their
  // wording.
  EXPECT_EQ(Script(game, "anim Interface.warningpn open\nshown Interface.resetBT\nshown Interface.saveBT\n"
                         "text Interface.qustionText\ntext Interface.resettx\ntext Interface.cancelSettingtx"),
            "true\ntrue\nfalse\n" + Ask(game, "field LocalManage.dataqstFN") + "\n" +
                Ask(game, "field LocalManage.resetgameFN") + "\n" + Ask(game, "field LocalManage.cancelsFN") + "\n");
  // Taken with the panel already open, so the comparison below covers what the cancel does to the
  // store, not what the opening does.
  const std::string before = Script(game, "dump");
  Script(game, "call Interface.CancelButton");
  EXPECT_EQ(Script(game, "anim Interface.warningpn open\ndump"), "false\n" + before);
  Script(game, "call Interface.Savebutton");
  EXPECT_EQ(Script(game, "anim Interface.warningpn open\nshown Interface.saveBT\nshown Interface.resetBT"),
            "true\ntrue\nfalse\n");
  Script(game, "call Interface.Savebutton");
  EXPECT_EQ(Ask(game, "anim Interface.warningpn open"), "false") << "a second press closes it";
}

TEST_F(InterfaceSettingsTest, ARealResetLeavesAnEmptyStoreAndAFreshFirstStart) {
  Script(game, "set Gold 777\ncall Interface.Settingpn\ncall Interface.Gamereset\ncall Interface.RealReset");
  // This has to be asked before another frame runs. The store is empty at once, with "end" alone
  // in the dump, while the new first start, with its 15000 gold, is seen after the next frame.
  EXPECT_EQ(Script(game, "ad banner\ndump"), "hidden\nend\n");
  Script(game, "frames 1");
  EXPECT_EQ(Script(game, "get Gold\nget FirstlangsChecks\nshown LocalManage.loadingLang\nvolume"), "15000\n1\ntrue\n0\n");
}

TEST_F(InterfaceSettingsTest, ALanguageFromTheSettingsReloadsWithoutAnIntro) {
  Script(game, "call Interface.Settingpn\ncall Interface.LanguageJp");
  EXPECT_EQ(Script(game, "ad banner\nget Unusystems"), "hidden\n2\n");
  Script(game, "frames 1\nwait 3");
  // FirstlangsChecks stays at 2, where a reset brings it back to 1: the reload must not take the
  // player for a newcomer and ask for the language again.
  EXPECT_EQ(Script(game, "get FirstlangsChecks\ncount Intro\nshown Interface.settingpn"), "2\n0\nfalse\n");
}

TEST_F(InterfaceSettingsTest, EveryCaptionIsWritten) {
  // Each pair is a label and the LocalManage field whose text it must show. Two labels may share a
  // field, as spSpopTx and shopbtTx do.
  const std::pair<const char*, const char*> captions[] = {
      {"seSaveTx", "savessFN"},   {"seLoadTx", "loadssFN"},     {"seResetTx", "resetgameFN"},
      {"seMenualTx", "menualsFN"}, {"seFxTx", "fxsdFN"},        {"seBgmTx", "bgmsdFN"},
      {"dailyTx", "dailyMFN"},    {"spSpopTx", "shopFN"},       {"spBuyTx4", "buysFN"},
      {"spExTx2", "exchangesFN"}, {"spWatchTx", "watchsFN"},    {"exCancelTx", "cancelsFN"},
      {"exExitTx", "quitsFN"},    {"exExitqutTx", "quitqsFN"},  {"countTx", "nowstsFN"},
      {"createbtTx", "createsFN"}, {"shopbtTx", "shopFN"},      {"createSkill", "skillFN"},
      {"createCave", "caveFN"},   {"createCharac", "characterFN"}, {"notyetTx", "notYetLocalFn"},
      {"savedcTx", "savedLocalFn"}, {"tutoTxs1", "tutoTx1Fn"},  {"tutoTxs6", "tutoTx6Fn"},
  };
  for (const auto& [label, text] : captions) {
    EXPECT_EQ(Ask(game, std::string("text Interface.") + label), Ask(game, std::string("field LocalManage.") + text))
        << label;
  }
  // These captions join a translated word to an amount. The console prints a line break within a
  // text as a backslash and an n, hence the doubled backslash in the expected values.
  const std::string taps = Ask(game, "field LocalManage.clicktxssFN");
  EXPECT_EQ(Ask(game, "text Interface.dailyBt2"), taps + "\\nx 200");
  EXPECT_EQ(Ask(game, "text Interface.dailyBt3"), taps + "\\nx 250");
  EXPECT_EQ(Ask(game, "text Interface.spClickTx1"), taps + "\\nx 300");
  EXPECT_EQ(Ask(game, "text Interface.spClickTx3"), taps + "\\nx 3,500");
  EXPECT_EQ(Ask(game, "text Interface.cloudloadsaveTx"), Ask(game, "field LocalManage.cloudsaveloadFn"));
}

}  // namespace
}  // namespace cavetap
