/*
 * Drives the cloud save and load buttons against a scripted service and checks panels, sounds, log
 * and game state. A save opens the saved game, then commits; a load opens it, reads it, stores the
 * record and asks for a scene reload, which the next frame carries out. The script answers inside
 * the button call, when told, or on its own. Answers that come after the call are handed over in a
 * frame, so those tests must run one before they look. A reload replaces the controller, flow and
 * shell, while the service and its sign-in carry over.
 */
#include "cloud/cloud_save_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/banner.h"
#include "cloud/cloud_record.h"
#include "engine/audio_source.h"
#include "engine/inspector.h"
#include "engine/scene.h"
#include "sim/scripted_cloud_saves.h"
#include "sim/simulated_ad_service.h"
#include "state/data_controller.h"
#include "scene_parts.h"
#include "toolkit/animator.h"

namespace cavetap {
namespace {

using Lines = std::vector<std::string>;
using Operation = ScriptedCloudSaves::Operation;
using Answering = ScriptedCloudSaves::Answering;

// Info and Warning give the form that FormatLogLine produces, so expected lines compare directly
// with the log.
std::string Info(const std::string& text) { return "info: " + text; }
std::string Warning(const std::string& text) { return "warning: " + text; }

// The shell as the cloud save sees it: its confirmation, which each save
// opens or closes, and the refusal sound it names as the game's shell does.
class ShellStandIn : public Component, public SaveConfirmation {
 public:
  GameObject* confirmation = nullptr;
  AudioSource* refusal = nullptr;
  // A toggle, so a second call undoes the first. `confirmation` must be set and carry an Animator
  // before a save is pressed.
  void AskToCloudSave() override {
    Animator& open = *confirmation->Get<Animator>();
    open.SetBool("open", !open.GetBool("open"));
  }
  void Expose(Inspector& inspector) override { inspector.Expose("Interface", *this).Widget("nopesd", refusal); }
};

const std::string kLoading = Info("Loading game progress from the cloud.");
// What the new scene logs when a load reloads it: the time away, and the banner loaded again.
const Lines kReloaded = {Info("AFTER Data : 0"), Info("HandleAdLoaded event received")};

// The record of the game as it stands, with field `field` (from 1) replaced.
std::string RecordWith(const DataController& data, std::size_t field, const std::string& text) {
  // Field 1 skips the loop and begins at 0; field 2 begins just after the first separator. `field`
  // must not exceed the record's field count, because a failed find gives npos, and npos + 1 wraps
  // to 0. The last field has no separator behind it and is replaced up to the end.
  std::string record = BuildCloudRecord(data);
  std::size_t begin = 0;
  for (std::size_t i = 1; i < field; ++i) begin = record.find('|', begin) + 1;
  const std::size_t end = record.find('|', begin);
  return record.replace(begin, end == std::string::npos ? std::string::npos : end - begin, text);
}

// The cloud save on a small scene: the saved state, the interface shell with
// its refusal sound and save confirmation, the banner, the two panels and the
// manager, over the scripted service. Each reload builds the scene again.
class CloudSaveFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs for the first scene and again for each reload, so `data`, `manager` and `shell_` point
    // into the current scene, and a test must not keep its own copy of them across a reload.
    // `scenes` counts the builds: 1 after launch, 2 after one reload.
    engine = testing::MakeEngine([this](Scene& scene) {
      ++scenes;
      data = &testing::AddData(scene);
      GameObject& shell = scene.CreateObject("Interface");
      shell_ = &shell.Add<ShellStandIn>();
      shell_->refusal = &shell.AddChild("nopesd").Add<AudioSource>();
      GameObject& confirmation = shell.AddChild("warningpn");
      confirmation.Add<Animator>();
      shell_->confirmation = &confirmation;
      auto& banner = scene.CreateObject("AdmobBanner").Add<Banner>(scene.engine().ads(), "banner", "device");
      // The service belongs to the fixture and not to the scene, so its sign-in and the requests
      // it holds outlast a reload.
      manager = &scene.CreateObject("GooglePlayServiceManager").Add<CloudSaveFlow>(*data, cloud);
      manager->saveConfirmation = shell_;
      manager->refusalSound = shell_->refusal;
      manager->banner = &banner;
      manager->notYetPanel = &scene.CreateObject("notyetPn");
      manager->savedPanel = &scene.CreateObject("savedPn");
    });
    engine->Launch();
    // Drops what the launch itself played and logged, so a test sees only its own sounds and
    // lines.
    Heard();
    Logged();
  }

  enum class Press { Save, Load };
  void Confirm(Press press) {
    if (press == Press::Save) {
      manager->SaveButton();
    } else {
      manager->LoadButton();
    }
  }

  // Every line logged since the last look, once the banner's events are in.
  Lines Logged() {
    ads().Flush();
    Lines lines;
    // Taking the lines empties the log, so tests also call this just to discard earlier output.
    for (const Log::Line& line : engine->log().TakeLines()) lines.push_back(FormatLogLine(line));
    return lines;
  }
  std::vector<std::string> Heard() { return engine->audio().TakePlays(); }
  bool NotYetShown() const { return manager->notYetPanel->activeSelf(); }
  bool SavedShown() const { return manager->savedPanel->activeSelf(); }
  bool ConfirmationOpen() const { return shell_->confirmation->Get<Animator>()->GetBool("open"); }
  SimulatedAdService& ads() { return dynamic_cast<SimulatedAdService&>(engine->ads()); }
  void SignIn() {
    // Login leaves a request waiting, and the flow counts as signed in only once the script has
    // answered it.
    manager->Login();
    ASSERT_TRUE(cloud.AnswerSignIn(true));
    Logged();
  }
  void RunFor(double seconds) {
    // Time moves in whole frames, so a run can end slightly late. The test of the three-second
    // panel therefore looks a little to either side, at about 2.9 and 3.1 seconds.
    const double until = engine->time().Now() + seconds;
    while (engine->time().Now() < until) engine->RunFrame();
  }

  std::unique_ptr<Engine> engine;
  ScriptedCloudSaves cloud;  // goes first: no answer comes once the scene is gone
  int scenes = 0;
  DataController* data = nullptr;
  CloudSaveFlow* manager = nullptr;

 private:
  ShellStandIn* shell_ = nullptr;
};

TEST_F(CloudSaveFlowTest, WakingSetsUpSavedGamesAndStartingHidesThePanels) {
  EXPECT_EQ(cloud.configuration(), (CloudSaves::Configuration{.savedGames = true, .debugLog = false}));
  EXPECT_FALSE(NotYetShown());
  EXPECT_FALSE(SavedShown());
  EXPECT_FALSE(manager->isAuthenticated()) << "nobody is signed in by themselves";
  EXPECT_EQ(cloud.waitingSignIns(), 0u);
  EXPECT_FALSE(manager->isProcessing());
}

TEST_F(CloudSaveFlowTest, WithNobodySignedInSaveAndLoadStartTheSignInAndShowTheNotYetPanel) {
  // Both buttons take the same refusal path. Each round ends with a refused sign-in, which leaves
  // nobody signed in and no request waiting, so the second round starts like the first.
  for (const Press press : {Press::Save, Press::Load}) {
    SCOPED_TRACE(press == Press::Save ? "save" : "load");
    Confirm(press);
    EXPECT_TRUE(NotYetShown());
    EXPECT_EQ(Heard(), std::vector<std::string>{"Interface.nopesd"});
    EXPECT_EQ(cloud.waitingSignIns(), 1u);
    EXPECT_EQ(cloud.opens().size(), 0u) << "nothing is opened";
    EXPECT_FALSE(manager->isProcessing());
    EXPECT_EQ(manager->runningSequences(), 0u) << "no saved panel, no load waiting";
    EXPECT_FALSE(SavedShown());
    EXPECT_FALSE(ConfirmationOpen()) << "the confirmation is left as it was";
    EXPECT_EQ(Logged(), Lines{});

    manager->CloseNotYet();
    EXPECT_FALSE(NotYetShown());
    ASSERT_TRUE(cloud.AnswerSignIn(false));
    EXPECT_EQ(Logged(), Lines{Info("Fail Login")});
    EXPECT_FALSE(manager->isAuthenticated());
  }
  manager->Login();
  ASSERT_TRUE(cloud.AnswerSignIn(true));
  EXPECT_EQ(Logged(), Lines{}) << "a sign-in that works says nothing";
  EXPECT_TRUE(manager->isAuthenticated());
}

TEST_F(CloudSaveFlowTest, SaveThenLoadHandsOverWhatTheServiceHolds) {
  SignIn();
  data->Gold = 777;
  const std::string saved = BuildCloudRecord(*data);
  // The script has not been told to hold answers, so the open and the commit are both done when
  // this call returns.
  manager->SaveButton();
  EXPECT_EQ(cloud.Get(), saved);
  EXPECT_EQ(manager->loadedData(), saved);
  EXPECT_TRUE(cloud.lastUpdate()->changesNothing());
  EXPECT_FALSE(manager->isProcessing());
  EXPECT_EQ(Logged(), Lines{});
  EXPECT_TRUE(ConfirmationOpen()) << "the save toggles the confirmation panel";
  EXPECT_TRUE(SavedShown());
  RunFor(2.9);
  EXPECT_TRUE(SavedShown());
  RunFor(0.2);
  EXPECT_FALSE(SavedShown()) << "the saved panel shows for three seconds";

  // Another device saves meanwhile; the load brings its record, not ours.
  const std::string theirs = RecordWith(*data, 2, "999");
  cloud.Put(theirs);
  // The load's own effects need something to change: SecondsAway must drop from 30 to 0, and the
  // banner shown here must end up hidden.
  data->SecondsAway = 30;
  ads().ShowBanner();
  manager->LoadButton();
  EXPECT_EQ(Logged(), Lines{kLoading});
  // Looked at before the next frame, while `manager` is still the flow that did the load. The
  // reload puts a new one in its place, whose loadedData is empty.
  EXPECT_EQ(manager->loadedData(), theirs);
  EXPECT_EQ(data->Gold, 999);
  EXPECT_EQ(data->SecondsAway, 0);
  EXPECT_EQ(manager->fieldsStored, 505);
  EXPECT_EQ(ads().bannerState(), SimulatedAdService::BannerState::Hidden);
  EXPECT_FALSE(NotYetShown());
  EXPECT_EQ(scenes, 1) << "the scene reloads at the end of the frame";
  engine->RunFrame();
  EXPECT_EQ(scenes, 2);
  EXPECT_EQ(data->Gold, 999) << "the new scene starts from the loaded record";
  EXPECT_EQ(manager->loadedData(), "") << "the new scene starts idle";
  EXPECT_FALSE(manager->isProcessing());

  const ScriptedCloudSaves::OpenRequest open{"game_save_data", CloudSaves::DataSource::CacheOrNetwork,
                                             CloudSaves::ConflictPolicy::LongestPlaytime};
  EXPECT_EQ(cloud.opens(), (std::vector<ScriptedCloudSaves::OpenRequest>{open, open}));
}

TEST_F(CloudSaveFlowTest, ALoadWhileAnotherRequestWaitsIsRefused) {
  SignIn();
  // The load round ends in a scene reload, so the save round runs on the second scene, without
  // signing in again.
  for (const Press press : {Press::Load, Press::Save}) {
    SCOPED_TRACE(press == Press::Save ? "a save waits" : "a load waits");
    cloud.Put(RecordWith(*data, 1, "4321"));
    cloud.SetAnswering(Answering::WhenTold);
    const std::size_t opens = cloud.opens().size();
    Confirm(press);
    engine->RunFrame();
    ASSERT_TRUE(manager->isProcessing());
    Heard();

    manager->LoadButton();
    EXPECT_TRUE(NotYetShown());
    EXPECT_EQ(Heard(), std::vector<std::string>{"Interface.nopesd"});
    EXPECT_EQ(cloud.opens().size(), opens + 1) << "the second load opens nothing";
    manager->CloseNotYet();

    // Answering an open queues the read or commit that follows it, so the loop goes on until
    // nothing is held. The busy flag falls with the last answer, but the reload comes only with
    // the frame below.
    while (cloud.AnswerNext()) {
    }
    EXPECT_FALSE(manager->isProcessing());
    cloud.SetAnswering(Answering::AtOnce);
    engine->RunFrame();
  }
  EXPECT_EQ(scenes, 2) << "the first load went through once";
  EXPECT_EQ(data->Gem, 4321);
}

TEST_F(CloudSaveFlowTest, EveryFailureLogsItsWarningAndLoadsNothing) {
  struct Case {
    const char* what;
    bool load;
    std::optional<Operation> fails;  // nothing: the service has no data
    const char* status;
    Lines logged;
  };
  // Each request can fail at its open or at the step after it. Read and commit share one wording,
  // and the status follows it without a space. A load has already logged its loading line by then,
  // while a save logs nothing before it fails.
  const Case cases[] = {
      {"open to save", false, Operation::Open, "ERROR_TIMEOUT", {Warning("Error opening Saved GameERROR_TIMEOUT")}},
      {"commit", false, Operation::Commit, "ERROR_INTERNAL", {Warning("Error SavingERROR_INTERNAL")}},
      {"open to load", true, Operation::Open, "ERROR_NOT_AUTHORIZED",
       {kLoading, Warning("Error opening Saved GameERROR_NOT_AUTHORIZED")}},
      {"read", true, Operation::Read, "ERROR_TIMEOUT", {kLoading, Warning("Error SavingERROR_TIMEOUT")}},
      {"read, a code of the service's own", true, Operation::Read, "SNAPSHOT_CONTENTS_UNAVAILABLE",
       {kLoading, Warning("Error SavingSNAPSHOT_CONTENTS_UNAVAILABLE")}},
      {"read of nothing", true, std::nullopt, "", {kLoading, Info("No Data saved to the cloud")}},
  };
  SignIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A good save first: its record is what a stale hand-over would bring back.
    data->Gold = 100;
    manager->SaveButton();
    const auto kept = cloud.Get();
    // Three values of Gold keep the outcomes apart: 100 is in the stored record, 200 is the local
    // state that a failed load must leave alone, and 300 is what a failed save would have written.
    data->Gold = 200;
    data->SecondsAway = 5;
    if (c.fails) {
      ASSERT_TRUE(cloud.FailNext(*c.fails, c.status));
    } else {
      cloud.Put("");
    }
    Logged();
    Heard();
    // The good save's panel would otherwise still be up and look like success for the failing
    // save. A load case leaves it up, and its timer is the one running sequence counted below.
    if (!c.load) RunFor(3.1);  // the good save's panel has gone

    if (c.load) {
      manager->LoadButton();
    } else {
      data->Gold = 300;
      manager->SaveButton();
    }
    EXPECT_EQ(Logged(), c.logged);
    EXPECT_FALSE(manager->isProcessing()) << "the request has ended";
    if (c.load) {
      EXPECT_EQ(data->Gold, 200);
      EXPECT_EQ(data->SecondsAway, 5);
      EXPECT_TRUE(NotYetShown());
      EXPECT_EQ(Heard(), std::vector<std::string>{"Interface.nopesd"});
      EXPECT_EQ(manager->runningSequences(), 1u) << "only the saved panel's";
    } else {
      EXPECT_FALSE(SavedShown()) << "a save that failed is not shown as saved";
      EXPECT_TRUE(NotYetShown());
      EXPECT_EQ(Heard(), std::vector<std::string>{"Interface.nopesd"});
      EXPECT_EQ(cloud.Get(), kept);
    }
    // A reload takes effect only in a frame, so one has to run before the scene count means
    // anything.
    engine->RunFrame();
    EXPECT_EQ(scenes, 1);
    manager->CloseNotYet();
    // Together with the frame above this passes three seconds, so no saved panel is left over for
    // the next round.
    RunFor(3);
  }
  // Nothing was left stuck: the next load goes through.
  cloud.Put(RecordWith(*data, 2, "5"));
  manager->LoadButton();
  engine->RunFrame();
  EXPECT_EQ(scenes, 2);
  EXPECT_EQ(data->Gold, 5);
}

TEST_F(CloudSaveFlowTest, TheSavedPanelWaitsForTheCommitsAnswer) {
  SignIn();
  cloud.SetAnswering(Answering::WhenTold);
  manager->SaveButton();
  EXPECT_TRUE(ConfirmationOpen()) << "the confirmation closes at once";
  // In round 0 the open is unanswered and in round 1 the commit is. The open's success alone must
  // not show the panel.
  for (int answer = 0; answer < 2; ++answer) {
    engine->RunFrame();
    EXPECT_FALSE(SavedShown()) << "answers so far: " << answer;
    EXPECT_TRUE(manager->isProcessing());
    ASSERT_TRUE(cloud.AnswerNext());  // the open, then the commit
  }
  EXPECT_FALSE(SavedShown()) << "the answer is taken on the game's thread, in a frame";
  engine->RunFrame();
  EXPECT_TRUE(SavedShown());
  EXPECT_FALSE(NotYetShown());
  EXPECT_EQ(Heard(), std::vector<std::string>{});
  RunFor(3.05);
  EXPECT_FALSE(SavedShown());
  cloud.SetAnswering(Answering::AtOnce);
}

TEST_F(CloudSaveFlowTest, ABadRecordChangesNothingAndSaysWhy) {
  struct Case {
    const char* what;
    std::string record;
    const char* why;
  };
  const std::string good = BuildCloudRecord(*data);
  // Parsing must finish before anything is stored: a bad field 505 comes after 504 good ones, and
  // those must not reach the store either. Literals such as "\xff" "7" are split because a hex
  // escape takes every hex digit that follows, so it would swallow the 7.
  const Case cases[] = {
      {"504 fields", good.substr(0, good.rfind('|')), "the record has 504 fields instead of 505"},
      {"a word", RecordWith(*data, 7, "abc"), "field 7 is \"abc\", not a 32-bit whole number"},
      {"too big for 64 bits", RecordWith(*data, 8, "99999999999999999999"),
       "field 8 is \"99999999999999999999\", not a 64-bit whole number"},
      {"a bad last field", RecordWith(*data, 505, "1x"), "field 505 is \"1x\", not a 32-bit whole number"},
      {"some other text", "hello", "the record has 1 fields instead of 505"},
      // The bytes are read as UTF-8: a byte that is none shows as U+FFFD.
      {"a stray byte", RecordWith(*data, 1, "\xff" "7"), "field 1 is \"\xEF\xBF\xBD" "7\", not a 32-bit whole number"},
      {"Korean text", RecordWith(*data, 3, "\xEA\xB3\xA8\xEB\x93\x9C"),
       "field 3 is \"\xEA\xB3\xA8\xEB\x93\x9C\", not a 64-bit whole number"},
  };
  SignIn();
  // The records were built with Gold at 15000; moving the game to 12 makes them differ from the
  // current state.
  data->Gold = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cloud.Put(c.record);
    const auto before = engine->store().Sorted();
    Heard();
    manager->LoadButton();
    EXPECT_EQ(Logged(), (Lines{kLoading, Warning(std::string("The cloud save was not loaded, and nothing was changed: ") +
                                                 c.why + ".")}));
    EXPECT_EQ(engine->store().Sorted(), before) << "nothing was stored";
    EXPECT_TRUE(NotYetShown());
    EXPECT_EQ(Heard(), std::vector<std::string>{"Interface.nopesd"});
    EXPECT_EQ(manager->fieldsStored, 0);
    engine->RunFrame();
    EXPECT_EQ(scenes, 1) << "no reload";
    manager->CloseNotYet();
  }
}

TEST_F(CloudSaveFlowTest, ASaveWhileALoadWaitsKeepsItBusyUntilBothAreAnswered) {
  SignIn();
  const std::string theirs = RecordWith(*data, 2, "999");
  cloud.Put(theirs);
  cloud.SetAnswering(Answering::WhenTold);
  manager->LoadButton();
  data->Gold = 5;
  const std::string ours = BuildCloudRecord(*data);
  manager->SaveButton();
  EXPECT_FALSE(NotYetShown()) << "a save is never refused for a request in flight";
  EXPECT_EQ(cloud.heldRequests(), 2u);

  // Requests are answered in the order they were made: load's open, save's open, read, commit. The
  // read comes before the commit, so the load gets Gold 999 and not the 5 that the save is about
  // to write.
  ASSERT_TRUE(cloud.AnswerNext());  // the load's open, which asks for the read
  ASSERT_TRUE(cloud.AnswerNext());  // the save's open, which asks for the commit
  ASSERT_TRUE(cloud.AnswerNext());  // the read
  EXPECT_TRUE(manager->isProcessing()) << "the commit is still out";
  // The load is handed over and the scene reloaded in this frame, although the save still waits
  // for its commit.
  engine->RunFrame();
  EXPECT_EQ(scenes, 2);
  EXPECT_EQ(data->Gold, 999) << "the load brought the record it read";

  ASSERT_TRUE(cloud.AnswerNext());  // the commit, after its scene has gone
  // The commit carries the state from before the load, so the cloud ends with Gold 5 while the
  // game goes on with 999. The late answer adds nothing to the log of the new scene.
  EXPECT_EQ(cloud.Get(), ours);
  EXPECT_EQ(Logged(), (Lines{kLoading, kReloaded[0], kReloaded[1]}));
}

TEST_F(CloudSaveFlowTest, AReloadInTheMiddleOfALoadLoadsNothing) {
  SignIn();
  cloud.Put(RecordWith(*data, 2, "999"));
  cloud.SetAnswering(Answering::WhenTold);
  manager->LoadButton();
  // Asks for a reload while the load's open is still held. The frame carries it out, and the flow
  // that made the request goes with its scene.
  engine->LoadScene(0);
  engine->RunFrame();
  ASSERT_EQ(scenes, 2);
  while (cloud.AnswerNext()) {
  }
  // These frames give a late hand-over the chance to show. Gold must stay at the 15000 a new scene
  // starts with, not become the 999 in the cloud.
  RunFor(1);
  EXPECT_EQ(scenes, 2);
  EXPECT_EQ(data->Gold, 15000);
  EXPECT_FALSE(manager->isProcessing()) << "the new scene is idle";
  EXPECT_EQ(Logged(), (Lines{kLoading, kReloaded[0], kReloaded[1]}));
}

TEST_F(CloudSaveFlowTest, AnswersThatComeWhileFramesRunAreHandedOver) {
  SignIn();
  cloud.SetAnswering(Answering::OnItsOwn);
  data->Gold = 31;
  const std::string saved = BuildCloudRecord(*data);
  manager->SaveButton();
  // Answers come by themselves here, so the number of frames needed is not fixed. The bound makes
  // a lost answer fail the test instead of hanging it.
  for (int frame = 0; frame < 1'000'000 && manager->isProcessing(); ++frame) engine->RunFrame();
  ASSERT_FALSE(manager->isProcessing());
  EXPECT_EQ(cloud.Get(), saved);

  cloud.Put(RecordWith(*data, 2, "4242"));
  manager->LoadButton();
  // Waits for the new scene and not for isProcessing, which can fall before the loaded record is
  // handed over.
  for (int frame = 0; frame < 1'000'000 && scenes == 1; ++frame) engine->RunFrame();
  ASSERT_EQ(scenes, 2);
  EXPECT_EQ(data->Gold, 4242);
  const Lines logged = Logged();
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.front(), kLoading);
  for (const std::string& line : logged) EXPECT_EQ(line.rfind("warning:", 0), std::string::npos) << line;
}

TEST_F(CloudSaveFlowTest, TheConsoleReadsTheFlowAndCallsItsOperations) {
  Inspector& inspector = engine->scene().inspector();
  const auto read = [&](const char* member) {
    // Entries are found by object and member name, and std::get throws if the name leads to
    // another kind of entry than a property.
    return std::get<Inspector::Property>(*inspector.Find(std::string("GooglePlayServiceManager.") + member)).read();
  };
  EXPECT_EQ(read("isProcessing"), "false");
  EXPECT_EQ(read("isAuthenticated"), "false");
  EXPECT_EQ(read("loadedData"), "");
  const auto& flag = std::get<Inspector::Property>(*inspector.Find("GooglePlayServiceManager.isProcessing"));
  EXPECT_NE(flag.write("true"), std::nullopt) << "read-only";
  EXPECT_EQ(std::get<GameObject*>(*inspector.Find("GooglePlayServiceManager.notyetPn")), manager->notYetPanel);

  // The buttons take no argument, hence the nullopt passed in. A nullopt that comes back means the
  // call was accepted.
  const auto call = [&](const char* operation) {
    return std::get<Inspector::Operation>(*inspector.Find(std::string("GooglePlayServiceManager.") + operation))(
        std::nullopt);
  };
  // The operation succeeds although nobody is signed in: the refusal shows in the panel, not in
  // the result.
  EXPECT_EQ(call("SaveButton"), std::nullopt);
  EXPECT_TRUE(NotYetShown());
  EXPECT_EQ(call("CloseNotYet"), std::nullopt);
  EXPECT_FALSE(NotYetShown());
  EXPECT_EQ(call("Login"), std::nullopt);
  ASSERT_TRUE(cloud.AnswerSignIn(true));
  cloud.Put(BuildCloudRecord(*data));
  EXPECT_EQ(call("LoadButton"), std::nullopt);
  // No frame has run since the load, so `manager` and the console still reach the flow that did
  // it, with its count and its loaded record.
  EXPECT_EQ(manager->fieldsStored, 505);
  EXPECT_EQ(read("loadedData"), BuildCloudRecord(*data));
}

}  // namespace
}  // namespace cavetap
