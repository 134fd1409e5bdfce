/*
 * Asks the scene to destroy the owning object, with timesD as the delay from Start.
 */
#include "engine/destro.h"

#include "engine/scene.h"

namespace cavetap {

void Destro::Start() { scene().Destroy(object(), timesD); }

void Destro::DestroyBt() { scene().Destroy(object()); }

}  // namespace cavetap
