#include "engine/game_object.h"

#include "engine/scene.h"

namespace cavetap {

GameObject::GameObject(Scene& scene, std::string name, GameObject* parent)
    : scene_(scene), name_(std::move(name)), parent_(parent) {}

GameObject::~GameObject() {
  // Children first, then this object's own components. A sequence's last
  // steps (its locals' destructors) may still use its component, so every
  // sequence ends while all the object's components are whole.
  children_.clear();
  for (const auto& component : components_) component->StopSequences();
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* node = this; node != nullptr; node = node->parent_) {
    if (!node->active_) return false;
  }
  return true;
}

Vec3 GameObject::WorldPosition() const {
  if (parent_ == nullptr) return localPosition;
  return parent_->WorldPosition() + parent_->WorldScale() * localPosition;
}

Vec3 GameObject::WorldScale() const {
  if (parent_ == nullptr) return localScale;
  return parent_->WorldScale() * localScale;
}

void GameObject::SetWorldPosition(Vec3 world) {
  if (parent_ == nullptr) {
    localPosition = world;
    return;
  }
  localPosition = (world - parent_->WorldPosition()) / parent_->WorldScale();
}

GameObject& GameObject::AddChild(std::string name) { return scene_.CreateObject(std::move(name), this); }

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component, bool updates, bool fixedUpdates) {
  component->object_ = this;
  scene_.Adopt(*component, updates, fixedUpdates);
  components_.push_back(std::move(component));
}

}  // namespace cavetap
