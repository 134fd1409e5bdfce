/*
 * Checks the order in which a scene and its engine call components: wake, start, fixed steps,
 * updates, quit and destroy. Most tests build a scene from probes that append each call to a
 * shared list, launch it, clear the list and compare what the next step adds. Destroying and
 * reloading are only requests until the frame ends, so several tests look both before and after a
 * frame. The last ones cover wiping the store and reporting unset members.
 */
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace cavetap {
namespace {

using Calls = std::vector<std::string>;

// Records every lifecycle step it gets, tagged with its name.
class Probe : public Component {
 public:
  Probe(Calls& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
  void Wake() override { calls_.push_back(name_ + ".wake"); }
  void Start() override { calls_.push_back(name_ + ".start"); }
  void Update() override { calls_.push_back(name_ + ".update"); }
  void FixedUpdate() override { calls_.push_back(name_ + ".fixed"); }
  void Quit() override { calls_.push_back(name_ + ".quit"); }
  void OnDestroy() override { calls_.push_back(name_ + ".destroy"); }

 private:
  // Refers to the test's own list, which each test declares before the engine so that it outlives
  // the probes.
  Calls& calls_;
  std::string name_;
};

TEST(Scene, LoadWakesEveryComponentBeforeAnyStartsAndRunsNoFrame) {
  Calls calls;
  auto engine = testing::MakeEngine([&](Scene& scene) {
    scene.CreateObject("a").Add<Probe>(calls, "a");
    scene.CreateObject("b").Add<Probe>(calls, "b");
  });
  engine->Launch();
  // Both wakes come before the first start, so a Start may rely on every other component of the
  // loaded scene being awake.
  EXPECT_EQ(calls, (Calls{"a.wake", "b.wake", "a.start", "b.start"}));
}

TEST(Scene, FrameRunsDueFixedStepsThenUpdates) {
  Calls calls;
  auto engine = testing::MakeEngine([&](Scene& scene) { scene.CreateObject("p").Add<Probe>(calls, "p"); });
  engine->Launch();
  calls.clear();
  // 1/60 s frames against 0.02 s steps: none due after the first frame, one after the second.
  engine->RunFrame();
  EXPECT_EQ(calls, (Calls{"p.update"}));
  calls.clear();
  engine->RunFrame();
  EXPECT_EQ(calls, (Calls{"p.fixed", "p.update"}));
  // Two frames have already run, so these 58 complete the second.
  for (int i = 0; i < 58; ++i) engine->RunFrame();
  EXPECT_EQ(engine->time().fixedIndex(), 50u);  // one second: 60 frames, 50 fixed steps
}

TEST(Scene, InactiveObjectsGetNoUpdates) {
  Calls calls;
  GameObject* parent = nullptr;
  auto engine = testing::MakeEngine([&](Scene& scene) {
    parent = &scene.CreateObject("parent");
    parent->AddChild("child").Add<Probe>(calls, "child");
  });
  engine->Launch();
  // Only the parent is switched off; the child falls silent because an inactive ancestor is
  // enough.
  parent->SetActive(false);
  calls.clear();
  engine->RunFrame();
  engine->RunFrame();
  EXPECT_TRUE(calls.empty());
}

TEST(Scene, PlacedTemplateWakesAtOnceAndStartsBeforeItsFirstFrame) {
  Calls calls;
  Scene* live = nullptr;
  const Template* probe = nullptr;
  GameObject* parent = nullptr;
  auto engine = testing::MakeEngine([&](Scene& scene) {
    live = &scene;
    parent = &scene.CreateObject("parent");
    parent->localPosition = {1, 2, 0};
    parent->localScale = {2, 2, 1};
    probe = &scene.templates().Define("Probe", [&](GameObject& root) {
      root.localPosition = {1, 1, 0};
      root.Add<Probe>(calls, "t");
    });
  });
  engine->Launch();
  GameObject& placed = live->Instantiate(*probe, *parent);
  EXPECT_EQ(calls, (Calls{"t.wake"}));
  // The parent's position plus its scale times the template's own: (1, 2) + 2 x (1, 1) = (3, 4).
  EXPECT_EQ(placed.WorldPosition(), (Vec3{3, 4, 0}));  // keeps its own local placement
  engine->RunFrame();
  EXPECT_EQ(calls, (Calls{"t.wake", "t.start", "t.update"}));

  // Without a parent, the given point replaces the template's own (1, 1) instead of being added to
  // it.
  GameObject& atPoint = live->InstantiateAt(*probe, {5, 6, 0});
  EXPECT_EQ(atPoint.parent(), nullptr);
  EXPECT_EQ(atPoint.WorldPosition(), (Vec3{5, 6, 0}));
  EXPECT_EQ(live->CountFromTemplate("Probe"), 2u);
}

TEST(Scene, DestroyRemovesTheSubtreeAtTheEndOfTheFrameOrAfterADelay) {
  Calls calls;
  Scene* live = nullptr;
  GameObject* now = nullptr;
  GameObject* later = nullptr;
  auto engine = testing::MakeEngine([&](Scene& scene) {
    live = &scene;
    now = &scene.CreateObject("now");
    now->AddChild("child").Add<Probe>(calls, "child");
    later = &scene.CreateObject("later");
    later->Add<Probe>(calls, "later");
  });
  engine->Launch();
  // Marks the object and hides it from Find at once, but its subtree lives to the end of the
  // frame: the child still gets one update before its destroy.
  live->Destroy(*now);
  live->Destroy(*later, 0.5);
  EXPECT_TRUE(now->destroying());
  EXPECT_EQ(live->Find("now"), nullptr) << "an object on its way out is no longer found";
  calls.clear();
  engine->RunFrame();
  EXPECT_EQ(live->Find("now"), nullptr);
  EXPECT_EQ(live->Find("child"), nullptr);
  EXPECT_EQ(calls, (Calls{"child.update", "later.update", "child.destroy"}));
  // One frame has run since the request, so these 28 make 29, just short of the half second.
  for (int i = 0; i < 28; ++i) engine->RunFrame();  // 29 frames: 0.483 s
  EXPECT_NE(live->Find("later"), nullptr);
  engine->RunFrame();  // 0.5 s
  EXPECT_EQ(live->Find("later"), nullptr);
}

TEST(Scene, ReloadBuildsTheSceneAfreshAtTheEndOfTheFrame) {
  Calls calls;
  int builds = 0;
  auto engine = testing::MakeEngine([&](Scene& scene) {
    ++builds;
    scene.CreateObject("p").Add<Probe>(calls, "p" + std::to_string(builds));
  });
  engine->Launch();
  calls.clear();
  engine->LoadScene(0);
  engine->RunFrame();
  // The old scene finishes its frame before it is destroyed, and only then is the new one built.
  // The new probe wakes and starts in that same frame but gets no update until the next.
  EXPECT_EQ(calls, (Calls{"p1.update", "p1.destroy", "p2.wake", "p2.start"}));
}

TEST(Scene, QuitRunsQuitStepsThenDestroysEverything) {
  Calls calls;
  auto engine = testing::MakeEngine([&](Scene& scene) { scene.CreateObject("p").Add<Probe>(calls, "p"); });
  engine->Launch();
  calls.clear();
  engine->Quit();
  EXPECT_FALSE(engine->running());
  // Quit comes while the object still exists, ahead of any destroy.
  EXPECT_EQ(calls, (Calls{"p.quit", "p.destroy"}));
}

TEST(Scene, WipeAndReloadKeepsNothingTheOldSceneWroteInItsLastFrame) {
  class LateWriter : public Component {
   public:
    void Update() override { engine().store().SetInt("late", 1); }
  };
  auto engine = testing::MakeEngine([](Scene& scene) { scene.CreateObject("w").Add<LateWriter>(); });
  engine->Launch();
  engine->store().SetInt("old", 1);
  engine->WipeStoreAndReload();
  EXPECT_FALSE(engine->store().HasKey("old"));
  // The old scene's writer sets its key in this frame's update, after the wipe above, so the store
  // has to be cleared again before the new scene takes over. The new writer has not updated yet
  // and can't have set the key.
  engine->RunFrame();
  EXPECT_FALSE(engine->store().HasKey("late"));
}

// Names a widget, a link and a widget of its own, each of which may be left unset.
class Wired : public Component {
 public:
  GameObject* panel = nullptr;
  const Component* partner = nullptr;
  GameObject* clone = nullptr;  // made while playing
  void Expose(Inspector& inspector) override {
    inspector.Expose("Wired", *this).Widget("panel", panel).Link("partner", partner).Made("clone", clone);
  }
};

TEST(Scene, UnwiredNamesWhatTheSceneLeftUnsetButNotWhatAComponentMakesItself) {
  Wired* wired = nullptr;
  auto engine = testing::MakeEngine([&](Scene& scene) { wired = &scene.CreateObject("w").Add<Wired>(); });
  engine->Launch();
  Scene& scene = engine->scene();
  EXPECT_EQ(scene.Unwired(), (std::vector<std::string>{"Wired.panel", "Wired.partner"}));
  // Set after launch, yet the next call sees it: the report follows the fields as they are now,
  // not as they were when the scene loaded.
  wired->panel = &wired->object();
  EXPECT_EQ(scene.Unwired(), (std::vector<std::string>{"Wired.partner"}));
  // Any non-null component counts as wired, even the component itself.
  wired->partner = wired;
  EXPECT_TRUE(scene.Unwired().empty());
  EXPECT_NE(scene.inspector().Find("Wired.clone"), nullptr) << "the console still sees it";
}

}  // namespace
}  // namespace cavetap
