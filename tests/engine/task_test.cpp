#include "engine/task.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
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

// Several components' sequences in one frame: the order they resume in, and
// what starting or stopping sequences while others resume does.
class Actor : public Component {
 public:
  Actor(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}

  void Note(const std::string& what) {
    journal_.push_back(name_ + ":" + what + "@" + std::to_string(engine().time().frameIndex()));
  }
  // Waits `seconds`, notes `label`, then does `then`.
  Task After(double seconds, std::string label, std::function<void()> then = {}) {
    co_await WaitSeconds(seconds);
    Note(label);
    if (then) then();
  }
  // Notes `label` in every frame (or fixed step) from the next on, `times` times
  // (0: for ever), doing `then` after the note of that number.
  Task Every(WaitFor wait, std::string label, int times = 0, int thenAt = 0, std::function<void()> then = {}) {
    for (int i = 1; times == 0 || i <= times; ++i) {
      co_await (wait == WaitFor::FixedStep ? NextFixedStep() : NextFrame());
      Note(label);
      if (i == thenAt && then) then();
    }
  }
  void Update() override {
    if (onUpdate) std::exchange(onUpdate, {})();
  }
  std::function<void()> onUpdate;

 private:
  std::string name_;
  std::vector<std::string>& journal_;
};

class SequenceOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = testing::MakeEngine([this](Scene& scene) {
      for (const char* name : {"a", "b", "c"}) actors.push_back(&scene.CreateObject(name).Add<Actor>(name, journal));
    });
    engine->Launch();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame();
  }
  Actor& a() { return *actors[0]; }
  Actor& b() { return *actors[1]; }
  Actor& c() { return *actors[2]; }
  // What was noted in that frame, in order.
  std::vector<std::string> At(std::uint64_t frame) const {
    std::vector<std::string> noted;
    const std::string suffix = "@" + std::to_string(frame);
    for (const std::string& note : journal) {
      if (note.ends_with(suffix)) noted.push_back(note.substr(0, note.size() - suffix.size()));
    }
    return noted;
  }

  std::unique_ptr<Engine> engine;
  std::vector<Actor*> actors;
  std::vector<std::string> journal;
};

TEST_F(SequenceOrderTest, WithinAFrameSequencesResumeInTheOrderTheirComponentsFirstRanOne) {
  // c starts first, then a; b and a second sequence of c only half a second
  // later, for a moment a little earlier but in the same frame: neither when
  // a wait was asked for nor when exactly it ends counts.
  c().StartSequence(c().After(1, "c1"));
  a().StartSequence(a().After(1, "a1"));
  Frames(30);
  b().StartSequence(b().After(0.49, "b1"));
  c().StartSequence(c().After(0.495, "c2"));
  Frames(30);
  EXPECT_EQ(At(60), (std::vector<std::string>{"c:c1", "c:c2", "a:a1", "b:b1"}));

  // The same in the fixed steps, and a frame's waits after them.
  journal.clear();
  b().StartSequence(b().Every(WaitFor::Frame, "frame", 1));
  b().StartSequence(b().Every(WaitFor::FixedStep, "step", 1));
  a().StartSequence(a().Every(WaitFor::FixedStep, "step", 1));
  Frames(2);  // frame 61 holds no fixed step (frame 62 does)
  EXPECT_EQ(journal, (std::vector<std::string>{"b:frame@61", "b:step@62", "a:step@62"}));
}

TEST_F(SequenceOrderTest, AComponentWhoseSequencesAllEndedComesLastWhenItStartsAgain) {
  a().StartSequence(a().After(0.1, "ended"));
  b().StartSequence(b().Every(WaitFor::Frame, "b"));
  c().StartSequence(c().Every(WaitFor::Frame, "c"));
  Frames(10);
  EXPECT_EQ(At(6), (std::vector<std::string>{"a:ended", "b:b", "c:c"}));
  a().StartSequence(a().Every(WaitFor::Frame, "again"));
  Frames(1);
  EXPECT_EQ(At(11), (std::vector<std::string>{"b:b", "c:c", "a:again"}));

  // Stopped and started again before the frame's sequences run, b keeps its place.
  b().StopSequences();
  b().StartSequence(b().Every(WaitFor::Frame, "restarted"));
  Frames(1);
  EXPECT_EQ(At(12), (std::vector<std::string>{"b:restarted", "c:c", "a:again"}));
}

TEST_F(SequenceOrderTest, SequencesStartedOrStoppedWhileOthersResume) {
  // In frame 2, a starts one on itself and one on b (which has none yet), and
  // c's waits: a new sequence goes on at the earliest in the next frame.
  c().StartSequence(c().Every(WaitFor::Frame, "c"));
  a().StartSequence(a().Every(WaitFor::Frame, "a", 0, 2, [this] {
    a().StartSequence(a().Every(WaitFor::Frame, "a-new"));
    b().StartSequence(b().Every(WaitFor::Frame, "b-new"));
  }));
  Frames(3);
  EXPECT_EQ(At(2), (std::vector<std::string>{"c:c", "a:a"}));
  EXPECT_EQ(At(3), (std::vector<std::string>{"c:c", "a:a", "a:a-new", "b:b-new"}));

  // b's sequence, stopped by c before its turn, does not go on; started again
  // in the same turn, the new one waits for the next frame, in b's place.
  c().StartSequence(c().After(0.01, "stops b", [this] {
    b().StopSequences();
    b().StartSequence(b().Every(WaitFor::Frame, "b-again"));
  }));
  Frames(2);
  EXPECT_EQ(At(4), (std::vector<std::string>{"c:c", "c:stops b", "a:a", "a:a-new"}));
  EXPECT_EQ(At(5), (std::vector<std::string>{"c:c", "a:a", "a:a-new", "b:b-again"}));
}

TEST_F(SequenceOrderTest, AWaitBegunInAFramesUpdateEndsAtTheEarliestInTheNextFrame) {
  a().onUpdate = [this] {
    a().StartSequence(a().After(0, "zero"));
    a().StartSequence(a().Every(WaitFor::Frame, "frame", 1));
    a().StartSequence(a().Every(WaitFor::FixedStep, "step", 1));
  };
  Frames(4);
  // Frame 1 holds no fixed step; frames 2, 3 and 4 each hold one.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:step@2", "a:zero@2", "a:frame@2"}));
}

TEST_F(SequenceOrderTest, WaitsThatNeverEndAndWaitsAlreadyOver) {
  a().StartSequence(a().After(std::numeric_limits<double>::quiet_NaN(), "nan"));
  a().StartSequence(a().After(std::numeric_limits<double>::infinity(), "infinity"));
  a().StartSequence(a().After(-std::numeric_limits<double>::infinity(), "minus infinity"));
  a().StartSequence(a().After(-5, "negative"));
  a().StartSequence(a().After(0, "zero"));
  Frames(600);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:minus infinity@1", "a:negative@1", "a:zero@1"}));
  EXPECT_EQ(a().runningSequences(), 2u);
}

TEST_F(SequenceOrderTest, AComponentDestroyedWhileItsSequencesWaitIsForgotten) {
  a().StartSequence(a().After(1, "a"));
  a().StartSequence(a().Every(WaitFor::FixedStep, "step", 1000));
  b().StartSequence(b().After(1, "b"));
  Frames(10);
  engine->scene().Destroy(a().object());
  actors[0] = nullptr;
  Frames(60);  // the sanitizers see any use of a's sequences after they are gone
  EXPECT_EQ(At(60), std::vector<std::string>{"b:b"});
  EXPECT_EQ(engine->scene().Find("a"), nullptr);
}

}  // namespace
}  // namespace cavetap
