// The cloud save end to end through the console: the record, the round trip,
// refused and failed loads.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "sim/scripted_cloud_saves.h"
#include "test_support.h"

namespace cavetap {
namespace {

using testing::Ask;
using testing::Script;

// Splits a record at its bars and keeps empty fields, so positions stay true: "a||b" gives "a", ""
// and "b". The piece after the last bar is added outside the loop, which means that an empty
// record still gives one empty field.
std::vector<std::string> Fields(const std::string& record) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (std::size_t bar; (bar = record.find('|', at)) != std::string::npos; at = bar + 1) {
    fields.push_back(record.substr(at, bar - at));
  }
  fields.push_back(record.substr(at));
  return fields;
}

// Puts fields back into a record, the reverse of Fields. A bar is written only once the record
// holds something, so the first field must not be empty; the tests here keep a number there.
std::string Joined(const std::vector<std::string>& fields) {
  std::string record;
  for (const auto& field : fields) record += (record.empty() ? "" : "|") + field;
  return record;
}

class CloudSaveTest : public testing::ConsoleGameTest {
 protected:
  // Login alone is followed by a scripted "signin ok", because the scripted cloud takes its answer
  // from the test. Reading the log last keeps the messages of this setup apart from those a test
  // looks for.
  CloudSaveTest() : ConsoleGameTest("set FirstlangsChecks 2\nreload\ncall GooglePlayServiceManager.Login\ncloud signin ok\nlog") {}
  // The cast to a reference throws std::bad_cast if the console was built on another kind of
  // cloud, so a wrong setup fails at once.
  ScriptedCloudSaves& cloud() { return dynamic_cast<ScriptedCloudSaves&>(game.engine().cloud()); }
  // A load needs frames after the button before its values can be read back.
  // SaveChangeAndLoadBringsBackWhatTheRecordCarries steps through the same three frames as one and
  // then two.
  void Load() { Script(game, "call GooglePlayServiceManager.LoadButton\nframes 3"); }
};

TEST_F(CloudSaveTest, ARecordFromAnEmptyStoreHoldsTheDefaults) {
  Script(game, "call DataController.DeleteKey\nframes 1\ncall GooglePlayServiceManager.SaveButton");
  const std::string record = Ask(game, "cloud get");
  // These 49 characters are the first 21 fields with their bars. The closing bar matters: it
  // proves that field 21 is "1" and not the start of a longer number.
  EXPECT_EQ(record.substr(0, 49), "500|15000|1|0|0|0|0|0|0|0|0|0|15|0|0|0|0|0|0|1|1|");
  const auto fields = Fields(record);
  ASSERT_EQ(fields.size(), 505u);
  // Index 21 is field 22, the first after the prefix above, and the message adds 1 because the
  // game's warnings count fields from 1.
  for (std::size_t i = 21; i < fields.size(); ++i) EXPECT_EQ(fields[i], "0") << "field " << i + 1;
  // The confirmation closes by itself, so it is looked at both before and after three seconds.
  EXPECT_EQ(Script(game, "shown GooglePlayServiceManager.savedPn\nwait 3\nshown GooglePlayServiceManager.savedPn"),
            "true\nfalse\n");
}

TEST_F(CloudSaveTest, SaveChangeAndLoadBringsBackWhatTheRecordCarries) {
  // Gives the record values unlike the defaults, from plain counters to stored keys of a building,
  // a character and an event lock, so that a field read from the wrong place shows. The gold needs
  // more than 32 bits.
  Script(game, "set Gold 123456789012345\nset Gem 42\nset GroundLevel 3\nputkey 1212build_level int 7\n"
               "putkey 1212build_isPurchased int 1\nputkey 26_level int 4\nputkey Moo_isPurchased int 1\n"
               "set Criticalclick 16\nset Unusystems 0\ncall GooglePlayServiceManager.SaveButton");
  // Play on: everything changes, the local-only values too.
  Script(game, "set Gold 1\nset Gem 1\nset GroundLevel 9\nputkey 1212build_level int 1\nputkey Moo_isPurchased int 0\n"
               "set BgmKind 2\nset Stagemode 4\nset Click24hour 77\nset TimeControl 100");
  // Stops after one frame to catch the state between the stored record and the reloaded scene.
  Script(game, "call GooglePlayServiceManager.LoadButton\nframes 1");
  EXPECT_EQ(Ask(game, "get SaveTimeAfter"), "0") << "until the next wake";
  Script(game, "frames 2");
  EXPECT_EQ(Script(game, "get Gold\nget Gem\nget GroundLevel\nkey 1212build_level\nkey 1212build_isPurchased\n"
                         "key 26_level\nkey Moo_isPurchased\nget Criticalclick"),
            "123456789012345\n42\n3\nint 7\nint 1\nint 4\nint 1\n16\n");
  EXPECT_EQ(Script(game, "get BgmKind\nget Stagemode\nget Click24hour\nkey 00build_level"), "2\n4\n77\nint 0\n")
      << "local values stay; a building that never saved now reads level 0";
  EXPECT_NE(Script(game, "log").find("info: AFTER Data : "), std::string::npos) << "the scene was reloaded";
  // The row's level comes from the key 1212build_level, so 7 here shows that the load reached the
  // scene's objects as well as the store.
  EXPECT_EQ(Ask(game, "field Buildbutton[12].level"), "7");
}

TEST_F(CloudSaveTest, ExtraFieldsAreIgnoredButAShortOrBadRecordChangesNothing) {
  Script(game, "call GooglePlayServiceManager.SaveButton");
  auto fields = Fields(Ask(game, "cloud get"));
  fields[0] = "777";
  auto longer = fields;
  // A 506th field, beyond the 505 that are read.
  longer.push_back("99");
  Script(game, "cloud put " + Joined(longer));
  Load();
  EXPECT_EQ(Ask(game, "get Gem"), "777");

  // The dump is the yardstick for "nothing changed". Gems stand at 777 here, while both refused
  // records below begin with 1, so even a partly stored record would alter it.
  const std::string before = Script(game, "dump");
  auto shorter = fields;
  shorter[0] = "1";
  shorter.pop_back();
  auto bad = fields;
  bad[0] = "1";
  bad[1] = "12x";
  // Both pairs must have one type for the braced list to work; std::pair turns the literals of
  // different length into const char*, which makes them agree.
  for (const auto& [record, warning] :
       {std::pair{Joined(shorter), "the record has 504 fields instead of 505"},
        std::pair{Joined(bad), "field 2 is \"12x\""}}) {
    Script(game, "log\ncloud put " + record);
    Load();
    EXPECT_EQ(Script(game, "dump"), before);
    EXPECT_EQ(Ask(game, "shown GooglePlayServiceManager.notyetPn"), "true");
    EXPECT_NE(Script(game, "log").find(warning), std::string::npos) << warning;
    // Closes the panel so that the next round cannot pass on the one left open by this round.
    Script(game, "call GooglePlayServiceManager.CloseNotYet");
  }
}

TEST_F(CloudSaveTest, ANonsenseRecordIsRefusedWholeBeforeAnythingIsStored) {
  Script(game, "call GooglePlayServiceManager.SaveButton");
  const auto good = Fields(Ask(game, "cloud get"));
  Script(game, "set Gem 77\ncall GooglePlayServiceManager.SaveButton\nset Gem 5");
  const std::string before = Script(game, "dump");
  struct Case {
    std::size_t field;
    const char* text;
    const char* warning;
  };
  // These are all well-formed numbers, so it is their range that refuses them. Field 22 is tried
  // on both sides, below zero and above the limit. Fields are counted from 1 as in the warnings,
  // hence the "- 1" when the text is put in.
  const Case cases[] = {
      {2, "-1000", "field 2 (Gold) is -1000"},
      {3, "-50", "field 3 (GoldPerClick) is -50"},
      {22, "-99", "field 22 (00build_level) is -99"},
      {22, "1000000" /* above every building's limit */, "field 22 (00build_level) is 1000000"},
  };
  for (const Case& c : cases) {
    auto fields = good;
    // A valid gem count ahead of the bad field: storing while reading would leave 999 in place of
    // the 5 set above.
    fields[0] = "999";  // comes first: a record is not stored field by field
    fields[c.field - 1] = c.text;
    Script(game, "log\ncloud put " + Joined(fields));
    Load();
    EXPECT_EQ(Script(game, "dump"), before) << c.warning;
    EXPECT_EQ(Ask(game, "shown GooglePlayServiceManager.notyetPn"), "true");
    EXPECT_NE(Script(game, "log").find("The cloud save was not loaded, and nothing was changed: " + std::string(c.warning)),
              std::string::npos)
        << c.warning;
    Script(game, "call GooglePlayServiceManager.CloseNotYet");
  }
  // Taps pay as before: no negative gold per tap came in.
  Script(game, "call InstateManager.GroundUnlock1\ntap 540 960");
  EXPECT_GT(std::stoll(Ask(game, "get Gold")), 0);
}

TEST_F(CloudSaveTest, AWarningQuotesALongFieldWholeCharactersOnly) {
  Script(game, "call GooglePlayServiceManager.SaveButton");
  auto fields = Fields(Ask(game, "cloud get"));
  std::string accents;
  for (int i = 0; i < 50; ++i) accents += "\xE2\x82\xAC";  // €, three bytes each
  // "77" and twelve euros take 2 + 36 = 38 bytes, so the 13th euro covers bytes 39 to 41.
  fields[4] = "77" + accents;  // 40 bytes would end inside the 13th euro
  Script(game, "log\ncloud put " + Joined(fields));
  Load();
  const std::string log = Script(game, "log");
  // The quote is cut by characters, not bytes: "77" and 38 euros make 40 characters, which are 116
  // bytes.
  EXPECT_NE(log.find("field 5 is \"77" + accents.substr(0, 38 * 3) + "\"..., not a 32-bit whole number"),
            std::string::npos)
      << log;
}

TEST_F(CloudSaveTest, AFailedSaveShowsTheNotYetPanelNotTheSavedOne) {
  // A save can fail at either step, when the saved game is opened or when it is committed, and the
  // player must see the same result.
  for (const char* failure : {"cloud fail commit ERROR_TIMEOUT", "cloud fail open ERROR_NETWORK_FAILURE"}) {
    SCOPED_TRACE(failure);
    // The sounds are read before the button is pressed, so that the list checked next holds this
    // save's sounds alone.
    Script(game, std::string(failure) + "\nsounds\ncall GooglePlayServiceManager.SaveButton\nframes 1");
    EXPECT_EQ(Script(game, "shown GooglePlayServiceManager.savedPn\nshown GooglePlayServiceManager.notyetPn\nsounds"),
              "false\ntrue\nInterface.bong Interface.nopesd\n") << "the confirmation closes with its sound, then the refusal";
    // Looks again after three seconds, so a confirmation that merely came late would be caught
    // too.
    EXPECT_EQ(Script(game, "wait 3\nshown GooglePlayServiceManager.savedPn\ncall GooglePlayServiceManager.CloseNotYet"),
              "false\n");
  }
  // Nothing resets the cloud in between: a scripted failure is used up by the request it hits.
  EXPECT_EQ(Script(game, "call GooglePlayServiceManager.SaveButton\nframes 1\nshown GooglePlayServiceManager.savedPn\n"
                         "shown GooglePlayServiceManager.notyetPn"),
            "true\nfalse\n")
      << "the next save goes through and says so";
}

TEST_F(CloudSaveTest, ALoadIsRefusedWhileSignedOutOrWhileAnotherWaits) {
  cloud().SignOut();
  Script(game, "sounds\ncall GooglePlayServiceManager.LoadButton");
  // A refused load must not leave isProcessing set, or later loads would be taken for a second
  // one.
  EXPECT_EQ(Script(game, "shown GooglePlayServiceManager.notyetPn\nfield GooglePlayServiceManager.isProcessing\nsounds"),
            "true\nfalse\nInterface.nopesd\n");
  // Stores a record with the 500 gems of a new game, which the check at the end tells from the 1
  // set below.
  Script(game, "call GooglePlayServiceManager.CloseNotYet\ncloud signin ok\ncall GooglePlayServiceManager.SaveButton");

  // Answers are now held back, which keeps the first load waiting across frames while the second
  // is tried.
  cloud().SetAnswering(ScriptedCloudSaves::Answering::WhenTold);
  Script(game, "set Gem 1\ncall GooglePlayServiceManager.LoadButton\nframes 2");
  EXPECT_EQ(Ask(game, "field GooglePlayServiceManager.isProcessing"), "true");
  Script(game, "call GooglePlayServiceManager.LoadButton");
  EXPECT_EQ(Ask(game, "shown GooglePlayServiceManager.notyetPn"), "true");
  cloud().SetAnswering(ScriptedCloudSaves::Answering::AtOnce);
  // Hands out the held answers until none is left; the work is done in the condition, so the body
  // is empty.
  while (cloud().AnswerNext()) {
  }
  Script(game, "frames 3");
  EXPECT_EQ(Ask(game, "get Gem"), "500") << "the first load went through";
}

TEST_F(CloudSaveTest, EveryFailureLogsItsWarningAndLoadsNothing) {
  // The cloud holds the earlier gem count and the game now has 9, so a load that slipped through
  // would change it.
  Script(game, "call GooglePlayServiceManager.SaveButton\nset Gem 9\nlog");
  struct Case {
    const char* failure;
    const char* action;
    const char* warning;
  };
  // Loads fail at opening or reading, saves at opening or committing. The code follows the message
  // without a space, and reading and committing share the same words, so the code is what tells
  // those two apart.
  const Case cases[] = {
      {"cloud fail open ERROR_TIMEOUT", "call GooglePlayServiceManager.LoadButton\nframes 3",
       "warning: Error opening Saved GameERROR_TIMEOUT"},
      {"cloud fail read ERROR_INTERNAL", "call GooglePlayServiceManager.LoadButton\nframes 3",
       "warning: Error SavingERROR_INTERNAL"},
      {"cloud fail open ERROR_NOT_AUTHORIZED", "call GooglePlayServiceManager.SaveButton",
       "warning: Error opening Saved GameERROR_NOT_AUTHORIZED"},
      {"cloud fail commit ERROR_SNAPSHOT_CONFLICT", "call GooglePlayServiceManager.SaveButton",
       "warning: Error SavingERROR_SNAPSHOT_CONFLICT"},
  };
  for (const Case& c : cases) {
    Script(game, std::string(c.failure) + "\n" + c.action);
    const std::string log = Script(game, "log");
    // The added newline pins the end of the message, so nothing may follow the code.
    EXPECT_NE(log.find(std::string(c.warning) + "\n"), std::string::npos) << c.warning << "\n" << log;
    // isProcessing must be false again after each failure, since the next case starts from the
    // same game.
    EXPECT_EQ(Script(game, "get Gem\nfield GooglePlayServiceManager.isProcessing"), "9\nfalse\n") << c.failure;
  }
  // A saved game with no data loads nothing either.
  cloud().Put("");
  // An empty saved game opens and reads without an error, so this path ends in an info line and
  // not a warning, yet the player still gets the refusal panel.
  Script(game, "log\ncall GooglePlayServiceManager.LoadButton\nframes 3");
  EXPECT_EQ(Script(game, "get Gem\nshown GooglePlayServiceManager.notyetPn"), "9\ntrue\n");
  EXPECT_NE(Script(game, "log").find("info: No Data saved to the cloud\n"), std::string::npos);
}

// The console on a folder slot waits for the folder's answers after every
// command and every frame, so the same script always prints the same.
TEST(CloudSaveInAFolder, EveryCommandSeesTheFoldersAnswers) {
  // The process id keeps test programs that run at the same time out of each other's folder;
  // removing it first clears what an earlier process with the same id may have left.
  const auto folder = std::filesystem::temp_directory_path() / ("cavetap-cloud-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  // Repeats the script because answers that arrive at varying times could pass once by luck. The
  // folder stays between runs, so later runs meet an existing saved game.
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ConsoleOptions options = testing::GameAt("2026-03-01T12:00:00");
    options.cloud = folder;
    ConsoleDriver game(options, testing::Data());
    Script(game, "set FirstlangsChecks 2\nreload");
    EXPECT_EQ(Script(game, "call GooglePlayServiceManager.Login\nfield GooglePlayServiceManager.isAuthenticated"),
              "true\n");
    // A different gem count in each run exposes a stale record: run 3 must load 43, not the 42 of
    // run 2.
    Script(game, "set Gem " + std::to_string(40 + run) + "\ncall GooglePlayServiceManager.SaveButton");
    // No frame has passed since the save, so false here means that the console waited for the
    // folder within the command itself.
    EXPECT_EQ(Script(game, "field GooglePlayServiceManager.isProcessing\nframes 1\nshown GooglePlayServiceManager.savedPn"),
              "false\ntrue\n");
    Script(game, "set Gem 1\ncall GooglePlayServiceManager.LoadButton\nframes 2");
    EXPECT_EQ(Script(game, "get Gem\nshown GooglePlayServiceManager.notyetPn"), std::to_string(40 + run) + "\nfalse\n");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace cavetap
