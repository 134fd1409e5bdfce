/*
 * Runs the whole game scene on a store whose commits can be made to fail, and checks that the
 * notice on the field shows while writes are stuck. One flag in the fixture drives it: the store
 * reads it by reference at each commit, so the test can change it in mid-game. Running frames
 * makes the store commit and the notice follow, so each change of the flag is given two frames
 * before the check.
 */
#include "ui/save_notice.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "scene/game_scene.h"
#include "sim/scripted_cloud_saves.h"
#include "sim/simulated_ad_service.h"
#include "test_support.h"
#include "toolkit/label.h"

namespace cavetap {
namespace {

// A store on a device that refuses every commit while `refusing` is set.
class RefusingStore final : public KeyValueStore {
 public:
  explicit RefusingStore(bool& refusing) : refusing_(refusing) {}

 protected:
  // The writes themselves are dropped; only the answer matters, and false reports the commit as
  // refused.
  bool Persist(bool, const std::vector<Write>&) override { return !refusing_; }

 private:
  bool& refusing_;
};

// The whole game scene on a store whose device can be made to refuse.
class SaveNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>(
        EngineServices{.store = [this](Log&) { return std::make_unique<RefusingStore>(refusing); },
                       .ads = [](Log&) { return std::make_unique<SimulatedAdService>(); },
                       .cloud = [](Log&) { return std::make_unique<ScriptedCloudSaves>(); }},
        DeviceClock::Simulated(testing::kSomeMoment));
    // The language is stored before the scene is built, so that the notice is written in it from
    // the start.
    engine->store().SetInt("unusystems", 2);  // Japanese
    engine->store().SetInt("firstlangscheck", 2);
    engine->AddScene([](Scene& scene) { BuildGameScene(scene, testing::Data()); });
    engine->Launch();
  }
  GameObject& Notice() { return *engine->scene().Find("Canvas")->FindChild("SaveNotice")->FindChild("Notice"); }
  bool NoticeShown() { return Notice().activeInHierarchy(); }

  // Declared before the engine so that it is destroyed after it, as the engine's store holds a
  // reference to it.
  bool refusing = false;
  std::unique_ptr<Engine> engine;
};

TEST_F(SaveNoticeTest, TheNoticeStaysOnTheFieldExactlyWhileSavingFails) {
  EXPECT_FALSE(NoticeShown());
  EXPECT_EQ(Notice().FindChild("Label")->Get<Label>()->text, testing::Data().texts["unsaved"][2]);
  // Without a difference between the two texts, the check above would also pass on a notice that
  // ignores the language.
  EXPECT_NE(testing::Data().texts["unsaved"][2], testing::Data().texts["unsaved"][0]);

  refusing = true;
  engine->store().SetInt("gem", 7);
  engine->RunFrame();  // its commit is refused
  engine->RunFrame();
  EXPECT_TRUE(NoticeShown());
  EXPECT_TRUE(engine->store().commitsFailing());
  for (int frame = 0; frame < 120; ++frame) engine->RunFrame();
  EXPECT_TRUE(NoticeShown()) << "for as long as saving fails";

  refusing = false;
  engine->RunFrame();  // the waiting writes go through
  engine->RunFrame();
  EXPECT_FALSE(NoticeShown()) << "gone once saving works again";
  EXPECT_FALSE(engine->store().hasPendingWrites());
}

}  // namespace
}  // namespace cavetap
