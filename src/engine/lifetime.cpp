/*
 * Both removals go through the scene's Destroy, one with a delay.
 */
#include "engine/lifetime.h"

#include "engine/scene.h"

namespace cavetap {

void Lifetime::Start() { scene().Destroy(object(), seconds); }

void Lifetime::RemoveNow() { scene().Destroy(object()); }

}  // namespace cavetap
