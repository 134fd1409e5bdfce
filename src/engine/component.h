// Component: a piece of game behaviour attached to a scene object. Each
// lifecycle step is optional: wake (once, when the object is created, before
// any start), start (once, before the component's first frame), update (every
// frame while the object is active), fixed update (every fixed step while
// active), quit (when the application quits) and destroy (when the object goes).
// A component owns its timed sequences; they die with it.
#pragma once

#include <cstdint>
#include <limits>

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
  void StopSequences();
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
  // Running sequences, in the scene's schedule: `sequencingSince_` orders the
  // components whose sequences resume in one frame (the first to run one goes
  // first); the rest says where the scene looks for it.
  bool sequencing_ = false;
  bool listedEveryFrame_ = false;      // in the scene's list of those waiting for the next frame
  bool listedEveryFixedStep_ = false;  // the same for the next fixed step
  Sequences::Waits waits_{};           // what its sequences wait for, as the scene last heard
  std::uint64_t sequencingSince_ = 0;
  double alarmAt_ = std::numeric_limits<double>::infinity();  // its alarm in the scene's schedule; infinity: none
};

}  // namespace cavetap
