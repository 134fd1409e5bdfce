// The game scene (scene 0): every object, component and template of the game,
// with the references between components set as the scene is put together,
// from the game's data.
#pragma once

namespace cavetap {

class Scene;
struct GameData;

// `checkWiring`: whether to make sure that every widget, template and link the
// components name was set (a fault of this code, not of the data: a program
// that builds the scene many times over may check its first build only).
void BuildGameScene(Scene& scene, const GameData& data, bool checkWiring = true);

}  // namespace cavetap
