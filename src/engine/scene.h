// Scene: the live game world. It owns the tree of objects and, through them,
// every component; it runs their lifecycle steps in order (every wake before
// any start; starts before the component's first frame), places templates,
// destroys objects now or after a delay, and keeps the inspector through which
// the console reads the components.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/task.h"
#include "engine/template.h"

namespace cavetap {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine) : engine_(engine) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  // Runs every destroy step, then frees the whole tree.
  ~Scene();

  Engine& engine() const { return engine_; }
  TemplateLibrary& templates() { return templates_; }
  Inspector& inspector() { return inspector_; }
  const Inspector& inspector() const { return inspector_; }

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  std::span<const std::unique_ptr<GameObject>> roots() const { return roots_; }
  // The first object of that name, depth first, active or not.
  GameObject* Find(std::string_view name) const;

  // Places a copy of the template under `parent`, keeping the template's own
  // local placement; its components wake at once and start before the next frame.
  GameObject& Instantiate(const Template& source, GameObject& parent);
  // Called with the root of every copy placed from now on, before it wakes
  // (the view lays out what a template places).
  void OnPlaced(std::function<void(GameObject&)> hook) { placed_ = std::move(hook); }
  // Places a copy at the top level, at a world position.
  GameObject& InstantiateAt(const Template& source, Vec3 worldPosition);

  // Destroys the object and its children at the end of this frame, or once
  // `delaySeconds` of play have passed.
  void Destroy(GameObject& object, double delaySeconds = 0);

  // Live objects placed from the named template.
  std::size_t CountFromTemplate(std::string_view templateName) const;

  // What the components name as set by the scene (widgets, templates, links
  // to other components) and was left unset, as "Target.member", sorted.
  std::vector<std::string> Unwired() const;

  // Lifecycle, driven by the engine.
  void WakePending();
  void StartPending();
  void FixedUpdate();
  void Update();
  void ResumeSequences(Sequences::Phase phase);
  void Quit();
  void EndOfFrame();

 private:
  friend class GameObject;
  friend class Component;

  void Adopt(Component& component, bool updates, bool fixedUpdates);
  // Notes what a component's sequences wait for now, after it started one
  // (`starting`: it joins the components that run sequences if it was not one)
  // or after they resumed.
  void Schedule(Component& component, bool starting);
  // Its sequences were all stopped: it leaves the schedule at the end of this phase.
  void Stopped(Component& component);
  // The components whose sequences may be due in this phase, in the order they resume.
  void CollectDue(Sequences::Phase phase);
  // Whether the earliest alarm is due at the frame's play time.
  bool AlarmDue() const;
  // Components whose sequences have all ended leave the order at the end of a phase.
  void LetIdleGo();
  void MarkDestroying(GameObject& object);
  void DestroyMarked();
  // Takes the components out of one of the lists; the dying are mostly the newest.
  static void RemoveDying(std::vector<Component*>& list, const std::vector<Component*>& dying);
  GameObject& Place(const Template& source, GameObject* parent);

  Engine& engine_;
  std::function<void(GameObject&)> placed_;
  TemplateLibrary templates_;
  Inspector inspector_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;  // every live component, in creation order
  // The components that take per-frame or per-step calls.
  std::vector<Component*> updating_;
  std::vector<Component*> fixedUpdating_;
  // The schedule of the timed sequences: a frame visits only the components
  // that have one due. Those waiting for the next frame or fixed step are
  // listed; a wait for seconds is an alarm, the earliest first.
  struct Alarm {
    double at;
    Component* component;
    // The order of the heap: the earliest on top.
    static bool Later(const Alarm& one, const Alarm& other) { return one.at > other.at; }
  };
  std::vector<Component*> everyFrame_;
  std::vector<Component*> everyFixedStep_;
  std::vector<Alarm> alarms_;  // a heap; an alarm that is not its component's alarmAt_ any more is passed over
  std::vector<Component*> idle_;  // whose sequences may all have ended in this phase
  std::vector<Component*> due_;   // this phase's, reused
  std::uint64_t sequencingCount_ = 0;
  std::vector<Component*> toWake_;
  // Objects marked for destruction this frame, each with its whole subtree.
  std::vector<GameObject*> marked_;
  std::vector<Component*> toStart_;
  struct TimedDestroy {
    GameObject* object;
    double at;
  };
  std::vector<TimedDestroy> timedDestroys_;
  bool anyDestroying_ = false;
};

}  // namespace cavetap
