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
  // A dying component has left the scene's lists already, and its object is
  // about to free it: it must not be listed again.
  if (sequencing_ && !dying_) scene().idle_.push_back(this);
}

}  // namespace cavetap
