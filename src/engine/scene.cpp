/*
 * Takes components from adoption to destruction through lists of raw pointers, while the object
 * tree holds the owning ones. A component is woken, exposed to the inspector, started, and then
 * updated while its object is active. Timed sequences take their own path: Schedule files what a
 * component waits for, CollectDue gathers those that may be due, and ResumeSequences runs them and
 * files them again. Destruction has two steps, a mark at once and the freeing in EndOfFrame, which
 * must purge the lists before the tree lets go of the objects.
 */
#include "engine/scene.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/constants.h"
#include "engine/engine.h"

namespace cavetap {

Scene::~Scene() {
  for (Component* component : components_) {
    if (!component->dying_) component->OnDestroy();
  }
  // Every timed sequence ends while every component is still there.
  for (Component* component : components_) component->StopSequences();
  components_.clear();
  roots_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name), parent);
  // Taken before the move empties `object`; the reference outlives any growth of the list, which
  // moves only the pointers.
  GameObject& created = *object;
  (parent != nullptr ? parent->children_ : roots_).push_back(std::move(object));
  return created;
}

GameObject* Scene::Find(std::string_view name) const {
  std::function<GameObject*(std::span<const std::unique_ptr<GameObject>>)> search =
      [&](std::span<const std::unique_ptr<GameObject>> nodes) -> GameObject* {
    for (const auto& node : nodes) {
      // Passing over a marked object lets a later one of the same name be found in the same frame.
      if (node->name() == name && !node->destroying()) return node.get();
      if (GameObject* found = search(node->children())) return found;
    }
    return nullptr;
  };
  return search(roots_);
}

GameObject& Scene::Place(const Template& source, GameObject* parent) {
  GameObject& root = CreateObject(source.name, parent);
  root.templateName_ = source.name;
  if (source.build) source.build(root);
  // The hook sees the finished tree, and the components wake only after it has run.
  if (placed_) placed_(root);
  WakePending();
  return root;
}

GameObject& Scene::Instantiate(const Template& source, GameObject& parent) { return Place(source, &parent); }

GameObject& Scene::InstantiateAt(const Template& source, Vec3 worldPosition) {
  // The components wake inside Place, so a Wake does not yet see `worldPosition`.
  GameObject& root = Place(source, nullptr);
  root.SetWorldPosition(worldPosition);
  return root;
}

void Scene::Destroy(GameObject& object, double delaySeconds) {
  if (delaySeconds <= 0) {
    MarkDestroying(object);
  } else {
    timedDestroys_.push_back({&object, engine_.time().Now() + delaySeconds});
  }
}

std::size_t Scene::CountFromTemplate(std::string_view templateName) const {
  std::size_t count = 0;
  std::function<void(std::span<const std::unique_ptr<GameObject>>)> visit =
      [&](std::span<const std::unique_ptr<GameObject>> nodes) {
        for (const auto& node : nodes) {
          // The children were marked along with the node, so the whole subtree is left out of the
          // count.
          if (node->destroying()) continue;
          if (node->templateName() == templateName) ++count;
          visit(node->children());
        }
      };
  visit(roots_);
  return count;
}

std::vector<std::string> Scene::Unwired() const {
  // A temporary inspector collects the wiring, so the scene's own is not touched.
  Inspector wiring;
  for (Component* component : components_) {
    if (!component->dying_) component->Expose(wiring);
  }
  return wiring.Unwired();
}

void Scene::Adopt(Component& component, bool updates, bool fixedUpdates) {
  components_.push_back(&component);
  if (updates) updating_.push_back(&component);
  if (fixedUpdates) fixedUpdating_.push_back(&component);
  toWake_.push_back(&component);
}

void Scene::WakePending() {
  // Waking may create more components; they wake in the same pass.
  for (std::size_t i = 0; i < toWake_.size(); ++i) {
    Component* component = toWake_[i];
    if (component->dying_ || component->woken_) continue;
    // Set before the call: a Wake that places a template enters WakePending again and walks the
    // same list.
    component->woken_ = true;
    component->Wake();
    component->Expose(inspector_);
    // Joined after Wake, so if A places B while waking, B is listed first and starts before A.
    toStart_.push_back(component);
  }
  toWake_.clear();
}

void Scene::StartPending() {
  while (!toStart_.empty()) {
    std::vector<Component*> starting;
    // A Start may place templates, which adds to toStart_; the swap keeps the list being walked
    // still, and the newcomers start in the next round.
    starting.swap(toStart_);
    for (Component* component : starting) {
      if (component->dying_ || component->started_) continue;
      component->started_ = true;
      component->Start();
    }
    WakePending();
  }
}

void Scene::FixedUpdate() {
  // Walked by index because a call may adopt components and reallocate the list. A newcomer is
  // reached too, but is skipped until it has started.
  for (std::size_t i = 0; i < fixedUpdating_.size(); ++i) {
    Component* component = fixedUpdating_[i];
    if (component->started_ && !component->dying_ && component->object().activeInHierarchy()) {
      component->FixedUpdate();
    }
  }
}

void Scene::Update() {
  for (std::size_t i = 0; i < updating_.size(); ++i) {
    Component* component = updating_[i];
    if (component->started_ && !component->dying_ && component->object().activeInHierarchy()) {
      component->Update();
    }
  }
}

void Scene::Schedule(Component& component, bool starting) {
  // A dying component's sequences never resume; it has left the lists, or leaves them at the frame's end.
  if (component.dying_) return;
  if (starting && !component.sequencing_) {
    // The number fixes its place in the resume order for as long as it runs sequences. With A at 1
    // and B at 2, A keeps 1 through every wait; once all of A's have ended and it was let go, its
    // next start gets 3.
    component.sequencing_ = true;
    component.sequencingSince_ = ++sequencingCount_;
  }
  const Sequences::Waits waits = component.sequences_.Pending();
  component.waits_ = waits;
  if (waits.frame && !component.listedEveryFrame_) {
    component.listedEveryFrame_ = true;
    everyFrame_.push_back(&component);
  }
  if (waits.fixedStep && !component.listedEveryFixedStep_) {
    component.listedEveryFixedStep_ = true;
    everyFixedStep_.push_back(&component);
  }
  // An earlier alarm stays in the heap and goes stale. If 5.0 is filed and a new sequence waits
  // until 3.0, both are in the heap and alarmAt_ is 3.0; after that one rings, 5.0 is filed
  // afresh.
  if (waits.at != component.alarmAt_) {
    component.alarmAt_ = waits.at;
    if (waits.at < std::numeric_limits<double>::infinity()) {
      alarms_.push_back({waits.at, &component});
      std::push_heap(alarms_.begin(), alarms_.end(), Alarm::Later);
    }
  }
  if (component.sequences_.empty()) idle_.push_back(&component);
}

bool Scene::AlarmDue() const {
  // The same test as a sequence's own: its wait is over at this play time.
  return !alarms_.empty() && engine_.time().Now() + kTimeSlackSeconds >= alarms_.front().at;
}

// sequencing_ stays set here, so a component that stops its sequences and starts another before
// the phase ends keeps its place.
void Scene::Stopped(Component& component) {
  // A dying component has left the lists already, and its object is about to free it.
  if (component.sequencing_ && !component.dying_) idle_.push_back(&component);
}

void Scene::CollectDue(Sequences::Phase phase) {
  due_.clear();
  if (phase == Sequences::Phase::FixedStep) {
    for (Component* component : everyFixedStep_) {
      if (component->waits_.fixedStep) due_.push_back(component);
    }
  } else {
    for (Component* component : everyFrame_) {
      if (component->waits_.frame) due_.push_back(component);
    }
    while (AlarmDue()) {
      std::pop_heap(alarms_.begin(), alarms_.end(), Alarm::Later);
      const Alarm alarm = alarms_.back();
      alarms_.pop_back();
      if (alarm.component->alarmAt_ != alarm.at) continue;
      // Its alarm has left the heap, so alarmAt_ must say so. A wait of zero seconds filed earlier
      // in this frame is popped here but not over until the next frame; Schedule must see its
      // unchanged time as new, or it would never ring again.
      alarm.component->alarmAt_ = std::numeric_limits<double>::infinity();
      due_.push_back(alarm.component);
    }
  }
  if (due_.size() > 1) {
    std::sort(due_.begin(), due_.end(),
              [](const Component* one, const Component* other) { return one->sequencingSince_ < other->sequencingSince_; });
    // A component with one sequence waiting for a frame and another for seconds can be gathered
    // twice; the sort has put the two side by side.
    due_.erase(std::unique(due_.begin(), due_.end()), due_.end());
  }
}

void Scene::ResumeSequences(Sequences::Phase phase) {
  // Most frames and fixed steps have nothing due.
  if (idle_.empty()) {
    // This way out is open only while idle_ is empty, as LetIdleGo below has to clear it.
    if (phase == Sequences::Phase::FixedStep ? everyFixedStep_.empty()
                                             : everyFrame_.empty() && !AlarmDue()) {
      return;
    }
  }
  CollectDue(phase);
  // A sequence started while these run waits at least for the next frame (or
  // step): it is none of them. One stopped before its turn does not go on.
  for (Component* component : due_) {
    if (component->dying_) continue;
    component->sequences_.Resume(phase, engine_.time());
    Schedule(*component, false);
  }
  const auto unlist = [](std::vector<Component*>& list, bool Component::*listed, bool Sequences::Waits::*waits) {
    // Done after the resumes have renewed waits_, so a sequence that waits frame after frame keeps
    // its entry. The flag is cleared with the entry, or Schedule would not list the component
    // again.
    std::erase_if(list, [&](Component* c) {
      if (c->waits_.*waits) return false;
      c->*listed = false;
      return true;
    });
  };
  if (phase == Sequences::Phase::FixedStep) {
    unlist(everyFixedStep_, &Component::listedEveryFixedStep_, &Sequences::Waits::fixedStep);
  } else {
    unlist(everyFrame_, &Component::listedEveryFrame_, &Sequences::Waits::frame);
  }
  LetIdleGo();
}

void Scene::LetIdleGo() {
  for (Component* component : idle_) {
    // Checked again because it may have started a sequence since it was noted as idle.
    if (component->sequencing_ && component->sequences_.empty()) component->sequencing_ = false;
  }
  idle_.clear();
}

void Scene::Quit() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i]->dying_) components_[i]->Quit();
  }
}

void Scene::EndOfFrame() {
  const double now = engine_.time().Now();
  for (std::size_t i = 0; i < timedDestroys_.size(); ++i) {
    // The slack absorbs rounding: 0.1 + 0.2 gives slightly more than 0.3, yet is due when the
    // clock reads 0.3. The entry itself is removed by DestroyMarked.
    if (timedDestroys_[i].at <= now + 1e-9) MarkDestroying(*timedDestroys_[i].object);
  }
  if (anyDestroying_) DestroyMarked();
}

void Scene::MarkDestroying(GameObject& object) {
  // An object is listed once however often it is destroyed. A child marked before its parent
  // leaves both listed, which DestroyMarked sorts out.
  if (!object.destroying_) marked_.push_back(&object);
  std::function<void(GameObject&)> mark = [&](GameObject& node) {
    node.destroying_ = true;
    for (const auto& child : node.children_) mark(*child);
  };
  mark(object);
  anyDestroying_ = true;
}

void Scene::RemoveDying(std::vector<Component*>& list, const std::vector<Component*>& dying) {
  // For many, one pass over the list by the dying_ flag; for a few, a search from the back for
  // each.
  if (dying.size() > 8) {
    std::erase_if(list, [](const Component* c) { return c->dying_; });
    return;
  }
  for (const Component* component : dying) {
    const auto found = std::find(list.rbegin(), list.rend(), component);
    // Turns the reverse iterator into a forward one to the same element: base() alone points one
    // past it.
    if (found != list.rend()) list.erase(std::next(found).base());
  }
}

void Scene::DestroyMarked() {
  // Reset before OnDestroy runs, so that an object destroyed from there waits for the next
  // EndOfFrame.
  anyDestroying_ = false;
  // Only the subtrees that were marked are visited: the scene holds thousands of
  // objects and effects are destroyed many times a second. A marked object under
  // another marked one goes with that one.
  std::vector<GameObject*> tops;
  for (GameObject* object : marked_) {
    bool under = false;
    for (const GameObject* above = object->parent_; above != nullptr && !under; above = above->parent_) {
      under = above->destroying_;
    }
    if (!under) tops.push_back(object);
  }
  marked_.clear();

  // Destroy steps run while the whole tree still stands.
  std::vector<Component*> dying;
  std::function<void(GameObject&)> farewell = [&](GameObject& node) {
    for (const auto& child : node.children_) farewell(*child);
    for (const auto& component : node.components_) {
      if (component->dying_) continue;
      // Set before OnDestroy, so that Schedule ignores a sequence started in it.
      component->dying_ = true;
      dying.push_back(component.get());
      component->OnDestroy();
      inspector_.Forget(*component);
    }
  };
  for (GameObject* top : tops) farewell(*top);

  // Must come before the objects are freed below, or these lists would keep dangling pointers.
  for (auto* list : {&components_, &updating_, &fixedUpdating_, &everyFrame_, &everyFixedStep_, &toWake_, &toStart_}) {
    RemoveDying(*list, dying);
  }
  const auto isDying = [](const Component* c) { return c->dying_; };
  std::erase_if(idle_, isDying);
  if (std::erase_if(alarms_, [&](const Alarm& alarm) { return isDying(alarm.component); }) > 0) {
    // Erasing from the middle breaks the heap order that AlarmDue relies on.
    std::make_heap(alarms_.begin(), alarms_.end(), Alarm::Later);
  }
  // Drops the delays that have just run out and those of objects destroyed sooner by another call.
  std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return t.object->destroying_; });

  for (GameObject* top : tops) {
    auto& siblings = top->parent_ != nullptr ? top->parent_->children_ : roots_;
    const auto found = std::find_if(siblings.rbegin(), siblings.rend(),
                                    [&](const std::unique_ptr<GameObject>& node) { return node.get() == top; });
    if (found != siblings.rend()) siblings.erase(std::next(found).base());
  }
}

}  // namespace cavetap
