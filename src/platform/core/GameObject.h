// A named object of a scene: a Transform, a layer, an active flag and the
// components attached to it. Created and destroyed through the Engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace moto {

class Transform;

class GameObject final : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  // 0-31; physics and cameras filter by it.
  int layer() const { return layer_; }
  void SetLayer(int layer);
  std::string tag;

  Engine& engine() const { return *engine_; }
  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every parent active.
  bool activeInHierarchy() const;
  // Activating calls Awake (first time) and OnEnable of its enabled
  // behaviours and of its children's; deactivating calls OnDisable and stops
  // their coroutines.
  void SetActive(bool active);
  bool destroyPending() const { return destroyPending_; }

  // Adds a component. Awake and OnEnable run at once when the object is
  // active, unless the engine is building a scene or a DeferAwake batch is
  // open: then they run when the batch closes, after its fields were set.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its children depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its parents upwards.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // The tree as objects (the Transform's, for code that needs no Transform).
  GameObject* parentObject() const;
  int childObjectCount() const;
  GameObject& childObject(int index) const;

 private:
  friend class Engine;
  Component& Attach(std::unique_ptr<Component> component);

  Engine* engine_;
  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  int sceneHandle_ = 0;  // meaningful on root objects
  // activeInHierarchy as of the engine's activation count (any SetActive or
  // re-parenting anywhere starts it again).
  mutable std::uint64_t activeVersion_ = ~0ull;
  mutable bool activeCached_ = false;
  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
};

// --- templates ----------------------------------------------------------------

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  if constexpr (std::is_base_of_v<Behaviour, T>) component->phases_ = Behaviour::PhasesOf<T>();
  return static_cast<T&>(Attach(std::move(component)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (int i = 0, n = childObjectCount(); i < n; ++i)
    if (T* t = childObject(i).GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  out = GetComponents<T>();
  for (int i = 0, n = childObjectCount(); i < n; ++i) {
    auto more = childObject(i).GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* go = this; go; go = go->parentObject()) {
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace moto
