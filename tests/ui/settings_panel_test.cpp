// The settings of the interface shell: music, volumes, languages, the shared
// confirmation panel, the reset, and the captions.
#include <gtest/gtest.h>

#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

// The first cave starts open, so that the shell's panels alone decide whether taps are blocked.
// Sounds and log are read once so that later checks start from empty ones.
class SettingsPanelTest : public testing::ConsoleGameTest {
 protected:
  SettingsPanelTest() : ConsoleGameTest(std::string(testing::kFirstCaveOpen) + "sounds\nlog") {}
};

TEST_F(SettingsPanelTest, TheSettingsPanelShowsTheBannerAndBlocksTaps) {
  Script(game, "call Interface.Settingpn");
  EXPECT_EQ(Script(game, "shown Interface.settingpn\nad banner\nfield DataController.screencont"), "true\nshown\ntrue\n");
  // Settingpn opens and closes in turn. The build panel is opened while the settings still show,
  // so closing the settings takes the banner away but must leave the block flag set.
  Script(game, "call Interface.Createpn\ncall Interface.Settingpn");
  EXPECT_EQ(Script(game, "shown Interface.settingpn\nad banner\nfield DataController.screencont"), "false\nhidden\ntrue\n")
      << "the build panel still covers the field";
}

TEST_F(SettingsPanelTest, MusicPlaysTheChosenTrackAndAChoiceAgainChangesNothing) {
  EXPECT_EQ(Script(game, "playing Interface.loopbgm1\nplaying Interface.loopbgm2"), "true\nfalse\n");
  // Reading the sounds first empties the list, so the "-" below means that this press started
  // nothing.
  Script(game, "sounds\ncall Interface.Bgmkind1");
  EXPECT_EQ(Script(game, "sounds\nget BgmKind"), "-\n1\n") << "the track does not restart";
  Script(game, "call Interface.Bgmkind2");
  EXPECT_EQ(Script(game, "playing Interface.loopbgm1\nplaying Interface.loopbgm2\nget BgmKind\nsounds"),
            "false\ntrue\n2\nInterface.loopbgm2\n");
  // A stored 7 names neither track, and the second one plays. The value goes straight into the
  // store because the buttons here choose only 1 or 2.
  Script(game, "set BgmKind 7\nrestart 0");
  EXPECT_EQ(Script(game, "playing Interface.loopbgm2\nplaying Interface.loopbgm1"), "true\nfalse\n");
}

TEST_F(SettingsPanelTest, VolumesGoToTheMixerUnchangedAndHoldAcrossARestart) {
  EXPECT_EQ(Script(game, "mixer musicvolume\nmixer fxvolume\nslider Interface.soundvalue1"), "0\n0\n0\n")
      << "the stored default 0 is full volume";
  // The same number must be found in the store and in the mixer, with no conversion between them;
  // after the restart the sliders must stand at it too.
  Script(game, "call Interface.SetBGMvolume -12.5\ncall Interface.SetFXvolume -80");
  EXPECT_EQ(Script(game, "get SoundBGM\nmixer musicvolume\nget SoundFx\nmixer fxvolume"), "-12.5\n-12.5\n-80\n-80\n");
  Script(game, "restart 0");
  EXPECT_EQ(Script(game, "mixer musicvolume\nslider Interface.soundvalue1\nmixer fxvolume\nslider Interface.soundvalue2"),
            "-12.5\n-12.5\n-80\n-80\n");
  // A value that is not a number is answered with an error line.
  EXPECT_EQ(Ask(game, "call Interface.SetBGMvolume loud"),
            "error: Interface.SetBGMvolume: takes the slider's value, a decimal number");
}

TEST_F(SettingsPanelTest, ConfirmationsOpenWithTheirTextsAndCancelTouchesNothing) {
  Script(game, "set Gold 777\ncall Interface.Gamereset");
  // The expected texts are read from the language fields rather than written out, so this checks
  // which text goes where and not its wording. Ask gives its answer without the line end that
  // Script puts after each one, hence the added breaks.
  EXPECT_EQ(Script(game, "anim Interface.warningpn open\nshown Interface.resetBT\nshown Interface.saveBT\n"
                         "text Interface.qustionText\ntext Interface.resettx\ntext Interface.cancelSettingtx"),
            "true\ntrue\nfalse\n" + Ask(game, "field LocalManage.dataqstFN") + "\n" +
                Ask(game, "field LocalManage.resetgameFN") + "\n" + Ask(game, "field LocalManage.cancelsFN") + "\n");
  // The dump lists the whole store, so comparing it before and after the cancel catches a write to
  // any key, not just to Gold.
  const std::string before = Script(game, "dump");
  Script(game, "call Interface.CancelButton");
  EXPECT_EQ(Script(game, "anim Interface.warningpn open\ndump"), "false\n" + before);
  // The same panel now serves the save question, so the save button must replace the reset button
  // left from before.
  Script(game, "call Interface.Savebutton");
  EXPECT_EQ(Script(game, "anim Interface.warningpn open\nshown Interface.saveBT\nshown Interface.resetBT"),
            "true\ntrue\nfalse\n");
  Script(game, "call Interface.Savebutton");
  EXPECT_EQ(Ask(game, "anim Interface.warningpn open"), "false") << "a second press closes it";
}

TEST_F(SettingsPanelTest, ARealResetLeavesAnEmptyStoreAndAFreshFirstStart) {
  Script(game, "set Gold 777\ncall Interface.Settingpn\ncall Interface.Gamereset\ncall Interface.RealReset");
  // The store has to be read before a frame runs: "end" alone means that it is empty, and the next
  // frame starts the game afresh and writes its first values.
  EXPECT_EQ(Script(game, "ad banner\ndump"), "hidden\nend\n");
  Script(game, "frames 1");
  // Gold is the 15000 of a first start rather than the 777 set above, and FirstlangsChecks is 1,
  // where a chosen language leaves 2.
  EXPECT_EQ(Script(game, "get Gold\nget FirstlangsChecks\nshown LocalManage.loadingLang\nvolume"), "15000\n1\ntrue\n0\n");
}

TEST_F(SettingsPanelTest, ALanguageFromTheSettingsReloadsWithoutAnIntro) {
  Script(game, "call Interface.Settingpn\ncall Interface.LanguageJp");
  // The language is stored and the banner hidden at once, while the reload waits for the next
  // frame.
  EXPECT_EQ(Script(game, "ad banner\nget Unusystems"), "hidden\n2\n");
  Script(game, "frames 1\nwait 3");
  // Three seconds pass before the count, so that an intro beginning late would be seen as well.
  // Unlike a change of number style, a change of language leaves the settings closed.
  EXPECT_EQ(Script(game, "get FirstlangsChecks\ncount Intro\nshown Interface.settingpn"), "2\n0\nfalse\n");
}

TEST_F(SettingsPanelTest, ANumberStyleChosenInTheSettingsKeepsThemOpen) {
  // The frame after NumberShort carries out the reload, and the settings must already show when it
  // ends, or they would flicker shut for a moment.
  Script(game, "set Gold 1234567\ncall Interface.Settingpn\nframes 1\ncall Interface.NumberShort\nframes 1");
  EXPECT_EQ(Ask(game, "shown Interface.settingpn"), "true") << "in the very picture the reload draws";
  Script(game, "frames 1");
  EXPECT_EQ(Script(game, "get NumberStyle\nshown Interface.settingpn\nad banner\nfield DataController.screencont"),
            "1\ntrue\nshown\ntrue\n")
      << "the reload that writes every gold label anew leaves the settings as they were";
  // The first 21 characters are the size tag (9), the padding (7) and the number (5), in which
  // 1234567 is shortened to 1.23M. The wait gives the label time to be written again.
  EXPECT_EQ(Ask(game, "wait 1.1\ntext InstateManager.totalTx").substr(0, 21), "<size=24>       1.23M");
  // If the reload had only shown the panel without restoring its open state, this press would open
  // it once more instead of closing it.
  Script(game, "call Interface.Settingpn\nframes 1");
  EXPECT_EQ(Script(game, "shown Interface.settingpn\nad banner"), "false\nhidden\n") << "one press closes them";
  // Chosen with the settings closed (a key, the console), the style opens nothing.
  Script(game, "call Interface.NumberFull\nframes 1");
  EXPECT_EQ(Script(game, "get NumberStyle\nshown Interface.settingpn"), "0\nfalse\n");
  // Nor does a later reload: what was handed over is gone.
  Script(game, "call Interface.Settingpn\ncall Interface.NumberShort\nframes 1\ncall Interface.Settingpn\nreload");
  // The style's own reload brought the settings back and the second press closed them, so the
  // plain reload that follows must find nothing to reopen.
  EXPECT_EQ(Ask(game, "shown Interface.settingpn"), "false");
}

TEST_F(SettingsPanelTest, TheLanguageAndTheTuneInForceAreMarked) {
  struct Case {
    const char* choose;
    const char* language;  // the one mark shown of the ten
    const char* tune;      // the marks of tune 1 and tune 2
  };
  // The cases run in order on one game and build on each other: the second tune chosen in the
  // second case is still expected after the change of language in the third.
  const Case cases[] = {
      {"frames 1", "0", "true false"},
      {"call Interface.Bgmkind2\nframes 1", "0", "false true"},
      {"call Interface.LanguageRu\nframes 1", "7", "false true"},   // the tune outlives the reload
      {"call Interface.Bgmkind1\nframes 1", "7", "true false"},
      {"set BgmKind 9\nset Unusystems 2\nreload", "2", "false true"},  // any other tune plays the second
  };
  for (const Case& c : cases) {
    // The settings are opened to read the marks and closed again at the end of each round, so that
    // every round starts with them closed.
    Script(game, std::string(c.choose) + "\ncall Interface.Settingpn");
    std::string marked;
    for (int i = 0; i < 10; ++i) {
      // The numbers of all shown marks are strung together, so two marks would read "07" and none
      // an empty string, and both would fail against the single digit expected.
      if (Ask(game, "shown Interface.languageMarks" + std::to_string(i)) == "true") marked += std::to_string(i);
    }
    EXPECT_EQ(marked, c.language) << c.choose;
    EXPECT_EQ(Ask(game, "shown Interface.tuneMarks1") + " " + Ask(game, "shown Interface.tuneMarks2"), c.tune)
        << c.choose;
    Script(game, "call Interface.Settingpn");
  }
}

TEST_F(SettingsPanelTest, EveryCaptionIsWritten) {
  // Each pair names a label of the shell and the language field whose text it must carry. A text
  // may serve several labels, as shopFN does.
  const std::pair<const char*, const char*> captions[] = {
      {"seSaveTx", "savessFN"},   {"seLoadTx", "loadssFN"},     {"seResetTx", "resetgameFN"},
      {"seMenualTx", "menualsFN"}, {"seFxTx", "fxsdFN"},        {"seBgmTx", "bgmsdFN"},
      {"dailyTx", "dailyMFN"},    {"spSpopTx", "shopFN"},       {"spBuyTx4", "buysFN"},
      {"spExTx2", "exchangesFN"}, {"spWatchTx", "watchsFN"},    {"exCancelTx", "cancelsFN"},
      {"exExitTx", "quitsFN"},    {"exExitqutTx", "quitqsFN"},  {"countTx", "nowstsFN"},
      {"createbtTx", "createsFN"}, {"shopbtTx", "shopFN"},      {"createSkill", "skillFN"},
      {"createCave", "caveFN"},   {"createCharac", "characterFN"}, {"notyetTx", "notYetLocalFn"},
      {"savedcTx", "savedLocalFn"}, {"tutoTxs1", "tutoTx1Fn"},  {"tutoTxs6", "tutoTx6Fn"},
      {"seIntroTx", "introReplayFN"},
  };
  for (const auto& [label, text] : captions) {
    EXPECT_EQ(Ask(game, std::string("text Interface.") + label), Ask(game, std::string("field LocalManage.") + text))
        << label;
  }
  // These captions join the word for taps with a count. A line break inside a text comes back from
  // the console as a backslash and an n, which keeps each answer on one line, and thousands are
  // grouped, as in 3,500.
  const std::string taps = Ask(game, "field LocalManage.clicktxssFN");
  EXPECT_EQ(Ask(game, "text Interface.dailyBt2"), taps + "\\nx 200");
  EXPECT_EQ(Ask(game, "text Interface.dailyBt3"), taps + "\\nx 250");
  EXPECT_EQ(Ask(game, "text Interface.spClickTx1"), taps + "\\nx 300");
  EXPECT_EQ(Ask(game, "text Interface.spClickTx3"), taps + "\\nx 3,500");
  EXPECT_EQ(Ask(game, "text Interface.cloudloadsaveTx"), Ask(game, "field LocalManage.cloudsaveloadFn"));
}

}  // namespace
}  // namespace cavetap
