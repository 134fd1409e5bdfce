/*
 * Puts a player's press and a tool's call through the same test, TakesPresses, so both are refused
 * alike.
 */
#include "toolkit/button.h"

#include "engine/game_object.h"
#include "toolkit/canvas_group.h"

namespace cavetap {

bool Button::Press() {
  if (!TakesPresses(object())) return false;
  if (onClick) onClick();
  return true;
}

bool TakesPresses(const GameObject& control) {
  if (const auto* button = control.Get<Button>(); button != nullptr && !button->interactable) return false;
  // The walk starts at the control itself and covers its ancestors' groups; a disabled button on
  // an ancestor does not block.
  for (const GameObject* at = &control; at != nullptr; at = at->parent()) {
    if (const auto* group = at->Get<CanvasGroup>(); group != nullptr && !group->interactable) return false;
  }
  return true;
}

Inspector::Operation PressOf(GameObject* control, std::function<void()> action) {
  if (control != nullptr) {
    // This must stay a copy, because the operation below takes the action by move.
    if (auto* button = control->Get<Button>()) button->onClick = action;
  }
  return [control, action = std::move(action)](std::optional<std::string_view> argument) -> std::optional<std::string> {
    if (argument) return "this operation takes no argument";
    // Tested at each call, not when bound, so the control must outlive the operation.
    if (control != nullptr && !TakesPresses(*control)) return "its control is disabled";
    action();
    return std::nullopt;
  };
}

}  // namespace cavetap
