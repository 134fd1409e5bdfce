// Parts of a test scene: what a test makes to fill a part's definition (the
// saved state, the texts, numbered children, the manual), and how a test
// reaches the parts of a console game's scene, so that a test shows only the
// part it is about.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/scene.h"
#include "lang/game_texts.h"
#include "state/data_controller.h"
#include "test_support.h"
#include "toolkit/label.h"
#include "ui/manual_panel.h"

namespace cavetap::testing {

// The saved state on an object of its own, with the game's rules, as the game makes it.
inline DataController& AddData(Scene& scene) {
  return scene.CreateObject("DataController").Add<DataController>(scene.engine(), Data().tuning.rules);
}

// The game's own texts, on `holder`.
inline GameTexts& AddTexts(GameObject& holder, DataController& data) {
  return holder.Add<GameTexts>(data, Data().texts);
}

// N children of `parent` named `name` and their number ("Arrow0", "Arrow1", ...),
// but for the one at `missing`, left unset to see a part refuse to build.
template <std::size_t N>
std::array<GameObject*, N> AddChildren(GameObject& parent, std::string_view name,
                                       std::optional<std::size_t> missing = std::nullopt) {
  std::array<GameObject*, N> children{};
  for (std::size_t i = 0; i < N; ++i) {
    if (i != missing) children[i] = &parent.AddChild(std::string(name) + std::to_string(i));
  }
  return children;
}

// The same, each child carrying a label.
template <std::size_t N>
std::array<Label*, N> AddLabels(GameObject& parent, std::string_view name,
                                std::optional<std::size_t> missing = std::nullopt) {
  std::array<Label*, N> labels{};
  for (std::size_t i = 0; i < N; ++i) {
    if (i != missing) labels[i] = &parent.AddChild(std::string(name) + std::to_string(i)).Add<Label>();
  }
  return labels;
}

// The manual's parts around `panel` and its `lines`: its keys inside the panel,
// an empty intro template, and the intro's place and the settings on `shell`.
inline ManualPanelParts ManualParts(GameObject& shell, GameObject& panel, const std::array<Label*, 8>& lines,
                                    Tutorial& tutorial, const GameTexts& texts) {
  return {
      .panel = panel,
      .lines = lines,
      .keys = panel.AddChild("Keys").Add<Label>(),
      .intro = shell.scene().templates().Define("Intro", [](GameObject&) {}),
      .introParent = shell.AddChild("IntroParent"),
      .settingsPanel = shell.AddChild("Settings"),
      .tutorial = tutorial,
      .texts = texts,
  };
}

// The object of a console game's scene called `name`; the test stops when there is none.
inline GameObject& ObjectOf(ConsoleDriver& game, std::string_view name) {
  GameObject* object = game.engine().scene().Find(name);
  if (object == nullptr) throw std::logic_error("the scene has no object " + std::string(name));
  return *object;
}

// The component T on the object called `name`.
template <typename T>
T& PartOf(ConsoleDriver& game, std::string_view name) {
  T* part = ObjectOf(game, name).Get<T>();
  if (part == nullptr) throw std::logic_error("the object " + std::string(name) + " has no such part");
  return *part;
}

// The object a console name stands for ("SkillManager.purchase1pn").
inline GameObject& Exposed(ConsoleDriver& game, std::string_view consoleName) {
  const Inspector::Member* member = game.engine().scene().inspector().Find(consoleName);
  GameObject* const* object = member != nullptr ? std::get_if<GameObject*>(member) : nullptr;
  if (object == nullptr || *object == nullptr) {
    throw std::logic_error("the console sees no object " + std::string(consoleName));
  }
  return **object;
}

}  // namespace cavetap::testing
