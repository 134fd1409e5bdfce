/*
 * Checks that a press runs its action only while the button and both canvas groups above it take
 * input. The fixture builds the nested controls in a scene on the in-memory store and keeps
 * pointers to them. A player's press goes through the button, a tool's through the operation that
 * PressOf returned, and both add to one counter, which shows who got through.
 */
#include "toolkit/button.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "test_support.h"
#include "toolkit/canvas_group.h"

namespace cavetap {
namespace {

// A button inside a panel inside a screen, each able to switch input off.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = testing::MakeEngine([this](Scene& scene) {
      GameObject& screen = scene.CreateObject("Screen");
      screenGroup = &screen.Add<CanvasGroup>();
      GameObject& panel = screen.AddChild("Panel");
      panelGroup = &panel.Add<CanvasGroup>();
      control = &panel.AddChild("Button");
      button = &control->Add<Button>();
    });
    engine->Launch();
    // PressOf does two jobs here: it ties the action to the button, so that Press() runs it, and
    // returns an operation that a tool can call.
    operation = PressOf(control, [this] { ++pressed; });
  }

  std::unique_ptr<Engine> engine;
  CanvasGroup* screenGroup = nullptr;
  CanvasGroup* panelGroup = nullptr;
  GameObject* control = nullptr;
  Button* button = nullptr;
  Inspector::Operation operation;
  int pressed = 0;
};

TEST_F(ButtonTest, APressGetsThroughOnlyWhileTheButtonAndEveryGroupAboveItTakeInput) {
  struct Case {
    const char* what;
    bool button, panel, screen;
  };
  const Case cases[] = {
      {"all on", true, true, true},
      {"the button disabled", false, true, true},
      {"its panel switched off", true, false, true},
      {"the screen switched off", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button->interactable = c.button;
    panelGroup->interactable = c.panel;
    screenGroup->interactable = c.screen;
    const bool takes = c.button && c.panel && c.screen;
    pressed = 0;
    EXPECT_EQ(button->Press(), takes);
    EXPECT_EQ(pressed, takes ? 1 : 0) << "the player's press";
    const auto refused = operation(std::nullopt);
    EXPECT_EQ(refused.has_value(), !takes) << "a tool's call, as the control would";
    if (refused) {
      EXPECT_EQ(*refused, "its control is disabled");
    }
    EXPECT_EQ(pressed, takes ? 2 : 0);
  }
}

TEST_F(ButtonTest, AnOperationWithoutAControlIsItsActionAlone) {
  // With no control there is nothing to switch the operation off. An argument is refused before
  // the action runs, so two calls leave the counter at 1.
  const auto plain = PressOf(nullptr, [this] { ++pressed; });
  EXPECT_EQ(plain(std::nullopt), std::nullopt);
  EXPECT_EQ(plain(std::string_view("5")), std::optional<std::string>("this operation takes no argument"));
  EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace cavetap
