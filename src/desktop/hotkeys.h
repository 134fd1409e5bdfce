// Hotkeys: the window's keys for the game's controls. Each key does what its
// control's press does, through the same operation the control is bound to
// (so a disabled control refuses it too): B the build panel, S the shop, D the
// daily missions, T the statistics, Left and Right the stage arrows, 1 and 2
// the time and tap skills, 3 the recharge video. Escape is the back key and
// Space a tap at the centre of the field; the window handles those two as a
// pointer and a back press. A key held down does not repeat.
#pragma once

#include <SDL.h>

#include <array>
#include <string_view>

namespace cavetap {

class Engine;

struct Hotkey {
  SDL_Keycode key;
  std::string_view operation;  // TARGET.OPERATION, as the console calls it
};

inline constexpr std::array<Hotkey, 9> kHotkeys = {{
    {SDLK_b, "Interface.Createpn"},
    {SDLK_s, "Interface.Shoppn"},
    {SDLK_d, "Interface.Dailypn"},
    {SDLK_t, "Interface.Countpn"},
    {SDLK_LEFT, "InstateManager.LeftButton"},
    {SDLK_RIGHT, "InstateManager.RightButton"},
    {SDLK_1, "SkillManager.SkillTimeBt"},
    {SDLK_2, "SkillManager.SkillClickBt"},
    {SDLK_3, "AdmobReward.ShowRewardedAd_Recharge"},
}};

// Runs the operation of `key` in the running scene; false when the key has
// none, or its control refused the press.
bool PressHotkey(Engine& engine, SDL_Keycode key);

}  // namespace cavetap
