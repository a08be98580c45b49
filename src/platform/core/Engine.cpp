/*
 * Runs the game frame by frame and owns its objects. Each frame advances the time, runs fixed
 * steps, pending Starts, Update, coroutines, LateUpdate and rendering, and then frees what was
 * destroyed and loads scenes. Attaching a component enters it in the per-phase lists and wakes it,
 * at once or when the outermost awake batch closes; Start follows in a later pass. Destroy just
 * marks, and FreeDestroyed does the tearing down, because the lists hold raw pointers that must
 * stay good while a phase runs. Version counters tell the type lists and the Find results when
 * they are out of date.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace moto {

namespace {
// Stored as the scene handle of a root object, this exempts its whole tree from
// UnloadSceneObjects, so it must differ from the handles of scenes.
constexpr int kKeptAcrossLoads = -1;
// Fixed steps due within this much of the frame's time still run: float
// steps summed in doubles must not drop a step (0.02 s of 1/60 s frames at
// time scale 1.2 is exactly one step per frame).
constexpr double kStepSlack = 1e-7;

// Adds the time since the last lap to a phase's sum; idle unless measuring.
class PhaseClock {
 public:
  explicit PhaseClock(bool on) : on_(on) {
    if (on_) last_ = std::chrono::steady_clock::now();
  }
  // The end of one lap is the start of the next, so consecutive phases leave no time uncounted
  // between them.
  void Lap(double& sum) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    sum += std::chrono::duration<double>(now - last_).count();
    last_ = now;
  }

 private:
  bool on_;
  std::chrono::steady_clock::time_point last_;
};
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
  prefs_ = config_.dataDir.empty() ? std::make_unique<Prefs>()
                                   : std::make_unique<Prefs>(config_.dataDir + "/prefs.json");
}

Engine::~Engine() {
  // The order matters: OnDestroy may still change the prefs, so they are saved last. Outside a
  // frame DestroyAll leaves the objects in the retired lists, and FreeRetired drops them while the
  // engine's members still exist.
  DestroyAll();
  FreeRetired();
  prefs_->Save();
}

Engine::AwakeBatch::~AwakeBatch() {
  // Batches nest, and the outermost one flushes. The count is back at 0 by then, so components
  // added by an Awake during the flush wake at once.
  if (engine_ && --engine_->deferAwake_ == 0) engine_->FlushPendingAwake();
}

// --- the frame ------------------------------------------------------------------

void Engine::SyncSchedulerClock() {
  // Taken before the fixed steps move time_.time, so a wait begun in FixedUpdate counts from the
  // frame's time, not the step's.
  clock_.gameTime = time_.time;
  clock_.realTime = time_.unscaledTime;
  clock_.frame = time_.frameCount;
}

void Engine::Frame(float realDt) {
  PhaseClock clock(measurePhases_);
  PhaseTimes& times = phaseTimes_;
  FreeRetired();  // whoever loaded a scene outside a frame has returned by now
  inFrame_ = true;
  time_.frameCount += 1;
  time_.unscaledDeltaTime = realDt;
  time_.unscaledTime += realDt;
  // The cap applies before the scale: with a maximum of 0.1, a frame of 0.5 s at time scale 2
  // advances game time by 0.2 s, while unscaledTime moves the full 0.5 s.
  time_.deltaTime = std::min(realDt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  SyncSchedulerClock();
  input_.NewFrame();
  overlay_.Clear();  // the UI and other 2D layers draw it anew every frame
  for (auto& s : systems_) s.system->BeginFrame();

  clock.Lap(times.rest);

  RunFixedSteps();
  clock.Lap(times.fixedSteps);
  // Needed besides the pass in each fixed step, as a short frame may have no step; Start must
  // still come before the first Update.
  RunPendingStarts();
  RunPhase(updaters_, &Behaviour::Update);
  clock.Lap(times.update);
  coroutines_.RunFramePhase();
  clock.Lap(times.coroutines);
  RunPhase(lateUpdaters_, &Behaviour::LateUpdate);
  clock.Lap(times.lateUpdate);
  for (auto& s : systems_) s.system->Render();
  clock.Lap(times.render);

  // Read by the EndOfFrame await: set, it sends the coroutine to the next frame instead of this
  // one.
  clock_.inEndOfFrame = true;
  coroutines_.RunEndOfFramePhase();
  clock_.inEndOfFrame = false;
  for (auto& s : systems_) s.system->EndFrame();

  FreeDestroyed();
  // Loads run between two clean-ups: the first frees what the frame destroyed, the second what was
  // marked while loading.
  scenes_.ProcessPendingLoads();
  FreeDestroyed();
  // Unscaled time keeps the saving going while the game is paused at time scale 0.
  if (prefs_->dirty()) prefs_->SaveWhenDue(time_.unscaledTime);
  inFrame_ = false;
  clock.Lap(times.rest);
  if (measurePhases_) ++times.frames;
}

void Engine::RunFixedSteps() {
  // During the steps deltaTime and time show the step's own values, so the frame's are kept here
  // and put back afterwards.
  const float frameDelta = time_.deltaTime;
  const double frameTime = time_.time;
  time_.inFixedTimeStep = true;
  time_.deltaTime = time_.fixedDeltaTime;
  // The remainder carries over: with steps of 0.02, fixedTime 0.10 and frame time 0.145, steps run
  // at 0.12 and 0.14, and 0.16 waits for a later frame. A step length of 0 runs none, as the loop
  // would not end.
  while (time_.fixedDeltaTime > 0.0f && time_.fixedTime + time_.fixedDeltaTime <= frameTime + kStepSlack) {
    time_.fixedTime += time_.fixedDeltaTime;
    time_.time = time_.fixedTime;
    RunPendingStarts();
    RunPhase(fixedUpdaters_, &Behaviour::FixedUpdate);
    for (auto& s : systems_) s.system->FixedStep(time_.fixedDeltaTime);
  }
  time_.inFixedTimeStep = false;
  time_.deltaTime = frameDelta;
  time_.time = frameTime;
}

bool Engine::Callable(const Behaviour& b) const {
  // Says nothing about Start: callers of the later call points test started_ themselves.
  if (b.destroyPending_ || !b.enabled_ || !b.awoken_) return false;
  const GameObject& go = *b.gameObject_;
  return !go.destroyPending_ && go.activeInHierarchy();
}

void Engine::RunPendingStarts() {
  if (unstarted_.empty()) return;
  // Index loop: a Start may add behaviours; they start in this same pass.
  bool anyStarted = false;
  for (std::size_t i = 0; i < unstarted_.size(); ++i) {
    Behaviour* b = unstarted_[i];
    // A behaviour that is disabled or on an inactive object stays in the list and is tried again
    // in each pass, so its Start comes once it can be called.
    if (b->started_ || !Callable(*b)) continue;
    b->started_ = true;
    anyStarted = true;
    b->Start();
  }
  if (anyStarted) std::erase_if(unstarted_, [](const Behaviour* b) { return b->started_; });
}

void Engine::RunPhase(const std::vector<Behaviour*>& list, void (Behaviour::*call)()) {
  // Behaviours added during the phase sit beyond `count` and wait for the next.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = list[i];
    // Tested right before each call, since a behaviour earlier in the list may have disabled or
    // destroyed this one.
    if (b->started_ && Callable(*b)) (b->*call)();
  }
}

void Engine::SendTriggerEnter(GameObject& target, Collider& other) {
  // A behaviour whose Start has not run yet gets no trigger calls.
  for (Behaviour* b : target.GetComponents<Behaviour>())
    if (b->started_ && Callable(*b)) b->OnTriggerEnter(other);
}

int Engine::AddPlatformEventListener(PlatformEventListener listener) {
  eventListeners_.emplace_back(nextEventListener_, std::move(listener));
  return nextEventListener_++;
}

void Engine::RemovePlatformEventListener(int id) {
  std::erase_if(eventListeners_, [id](const auto& entry) { return entry.first == id; });
}

void Engine::DispatchPlatformEvent(const SDL_Event& event) {
  const auto listeners = eventListeners_;  // a listener may remove itself
  for (const auto& [id, listener] : listeners) listener(event);
}

// --- objects -------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& go = *objects_.back();
  // The new object is last in objects_, so its transform belongs at the end of the type lists.
  StructureChanged(&go.transform(), true);
  // While a scene is being built new objects belong to it, otherwise to the active scene.
  go.sceneHandle_ =
      scenes_.buildingSceneHandle() ? scenes_.buildingSceneHandle() : scenes_.activeSceneHandle();
  if (parent) go.transform().SetParent(parent, false);
  return go;
}

// Raising the version outdates every type list, unless the new component comes last in object
// order; then a current list is extended in place, which saves a rebuild. Going from version 7 to
// 8, a list at 7 takes the component if its cast succeeds and moves to 8, while a list at 5 stays
// outdated.
void Engine::StructureChanged(Component* added, bool atEnd) {
  const std::uint64_t before = structureVersion_++;
  if (!added || !atEnd) return;
  for (const std::size_t id : typeCacheUsed_) {
    TypeCache& cache = typeCache_[id];
    if (cache.version != before) continue;
    if (void* t = cache.cast(added)) {
      cache.components.push_back(t);
      cache.owners.push_back(added);
    }
    cache.version = structureVersion_;
  }
}

void Engine::ComponentAttached(Component& c) {
  // The lists follow the order of objects_, so a component of the last object can be appended; one
  // added to an earlier object belongs in the middle and forces a rebuild.
  StructureChanged(&c, !objects_.empty() && &c.gameObject() == objects_.back().get());
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    behaviours_.push_back(b);
    unstarted_.push_back(b);
    if (b->phases_ & Behaviour::kFixedUpdatePhase) fixedUpdaters_.push_back(b);
    if (b->phases_ & Behaviour::kUpdatePhase) updaters_.push_back(b);
    if (b->phases_ & Behaviour::kLateUpdatePhase) lateUpdaters_.push_back(b);
  }
  if (deferAwake_ > 0) {
    pendingAwake_.emplace_back(&c);
    return;
  }
  // Components of an inactive object stay asleep until ActivationChanged wakes them.
  if (c.gameObject().activeInHierarchy()) WakeComponent(c);
}

void Engine::WakeComponent(Component& c) {
  if (c.awoken_ || c.destroyPending_) return;
  // Set before the call, so an activation change made inside Awake does not run Awake a second
  // time.
  c.awoken_ = true;
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  b->Awake();
  // Asked again after Awake, which may have disabled or destroyed the component or deactivated its
  // object.
  if (b->enabled_ && !b->destroyPending_ && b->gameObject().activeInHierarchy()) b->OnEnable();
}

void Engine::FlushPendingAwake() {
  // Awake may add components (and open batches); take the list as it grows.
  for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i].get();
    // An entry may have gone or become inactive since it was queued. A skipped inactive one keeps
    // awoken_ false, so a later activation still wakes it.
    if (c && !c->gameObject().destroyPending_ && c->gameObject().activeInHierarchy()) WakeComponent(*c);
  }
  pendingAwake_.clear();
}

void Engine::ActivationChanged(GameObject& go, bool nowActive) {
  // Walk the subtree whose effective state flipped: children that are
  // inactive themselves did not change.
  for (const auto& comp : go.components_) {
    auto* b = dynamic_cast<Behaviour*>(comp.get());
    if (comp->destroyPending_) continue;
    if (nowActive) {
      // First activation goes through WakeComponent, which makes the OnEnable call itself; later
      // ones need just OnEnable.
      if (!comp->awoken_) {
        if (deferAwake_ > 0)
          pendingAwake_.emplace_back(comp.get());
        else
          WakeComponent(*comp);
      } else if (b && b->enabled_) {
        b->OnEnable();
      }
    } else if (b && comp->awoken_) {
      if (b->enabled_) b->OnDisable();
      // Stops them even for a disabled component, which gets no OnDisable. Delayed calls stay
      // queued and run if the object is active again when they fall due.
      coroutines_.StopAll(b);
    }
  }
  for (Transform* child : go.transform().children())
    if (child->gameObject().activeSelf_) ActivationChanged(child->gameObject(), nowActive);
}

void Engine::Destroy(GameObject& object) {
  if (object.destroyPending_) return;
  struct Marker {
    static void Mark(GameObject& g) {
      // The marks take effect at once: Callable refuses these behaviours for the rest of the
      // frame, although their memory stays until FreeDestroyed.
      g.destroyPending_ = true;
      for (auto& c : g.components_) c->destroyPending_ = true;
      for (Transform* child : g.transform().children()) Mark(child->gameObject());
    }
  };
  Marker::Mark(object);
  anyDestroyPending_ = true;
  // Marking leaves the structure version alone, so this is what outdates cached Find results that
  // point at the object.
  ++namesVersion_;
}

void Engine::Destroy(Component& component) {
  if (&component == &component.gameObject().transform()) {
    Log::Warning("a Transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  component.destroyPending_ = true;
  anyDestroyPending_ = true;
}

void Engine::TearDown(Component& c, bool wasActive) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  // Done before the awoken test, as a component that never woke may still have delayed calls
  // queued.
  coroutines_.StopAll(b);
  coroutines_.CancelInvokes(b);
  // OnDisable and OnDestroy answer an earlier Awake; a component that never had one gets neither.
  if (!c.awoken_) return;
  if (wasActive && b->enabled_) b->OnDisable();
  b->OnDestroy();
}

void Engine::FreeDestroyed() {
  // OnDestroy may destroy more; repeat until nothing is pending.
  for (int round = 0; anyDestroyPending_ && round < 16; ++round) {
    anyDestroyPending_ = false;
    std::vector<GameObject*> dead;
    std::vector<Component*> deadComponents;
    for (const auto& o : objects_) {
      if (o->destroyPending_) {
        dead.push_back(o.get());
        // The components of a dead object go with it, so they are not collected one by one.
        continue;
      }
      for (const auto& c : o->components_)
        if (c->destroyPending_) deadComponents.push_back(c.get());
    }
    for (GameObject* go : dead) {
      // Tells TearDown whether OnDisable is still due; an object that was inactive already had it
      // when it was deactivated.
      bool active = go->activeSelf_;
      for (const Transform* t = go->transform().parent(); t && active; t = t->parent())
        active = t->gameObject().activeSelf_;
      for (const auto& c : go->components_) TearDown(*c, active);
    }
    for (Component* c : deadComponents) TearDown(*c, c->gameObject().activeInHierarchy());
    coroutines_.Sweep();  // frees the stopped coroutines before their owners
    auto isDead = [](const Component* c) { return c->destroyPending_; };
    // These lists hold plain pointers, so the dead must leave them before the memory goes.
    for (auto* list : {&behaviours_, &fixedUpdaters_, &updaters_, &lateUpdaters_, &unstarted_})
      std::erase_if(*list, isDead);
    std::vector<std::unique_ptr<Component>> freedComponents;
    for (Component* c : deadComponents) {
      auto& list = c->gameObject().components_;
      auto at = std::find_if(list.begin(), list.end(),
                             [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      freedComponents.push_back(std::move(*at));
      list.erase(at);
    }
    for (GameObject* go : dead) {
      Transform* parent = go->transform().parent();
      // Detaches a dead object from a living parent, whose child list would otherwise keep
      // pointing at it. Under a dying parent both go together.
      if (parent && !parent->gameObject().destroyPending_) go->transform().SetParent(nullptr, false);
    }
    std::vector<std::unique_ptr<GameObject>> freedObjects;
    std::vector<std::unique_ptr<GameObject>> kept;
    kept.reserve(objects_.size());
    for (auto& o : objects_) (o->destroyPending_ ? freedObjects : kept).push_back(std::move(o));
    objects_ = std::move(kept);
    // What went is out of the type lists; their order is otherwise kept.
    for (const std::size_t id : typeCacheUsed_) {
      TypeCache& cache = typeCache_[id];
      // Outdated lists are left alone, as they no longer count as current. The others are packed
      // in place: owners A, B, C with B dead become A, C. This must come before Retire, while the
      // dead can still be read.
      if (cache.version != structureVersion_) continue;
      std::size_t out = 0;
      for (std::size_t i = 0; i < cache.owners.size(); ++i) {
        const Component* c = cache.owners[i];
        if (c->destroyPending_ || c->gameObject().destroyPending_) continue;
        cache.owners[out] = cache.owners[i];
        cache.components[out++] = cache.components[i];
      }
      cache.owners.resize(out);
      cache.components.resize(out);
    }
    Retire(std::move(freedComponents), std::move(freedObjects));
  }
}

// At the end of a frame nothing of the game is running: the torn-down
// objects go at once. Outside a frame they wait for the next one.
void Engine::Retire(std::vector<std::unique_ptr<Component>> components,
                    std::vector<std::unique_ptr<GameObject>> objects) {
  if (inFrame_) return;  // freed as the vectors go out of scope
  for (auto& c : components) {
    c->Expire();
    retiredComponents_.push_back(std::move(c));
  }
  for (auto& o : objects) {
    o->Expire();
    for (const auto& c : o->components_) c->Expire();
    retiredObjects_.push_back(std::move(o));
  }
}

void Engine::FreeRetired() {
  retiredComponents_.clear();  // before the objects they were taken from
  retiredObjects_.clear();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  // The mark goes on the root, so naming any child keeps the whole tree.
  object.transform().root().gameObject().sceneHandle_ = kKeptAcrossLoads;
}

bool Engine::IsKeptAcrossLoads(const GameObject& object) const {
  const Transform* t = &object.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject().sceneHandle_ == kKeptAcrossLoads;
}

// Both mark every object first and then free them together.
void Engine::UnloadSceneObjects() {
  // Roots are enough, because Destroy marks everything below them.
  for (const auto& o : objects_)
    if (!o->transform().parent() && o->sceneHandle_ != kKeptAcrossLoads) Destroy(*o);
  FreeDestroyed();
}

void Engine::DestroyAll() {
  // Unlike a scene unload, this takes the objects kept across loads as well.
  for (const auto& o : objects_)
    if (!o->transform().parent()) Destroy(*o);
  FreeDestroyed();
}

GameObject* Engine::Find(std::string_view path) const {
  constexpr std::size_t kMostKept = 256;  // past that, game code is asking for names it builds
  const auto at = found_.find(path);
  if (at != found_.end()) {
    const FoundObject& f = at->second;
    // A stored result holds only while structure, activation and names are all unchanged. Misses
    // are stored too, so asking again for an absent object costs no search.
    if (f.structure == structureVersion_ && f.activation == activationVersion_ && f.names == namesVersion_)
      return f.object;
  }
  GameObject* object = FindNow(path);
  const FoundObject now{structureVersion_, activationVersion_, namesVersion_, object};
  if (at != found_.end()) {
    at->second = now;
  } else {
    // A full cache is emptied outright; the paths still in use come back with their next lookup.
    if (found_.size() >= kMostKept) found_.clear();
    found_.emplace(std::string(path), now);
  }
  return object;
}

GameObject* Engine::FindNow(std::string_view path) const {
  const std::size_t slash = path.find('/');
  // A leading slash limits the match to root objects: "/Canvas/Panel/Title" looks for a root
  // "Canvas" and then "Panel/Title" below it. Without the slash the first name may match at any
  // depth.
  const bool rootOnly = slash == 0;
  if (rootOnly) path.remove_prefix(1);
  const std::string_view first = path.substr(0, path.find('/'));
  const std::string_view rest =
      first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view();
  for (const auto& o : objects_) {
    if (o->destroyPending_ || o->name() != first || !o->activeInHierarchy()) continue;
    if (rootOnly && o->transform().parent()) continue;
    if (rest.empty()) return o.get();
    Transform* t = o->transform().Find(rest);
    // When the rest of the path is missing or inactive here, the search goes on, since another
    // object may share the first name.
    if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
  }
  return nullptr;
}

GameObject* Engine::FindIncludingInactive(std::string_view name) const {
  // Compares the whole name, so a slash is not taken as a path; among objects of the same name the
  // first in objects_ wins.
  for (const auto& o : objects_)
    if (!o->destroyPending_ && o->name() == name) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> out;
  // Inactive roots are included; those marked for destruction are not.
  for (const auto& o : objects_)
    if (!o->transform().parent() && !o->destroyPending_) out.push_back(o.get());
  return out;
}

}  // namespace moto
