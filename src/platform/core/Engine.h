// The engine: owns every object of the running game and calls their
// components, frame by frame, in this order (the one place it is written):
//
//   Frame(realDt)
//   1. Clock: frameCount += 1; unscaledDeltaTime = realDt;
//      deltaTime = min(realDt, maximumDeltaTime) * timeScale; time += deltaTime.
//      Input starts a new frame and the 2D overlay is emptied; systems' BeginFrame (the window pumps its
//      events to the platform-event listeners, devices report to Input).
//   2. Fixed steps, as many as fit: while fixedTime + fixedDeltaTime <= time
//      (none while timeScale is 0). For each step:
//        a. pending Start calls (see below);
//        b. FixedUpdate of every behaviour;
//        c. systems' FixedStep: the physics step, then its trigger-enter
//           callbacks (OnTriggerEnter).
//      Inside a step deltaTime reads fixedDeltaTime and time reads fixedTime.
//   3. Pending Start calls, then Update of every behaviour.
//   4. Coroutine phase: due delayed calls (Invoke), then coroutines whose
//      waits have ended (game time, real time, next frame, conditions, loads).
//   5. LateUpdate of every started behaviour (animators pose their skeletons
//      and solve IK here: platform/anim/Animator.h).
//   6. Systems' Render.
//   7. Coroutines waiting for the end of the frame; systems' EndFrame.
//   8. Objects and components destroyed during the frame are freed
//      (OnDisable, OnDestroy); pending scene loads advance or activate;
//      the preference store is written if it changed.
//
// Calls go to behaviours that are enabled, on an object active in the
// hierarchy, and not marked for destruction, in the order they were created.
// Awake (then OnEnable) runs when a component is added to an active object,
// or when its object is first activated; inside a scene build or a
// DeferAwake batch it waits until the batch closes. Start runs once, just
// before the behaviour's first FixedUpdate or Update, whichever comes first;
// the pending Starts of a phase run before any of that phase's calls, so
// every Start precedes every Update of the frame. A behaviour created during
// a phase joins at the next phase that begins after it (its Start first); it
// gets no LateUpdate before it has started. A behaviour marked for
// destruction gets no further call (Start included), apart from OnDisable
// and OnDestroy when it is freed at the end of the frame.
//
// A scene load asked for during a frame happens at its end (step 8). Asked
// for outside a frame it happens at once: the old scene's objects are torn
// down then (OnDisable, OnDestroy, handles to them empty), but their memory
// lasts until the next frame begins, so the component that asked may go on
// running until it returns.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Overlay.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/TypeId.h"

union SDL_Event;  // only the window and input modules see its definition

namespace moto {

// A part of the engine that runs at fixed points of the frame (physics,
// input, renderer, audio). Systems run in the order of their `order`.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void Render() {}
  virtual void EndFrame() {}
};

struct EngineConfig {
  // The persistent data folder; "" keeps preferences in memory only.
  std::string dataDir;
  std::uint64_t seed = 1;
  bool headless = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return config_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Prefs& prefs() { return *prefs_; }
  Random& random() { return random_; }
  Application& app() { return app_; }
  SceneManager& scenes() { return scenes_; }
  CoroutineScheduler& coroutines() { return coroutines_; }
  // The data folder, as components join file names to it.
  const std::string& persistentDataPath() const { return config_.dataDir; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  // The UI's 2D drawing for this frame; the renderer draws it last.
  OverlayDrawList& overlay() { return overlay_; }

  // The window hands every platform event it pumps to these listeners
  // (input devices, text entry), in the order they were added.
  using PlatformEventListener = std::function<void(const SDL_Event&)>;
  int AddPlatformEventListener(PlatformEventListener listener);
  void RemovePlatformEventListener(int id);
  void DispatchPlatformEvent(const SDL_Event& event);

  // --- the frame ---------------------------------------------------------
  void Frame(float realDeltaTime);
  bool inFrame() const { return inFrame_; }

  // Seconds of CPU time in each phase of the frame, summed over the frames
  // run while measuring (bench_race); not measuring, no clock is read.
  struct PhaseTimes {
    double fixedSteps = 0.0;  // step 2: fixed updates and the physics step
    double update = 0.0;      // step 3, with the pending Starts
    double coroutines = 0.0;  // step 4
    double lateUpdate = 0.0;  // step 5
    double render = 0.0;      // step 6: drawing preparation and drawing
    double rest = 0.0;        // steps 1, 7 and 8
    long frames = 0;
  };
  void MeasurePhases(bool on) { measurePhases_ = on; }
  const PhaseTimes& phaseTimes() const { return phaseTimes_; }

  // False when nothing will look at the 2D overlay (a headless run without
  // a script, which may take screenshots of it): the UI and the ads then
  // leave it empty.
  bool overlayWanted() const { return overlayWanted_; }
  void SetOverlayWanted(bool wanted) { overlayWanted_ = wanted; }

  // --- objects -----------------------------------------------------------
  // A new active object at the origin, in the scene being built (or the
  // active scene), under `parent` when given.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Marks the object, its children and their components for destruction at
  // the end of the frame (outside a frame: the end of the next one).
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Keeps a root object (or the root of the given object) across scene loads.
  void DontDestroyOnLoad(GameObject& object);
  bool IsKeptAcrossLoads(const GameObject& object) const;

  // The first active object with this name, or a path ("Canvas/FailPanel").
  GameObject* Find(std::string_view nameOrPath) const;
  // Active or not.
  GameObject* FindIncludingInactive(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  std::vector<GameObject*> RootObjects() const;
  std::size_t objectCount() const { return objects_.size(); }

  // While the returned batch lives, new components wait with Awake until it
  // closes (the way a scene's objects all exist before any of them wakes).
  class AwakeBatch {
   public:
    explicit AwakeBatch(Engine& e) : engine_(&e) { ++e.deferAwake_; }
    AwakeBatch(AwakeBatch&& o) noexcept : engine_(o.engine_) { o.engine_ = nullptr; }
    AwakeBatch(const AwakeBatch&) = delete;
    ~AwakeBatch();

   private:
    Engine* engine_;
  };
  AwakeBatch DeferAwake() { return AwakeBatch(*this); }

  // Physics calls this for each trigger contact that begins: OnTriggerEnter
  // of every callable behaviour on `target`.
  void SendTriggerEnter(GameObject& target, Collider& other);

  // --- systems -----------------------------------------------------------
  template <class T, class... Args>
  T& AddSystem(int order, Args&&... args);
  template <class T>
  T* GetSystem() const;

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Transform;
  friend class SceneManager;

  bool Callable(const Behaviour& b) const;
  void ComponentAttached(Component& c);
  void WakeComponent(Component& c);
  void FlushPendingAwake();
  void ActivationChanged(GameObject& root, bool nowActive);
  void RunPendingStarts();
  void RunFixedSteps();
  void RunPhase(const std::vector<Behaviour*>& list, void (Behaviour::*call)());
  void FreeDestroyed();
  void TearDown(Component& c, bool wasActive);
  void Retire(std::vector<std::unique_ptr<Component>> components,
              std::vector<std::unique_ptr<GameObject>> objects);
  void FreeRetired();
  void UnloadSceneObjects();
  void DestroyAll();
  void SyncSchedulerClock();

  EngineConfig config_;
  Time time_;
  std::unique_ptr<Prefs> prefs_;
  Random random_;
  Application app_;
  Input input_;
  Screen screen_;
  OverlayDrawList overlay_;
  std::vector<std::pair<int, PlatformEventListener>> eventListeners_;
  int nextEventListener_ = 1;
  struct SystemEntry {
    int order;
    std::size_t type;  // TypeId
    std::unique_ptr<EngineSystem> system;
  };
  std::vector<SystemEntry> systems_;  // destroyed after every object
  CoroutineScheduler::Clock clock_;
  CoroutineScheduler coroutines_{clock_};
  SceneManager scenes_{*this};
  std::vector<std::unique_ptr<GameObject>> objects_;
  // Torn down outside a frame (a scene loaded at once, from a test or a
  // button handler called directly): out of every list and their handles
  // empty, but their memory is kept until the next frame begins, because
  // the component that asked for the load may still be running and read its
  // own fields after the call returns.
  std::vector<std::unique_ptr<Component>> retiredComponents_;
  std::vector<std::unique_ptr<GameObject>> retiredObjects_;
  std::vector<Behaviour*> behaviours_;  // creation order
  // The same order, each only with the behaviours that implement its phase
  // (Behaviour::PhasesOf) or have not started yet: a race's thousands of
  // props and renderers are never visited by the frame's phases.
  std::vector<Behaviour*> fixedUpdaters_, updaters_, lateUpdaters_, unstarted_;
  std::vector<Ref<Component>> pendingAwake_;
  // FindObjectsOfType's lists, one per type asked for: built by one scan,
  // then kept current as components join at the end of the creation order
  // and leave (StructureChanged, FreeDestroyed); anything else (a component
  // added to an older object) has the next query scan again.
  struct TypeCache {
    std::uint64_t version = ~0ull;
    void* (*cast)(Component*) = nullptr;  // the component as a T, or nullptr
    std::vector<void*> components;        // as T, creation order
    std::vector<Component*> owners;       // the same, as components
  };
  void StructureChanged(Component* added, bool atEnd);
  // By TypeId; typeCacheUsed_ lists the ids asked for, in the order first asked.
  mutable std::vector<TypeCache> typeCache_;
  mutable std::vector<std::size_t> typeCacheUsed_;
  std::uint64_t structureVersion_ = 0;
  std::uint64_t activationVersion_ = 0;  // counts SetActive and re-parenting
  std::uint64_t namesVersion_ = 0;       // counts renames and destructions
  // Find's answers, each good while the tree, the activations and the names
  // stay as they were (game code asks for the same few names every frame).
  struct FoundObject {
    std::uint64_t structure, activation, names;
    GameObject* object;
  };
  mutable std::map<std::string, FoundObject, std::less<>> found_;
  GameObject* FindNow(std::string_view nameOrPath) const;
  template <class T>
  const std::vector<void*>& ComponentsOfType() const;
  int deferAwake_ = 0;
  // Above 0 while Awake/OnEnable run: a Destroy outside a frame then frees
  // once they are over, not under the caller's feet.
  bool inFrame_ = false;
  bool anyDestroyPending_ = false;
  bool measurePhases_ = false;
  bool overlayWanted_ = true;
  PhaseTimes phaseTimes_;
};

// --- templates ----------------------------------------------------------------

// Every component of type T in creation order, found by one scan and then
// kept current (a frame of a race asks for the same few types again and
// again over a couple of thousand props, while effects come and go).
template <class T>
const std::vector<void*>& Engine::ComponentsOfType() const {
  const std::size_t id = TypeId<T>();
  if (id >= typeCache_.size()) typeCache_.resize(id + 1);
  TypeCache& cache = typeCache_[id];
  if (!cache.cast) typeCacheUsed_.push_back(id);
  if (cache.version != structureVersion_) {
    cache.cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    cache.components.clear();
    cache.owners.clear();
    for (const auto& o : objects_)
      for (const auto& c : o->components())
        if (T* t = dynamic_cast<T*>(c.get())) {
          cache.components.push_back(t);
          cache.owners.push_back(c.get());
        }
    cache.version = structureVersion_;
  }
  return cache.components;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (void* p : ComponentsOfType<T>()) {
    T* t = static_cast<T*>(p);
    const GameObject& o = t->gameObject();
    if (t->destroyPending() || o.destroyPending() || (!includeInactive && !o.activeInHierarchy())) continue;
    return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (void* p : ComponentsOfType<T>()) {
    T* t = static_cast<T*>(p);
    const GameObject& o = t->gameObject();
    if (t->destroyPending() || o.destroyPending() || (!includeInactive && !o.activeInHierarchy())) continue;
    out.push_back(t);
  }
  return out;
}

template <class T, class... Args>
T& Engine::AddSystem(int order, Args&&... args) {
  auto system = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *system;
  auto at = systems_.begin();
  while (at != systems_.end() && at->order <= order) ++at;
  systems_.insert(at, SystemEntry{order, TypeId<T>(), std::move(system)});
  return ref;
}

template <class T>
T* Engine::GetSystem() const {
  const std::size_t type = TypeId<T>();
  for (const auto& s : systems_)
    if (s.type == type) return static_cast<T*>(s.system.get());
  return nullptr;
}

}  // namespace moto
