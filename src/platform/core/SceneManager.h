// Named scenes built in code. Loading one replaces the current scene: every
// object not kept across loads is destroyed, then the scene's builder runs
// and its objects wake (Awake, OnEnable) once all of them exist.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"

namespace moto {

class Engine;

class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;
  using ChangedListener = std::function<void(const std::string& previous, const std::string& next)>;

  explicit SceneManager(Engine& engine) : engine_(engine) {}

  // A scene may be registered under a path ("leveller_son/menu1"); its name
  // is the last part ("menu1").
  void Register(std::string path, Builder builder);
  bool Has(std::string_view path) const;
  std::vector<std::string> paths() const;

  // Replaces the scene at the end of this frame (at once outside a frame;
  // the caller may still use itself until it returns: see Engine.h).
  // An unknown scene is refused with a log line.
  bool LoadScene(std::string_view path);
  // Loads in the background: progress reaches 0.9 in the frame after the
  // request and waits there until allowSceneActivation is set; the scene is
  // then activated at the end of a frame. nullptr for an unknown scene.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view path);

  const std::string& activeSceneName() const { return activeName_; }
  int activeSceneHandle() const { return activeHandle_; }
  // Handle of the scene whose builder is running (0 when none).
  int buildingSceneHandle() const { return buildingHandle_; }

  int AddActiveSceneChanged(ChangedListener listener);
  void RemoveActiveSceneChanged(int id);

  // The engine's end-of-frame step: advances background loads, activates.
  void ProcessPendingLoads();

  static std::string NameOfPath(std::string_view path);

 private:
  void Activate(const std::string& path);

  Engine& engine_;
  std::map<std::string, Builder, std::less<>> builders_;
  std::deque<std::shared_ptr<AsyncOperation>> pending_;
  std::string activeName_;
  int activeHandle_ = 1;
  int nextHandle_ = 2;
  int buildingHandle_ = 0;
  std::map<int, ChangedListener> listeners_;
  int nextListener_ = 1;
};

}  // namespace moto
