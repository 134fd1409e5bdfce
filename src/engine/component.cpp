/*
 * Reaches the scene and engine through the owning object, so nothing here may run before object_
 * is set, and reports sequence starts and stops to the scene.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace cavetap {

Scene& Component::scene() const { return object_->scene(); }

Engine& Component::engine() const { return object_->scene().engine(); }

void Component::StartSequence(Task task) {
  sequences_.Start(std::move(task), engine().time());
  if (!sequences_.empty()) scene().Schedule(*this, true);
}

void Component::StopSequences() {
  sequences_.StopAll();
  scene().Stopped(*this);
}

}  // namespace cavetap
