/*
 * Turns a key into the inspector operation its table entry names, and runs it.
 */
#include "desktop/hotkeys.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/scene.h"

namespace cavetap {

bool PressHotkey(Engine& engine, SDL_Keycode key) {
  const auto hotkey = std::find_if(kHotkeys.begin(), kHotkeys.end(), [key](const Hotkey& each) { return each.key == key; });
  if (hotkey == kHotkeys.end() || !engine.running()) return false;
  const Inspector::Member* member = engine.scene().inspector().Find(hotkey->operation);
  const auto* operation = member != nullptr ? std::get_if<Inspector::Operation>(member) : nullptr;
  // The operation answers with a value when it refuses, so an empty answer counts as success.
  return operation != nullptr && !(*operation)(std::nullopt).has_value();
}

}  // namespace cavetap
