// GameObject: a named node of the scene tree. It has an active flag, a parent
// and children, a local position and scale (its world placement follows from
// its parents'), and the components attached to it, which it owns.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/vec3.h"

namespace cavetap {

class Scene;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name, GameObject* parent);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  Scene& scene() const { return scene_; }
  GameObject* parent() const { return parent_; }
  std::span<const std::unique_ptr<GameObject>> children() const { return children_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active) { active_ = active; }

  Vec3 localPosition{};
  Vec3 localScale = Vec3::One();
  Vec3 WorldPosition() const;
  Vec3 WorldScale() const;
  void SetWorldPosition(Vec3 world);

  GameObject& AddChild(std::string name);
  GameObject* FindChild(std::string_view name) const;

  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    // A class that overrides a step names it as its own; one that does not
    // names Component's, and needs no call for it.
    constexpr bool updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    constexpr bool fixedUpdates = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component), updates, fixedUpdates);
    return added;
  }

  template <typename T>
  T* Get() const {
    for (const auto& component : components_) {
      if (auto* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
  }

  std::span<const std::unique_ptr<Component>> components() const { return components_; }

  // The template this object was placed from, empty for scene objects.
  const std::string& templateName() const { return templateName_; }
  // True once destruction is asked for; the object goes at the end of the frame.
  bool destroying() const { return destroying_; }

 private:
  friend class Scene;

  void Attach(std::unique_ptr<Component> component, bool updates, bool fixedUpdates);

  Scene& scene_;
  std::string name_;
  GameObject* parent_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string templateName_;
  bool active_ = true;
  bool destroying_ = false;
};

}  // namespace cavetap
