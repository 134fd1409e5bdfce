// Component: a piece of game behaviour attached to a scene object. Each
// lifecycle step is optional: wake (once, when the object is created, before
// any start), start (once, before the component's first frame), update (every
// frame while the object is active), fixed update (every fixed step while
// active), quit (when the application quits) and destroy (when the object goes).
// A component owns its timed sequences; they die with it.
#pragma once

#include "engine/task.h"

namespace cavetap {

class Engine;
class GameObject;
class Inspector;
class Scene;

class Component {
 public:
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& object() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;

  virtual void Wake() {}
  virtual void Start() {}
  // Only components whose class overrides these are called for them, so idle
  // widgets cost nothing per frame.
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void Quit() {}
  virtual void OnDestroy() {}

  // Names the fields and operations that the console may read and call.
  virtual void Expose(Inspector&) {}

  // Takes a sequence that has just run its first step.
  void StartSequence(Task task);
  void StopSequences() { sequences_.StopAll(); }
  std::size_t runningSequences() const { return sequences_.size(); }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* object_ = nullptr;
  Sequences sequences_;
  bool woken_ = false;
  bool started_ = false;
  bool dying_ = false;
  bool sequencing_ = false;  // listed with the scene's components that run sequences
};

}  // namespace cavetap
