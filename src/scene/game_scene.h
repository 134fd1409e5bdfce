// The game scene (scene 0): every object, component and template of the game,
// with the references between components set as the scene is put together,
// from the game's data.
#pragma once

namespace cavetap {

class Scene;
struct GameData;

void BuildGameScene(Scene& scene, const GameData& data);

}  // namespace cavetap
