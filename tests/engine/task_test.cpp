#include "engine/task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"
#include "test_support.h"

namespace cavetap {
namespace {

// A component whose sequences note what they did and when (in frames).
class Sequencer : public Component {
 public:
  std::vector<std::string> notes;

  void Note(const std::string& what) { notes.push_back(what + "@" + std::to_string(engine().time().frameIndex())); }

  Task Seconds() {
    Note("begin");
    co_await WaitSeconds(1);
    Note("one second");
    co_await WaitSeconds(0.5);
    Note("and a half");
  }
  Task Frames() {
    Note("first");
    co_await NextFrame();
    Note("next");
    co_await NextFrame();
    Note("after");
  }
  Task FixedSteps() {
    for (int i = 0; i < 3; ++i) co_await NextFixedStep();
    Note("three steps");
  }
  Task Forever() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Task StopsEverything() {
    co_await NextFrame();
    StopSequences();
    Note("stopped");
    co_await NextFrame();
    Note("never");
  }
  // A sequence whose last step, when it is cut short, still uses the component.
  Task CleansUpAfterItself(std::vector<std::string>& seen) {
    struct Cleanup {
      Sequencer& owner;
      std::vector<std::string>& seen;
      ~Cleanup() { seen.push_back("cleanup saw " + owner.notes.front()); }
    } cleanup{*this, seen};
    Note("running");
    for (;;) co_await NextFrame();
  }
  int ticks = 0;
};

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = testing::MakeEngine([this](Scene& scene) {
      object = &scene.CreateObject("s");
      sequencer = &object->Add<Sequencer>();
    });
    engine->Launch();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame();
  }

  std::unique_ptr<Engine> engine;
  GameObject* object = nullptr;
  Sequencer* sequencer = nullptr;
};

TEST_F(TaskTest, FirstStepRunsAtOnceAndWaitsFollowPlayTime) {
  sequencer->StartSequence(sequencer->Seconds());
  EXPECT_EQ(sequencer->notes, (std::vector<std::string>{"begin@0"}));
  Frames(59);
  EXPECT_EQ(sequencer->notes.size(), 1u);
  Frames(1);  // frame 60: one second of play
  Frames(30);
  EXPECT_EQ(sequencer->notes, (std::vector<std::string>{"begin@0", "one second@60", "and a half@90"}));
  EXPECT_EQ(sequencer->runningSequences(), 0u);
}

TEST_F(TaskTest, NextFrameAndNextFixedStep) {
  sequencer->StartSequence(sequencer->Frames());
  sequencer->StartSequence(sequencer->FixedSteps());
  Frames(4);  // fixed steps fall in frames 2, 3 and 4 (0.02, 0.04, 0.06 s)
  EXPECT_EQ(sequencer->notes, (std::vector<std::string>{"first@0", "next@1", "after@2", "three steps@4"}));
}

TEST_F(TaskTest, SequenceDiesWithItsObject) {
  sequencer->StartSequence(sequencer->Forever());
  Frames(3);
  EXPECT_EQ(sequencer->ticks, 4);
  engine->scene().Destroy(*object);
  Frames(3);  // the sequence's frame is freed with the component; the sanitizers would see a leak
  EXPECT_EQ(engine->scene().Find("s"), nullptr);
}

TEST_F(TaskTest, ASequenceCutShortByItsObjectsEndStillFindsItsComponentWhole) {
  std::vector<std::string> seen;
  sequencer->StartSequence(sequencer->CleansUpAfterItself(seen));
  Frames(2);
  engine->scene().Destroy(*object);
  Frames(1);  // the sanitizers see any use of the component's members after they are gone
  EXPECT_EQ(seen, std::vector<std::string>{"cleanup saw running@0"});
}

TEST_F(TaskTest, StoppingFromInsideASequenceEndsAllOfThem) {
  sequencer->StartSequence(sequencer->Forever());
  sequencer->StartSequence(sequencer->StopsEverything());
  Frames(3);
  EXPECT_EQ(sequencer->notes, (std::vector<std::string>{"stopped@1"}));
  EXPECT_EQ(sequencer->runningSequences(), 0u);
}

}  // namespace
}  // namespace cavetap
