/*
 * Keeps an object's name, layer, active flag and components, and gives behaviours their enable
 * switch, coroutines, named operations and delayed calls. Cached lookups depend on counters in the
 * engine: a rename or a changed active flag raises one, and answers stored under the old count are
 * worked out again. Waking new components and activation callbacks are left to the engine, timed
 * work to its coroutine scheduler, which is given the behaviour as the owner.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace moto {

// The Transform does not go through Attach, so ComponentAttached is not called for it and it is
// marked awoken here. Being first in the list makes it the last destroyed.
GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  t->awoken_ = true;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Newest first, so a component never outlives what it was added after;
  // the Transform goes last.
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::parentObject() const {
  const Transform* parent = transform_->parent();
  return parent ? &parent->gameObject() : nullptr;
}

int GameObject::childObjectCount() const { return transform_->childCount(); }

// The index is not checked here; callers keep it from 0 to childObjectCount() - 1.
GameObject& GameObject::childObject(int index) const { return transform_->children()[index]->gameObject(); }

void GameObject::SetName(std::string name) {
  name_ = std::move(name);
  ++engine_->namesVersion_;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning(Str("layer ", layer, " of \"", name_, "\" is outside 0-31; kept at ", layer_));
    return;
  }
  layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
  if (activeVersion_ == engine_->activationVersion_) return activeCached_;
  bool active = true;
  // Stops at the first inactive object on the way up, since one is enough to decide.
  for (const Transform* t = transform_; t && active; t = t->parent()) active = t->gameObject().activeSelf_;
  activeCached_ = active;
  activeVersion_ = engine_->activationVersion_;
  return active;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  const bool before = activeInHierarchy();
  activeSelf_ = active;
  // The count must rise between the two queries, or the second would return the first one's cached
  // answer. Under an inactive parent both are false, so flipping the flag there triggers no
  // callbacks.
  ++engine_->activationVersion_;
  const bool after = activeInHierarchy();
  if (before != after && !destroyPending_) engine_->ActivationChanged(*this, after);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Set before ComponentAttached, because Awake may run inside that call and use its object.
  c.gameObject_ = this;
  c.destroyPending_ = destroyPending_;
  components_.push_back(std::move(component));
  engine_->ComponentAttached(c);
  return c;
}

// --- Component and Behaviour ----------------------------------------------------

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // The flag is already stored, so a behaviour that is inactive or not yet awoken keeps the new
  // setting without a callback now.
  if (!awoken() || destroyPending() || !gameObject().activeInHierarchy()) return;
  if (enabled)
    OnEnable();
  else
    OnDisable();
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !destroyPending() && !gameObject().destroyPending() && gameObject().activeInHierarchy();
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) {
  if (destroyPending() || !gameObject().activeInHierarchy()) {
    Log::Warning(Str("coroutine not started: \"", gameObject().name(), "\" is inactive or being destroyed"));
    return {};
  }
  return engine().coroutines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) { engine().coroutines().Stop(handle); }
void Behaviour::StopAllCoroutines() { engine().coroutines().StopAll(this); }

void Behaviour::Expose(std::string name, std::function<void()> operation) {
  operations_[std::move(name)] = std::move(operation);
}

bool Behaviour::HasOperation(std::string_view name) const {
  return operations_.find(name) != operations_.end();
}

bool Behaviour::Call(std::string_view name) {
  auto it = operations_.find(name);
  if (it == operations_.end()) {
    Log::Warning(Str("\"", gameObject().name(), "\" has no operation ", name));
    return false;
  }
  auto operation = it->second;  // the operation may expose others meanwhile
  operation();
  return true;
}

void Behaviour::Invoke(std::string_view name, float delay) {
  if (!HasOperation(name)) {
    Log::Warning(Str("cannot invoke ", name, " on \"", gameObject().name(), "\": no such operation"));
    return;
  }
  // The name is copied because the view may not outlive the delay. Call looks it up again when
  // due, so an operation exposed anew under that name meanwhile is the one that runs.
  Invoke([this, n = std::string(name)] { Call(n); }, delay);
}

void Behaviour::Invoke(std::function<void()> operation, float delay) {
  engine().coroutines().AddInvoke(*this, std::move(operation), delay);
}

void Behaviour::CancelInvoke() { engine().coroutines().CancelInvokes(this); }
bool Behaviour::IsInvoking() const { return engine().coroutines().HasInvokes(this); }

}  // namespace moto
