// The shell's parts refuse to be made with a part missing, and the tutorial
// moves only from the step it stands at, within its six.
#include "ui/tutorial.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "lang/game_texts.h"
#include "state/data_controller.h"
#include "scene_parts.h"
#include "toolkit/label.h"
#include "ui/manual_panel.h"

namespace cavetap {
namespace {

// The six arrows of a small scene, and its tutorial, made on launch.
struct TutorialScene {
  std::unique_ptr<Engine> engine;
  DataController* data = nullptr;
  std::array<GameObject*, kTutorialSteps> arrows{};
  Tutorial* tutorial = nullptr;

  TutorialScene() {
    engine = testing::MakeEngine([this](Scene& scene) {
      data = &testing::AddData(scene);
      GameObject& shell = scene.CreateObject("InterfaceManager");
      arrows = testing::AddChildren<kTutorialSteps>(shell, "Arrow");
      for (GameObject* arrow : arrows) arrow->SetActive(false);
      tutorial = &shell.Add<Tutorial>(*data, TutorialParts{.arrows = arrows});
    });
    engine->Launch();
  }
  std::string Shown() const {
    std::string shown;
    for (const GameObject* arrow : arrows) shown += arrow->activeSelf() ? "1" : "0";
    return shown;
  }
};

TEST(ShellParts, APartLeftUnsetRefusesToBuild) {
  for (int missing = 0; missing < kTutorialSteps; ++missing) {
    SCOPED_TRACE(missing);
    auto engine = testing::MakeEngine([missing](Scene& scene) {
      auto& data = testing::AddData(scene);
      GameObject& shell = scene.CreateObject("InterfaceManager");
      auto arrows = testing::AddChildren<kTutorialSteps>(shell, "Arrow", missing);
      EXPECT_THROW(shell.Add<Tutorial>(data, TutorialParts{.arrows = arrows}), std::logic_error);
      EXPECT_EQ(shell.Get<Tutorial>(), nullptr) << "nothing half made is left";

      const auto lines = testing::AddLabels<8>(shell, "Line", missing);
      arrows[missing] = &shell.AddChild("Arrow");
      auto& tutorial = shell.Add<Tutorial>(data, TutorialParts{.arrows = arrows});
      const ManualPanelParts parts =
          testing::ManualParts(shell, shell.AddChild("Manual"), lines, tutorial, testing::AddTexts(shell, data));
      EXPECT_THROW(shell.Add<ManualPanel>(data, parts), std::logic_error);
    });
    engine->Launch();
  }
}

TEST(ShellParts, TheTutorialMovesOnlyFromTheStepItStandsAt) {
  TutorialScene scene;
  EXPECT_EQ(scene.data->TutorialStep, kTutorialSteps) << "it never survives a restart";
  scene.tutorial->Restart();
  EXPECT_EQ(scene.Shown(), "100000");
  struct Case {
    std::int32_t from;
    std::int32_t step;  // where the tutorial stands afterwards
    const char* shown;
  };
  const Case cases[] = {
      {1, 0, "100000"},   // not where it stands
      {-1, 0, "100000"},  // no step before the first
      {0, 1, "010000"},
      {0, 1, "010000"},   // once only
      {1, 2, "001000"},
      {2, 3, "000100"},
      {3, 4, "000010"},
      {4, 5, "000001"},
      {5, 5, "000001"},   // the last arrow goes with its own purchase, not by a step
  };
  for (const Case& c : cases) {
    scene.tutorial->Advance(c.from);
    EXPECT_EQ(scene.data->TutorialStep, c.step) << "from " << c.from;
    EXPECT_EQ(scene.Shown(), c.shown) << "from " << c.from;
  }
}

}  // namespace
}  // namespace cavetap
