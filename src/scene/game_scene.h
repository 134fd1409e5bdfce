// The game scene (scene 0): every object, component and template of the game,
// with the references between components set as the scene is put together.
#pragma once

namespace cavetap {

class Scene;

void BuildGameScene(Scene& scene);

}  // namespace cavetap
