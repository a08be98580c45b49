/*
 * Maps scene paths to builder functions and replaces the running scene. Outside a frame LoadScene
 * switches at once; inside one, requests queue until ProcessPendingLoads takes them. Both routes
 * end in Activate, which unloads the old objects, builds and wakes the new ones, then tells the
 * listeners.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace moto {

std::string SceneManager::NameOfPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void SceneManager::Register(std::string path, Builder builder) {
  builders_[std::move(path)] = std::move(builder);
}

bool SceneManager::Has(std::string_view path) const { return builders_.find(path) != builders_.end(); }

std::vector<std::string> SceneManager::paths() const {
  std::vector<std::string> out;
  for (const auto& [path, b] : builders_) out.push_back(path);
  return out;
}

bool SceneManager::LoadScene(std::string_view path) {
  if (!Has(path)) {
    Log::Error(Str("scene \"", path, "\" is not part of the game; staying in \"", activeName_, "\""));
    return false;
  }
  if (!engine_.inFrame()) {
    Activate(std::string(path));
    return true;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = std::string(path);
  // Starting at 0.9 also skips the waiting pass that an asynchronous load goes through.
  op->progress = 0.9f;  // a plain load activates at the end of this frame
  pending_.push_back(op);
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view path) {
  if (!Has(path)) {
    Log::Error(Str("scene \"", path, "\" is not part of the game; staying in \"", activeName_, "\""));
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = std::string(path);
  pending_.push_back(op);
  return op;
}

void SceneManager::ProcessPendingLoads() {
  // One load at a time, in request order: a later request waits behind one
  // whose activation is held back.
  while (!pending_.empty()) {
    auto op = pending_.front();
    if (op->progress < 0.9f) {
      op->progress = 0.9f;  // the scene's data is ready; activation may follow next frame
      return;
    }
    if (!op->allowSceneActivation) return;
    // Removed before activation, so the queue is consistent if a builder or listener requests
    // another load; this loop then picks that up as well.
    pending_.pop_front();
    Activate(op->sceneName);
    op->progress = 1.0f;
    op->isDone = true;
  }
}

void SceneManager::Activate(const std::string& path) {
  // Copied now because activeName_ is overwritten before the listeners need the old name.
  const std::string previous = activeName_;
  engine_.UnloadSceneObjects();
  const int handle = nextHandle_++;
  buildingHandle_ = handle;
  {
    // Waking is put off to the end of this scope, after the active name and handle are set, so
    // Awake code already sees the new scene as active.
    auto batch = engine_.DeferAwake();
    try {
      builders_.at(path)(engine_);
    } catch (const std::exception& e) {
      Log::Error(Str("scene \"", path, "\" could not be built completely: ", e.what()));
    }
    buildingHandle_ = 0;
    activeHandle_ = handle;
    activeName_ = NameOfPath(path);
  }  // the new scene's objects wake here
  Log::Info(Str("scene \"", activeName_, "\" loaded"));
  // The copy lets a listener add or remove listeners without disturbing the loop.
  auto listeners = listeners_;
  for (auto& [id, listener] : listeners) listener(previous, activeName_);
}

int SceneManager::AddActiveSceneChanged(ChangedListener listener) {
  const int id = nextListener_++;
  listeners_[id] = std::move(listener);
  return id;
}

void SceneManager::RemoveActiveSceneChanged(int id) { listeners_.erase(id); }

}  // namespace moto
