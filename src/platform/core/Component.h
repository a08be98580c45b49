// Components: the pieces of behaviour attached to a GameObject. `Behaviour`
// is what the game's components derive from; the engine calls its virtual
// call points in the order documented in Engine.h.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace moto {

class Engine;
class GameObject;
class Transform;
class Collider;  // defined by the physics module

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Marked for destruction: gets no further calls, freed at the end of the frame.
  bool destroyPending() const { return destroyPending_; }
  bool awoken() const { return awoken_; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool destroyPending_ = false;
  bool awoken_ = false;
};

class Behaviour : public Component {
 public:
  // Call points, in the order the engine makes them (see Engine.h).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an active object, and not being destroyed: the engine calls it.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // Runs the coroutine at once up to its first wait; it then resumes after
  // each wait until it ends, it is stopped, or this object is deactivated or
  // destroyed. Disabling the component does not stop it.
  CoroutineHandle StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();

  // Operations reachable by name: button handlers and delayed calls bind to
  // these. Expose them in the constructor.
  void Expose(std::string name, std::function<void()> operation);
  // Runs the named operation; false (and a log line) when there is none.
  bool Call(std::string_view name);
  bool HasOperation(std::string_view name) const;

  // Calls the named operation (or the callable) after `delay` seconds of
  // scaled game time, unless cancelled or this object is gone by then.
  void Invoke(std::string_view name, float delay);
  void Invoke(std::function<void()> operation, float delay);
  void CancelInvoke();
  bool IsInvoking() const;

 private:
  friend class Engine;
  friend class GameObject;
  // The frame phases a type implements, so the engine's per-phase lists
  // hold only the behaviours that have something to do in them. A type
  // whose call point is Behaviour's own (empty) one does not implement it.
  enum Phase : std::uint8_t { kFixedUpdatePhase = 1, kUpdatePhase = 2, kLateUpdatePhase = 4, kAllPhases = 7 };
  template <class T>
  static constexpr std::uint8_t PhasesOf() {
    using Empty = void (Behaviour::*)();
    return (std::is_same_v<decltype(&T::FixedUpdate), Empty> ? 0 : kFixedUpdatePhase) |
           (std::is_same_v<decltype(&T::Update), Empty> ? 0 : kUpdatePhase) |
           (std::is_same_v<decltype(&T::LateUpdate), Empty> ? 0 : kLateUpdatePhase);
  }
  std::uint8_t phases_ = kAllPhases;  // added other than by AddComponent<T>: every phase
  bool enabled_ = true;
  bool started_ = false;
  std::map<std::string, std::function<void()>, std::less<>> operations_;
};

}  // namespace moto
