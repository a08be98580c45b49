/*
 * Hands out the engine's ReplaySystem, adding it on first request, and builds a new ReplayStore
 * per call, or none while the data path is empty.
 */
#include "replay/ReplaySystem.h"

namespace moto::replay {

ReplaySystem& ReplaySystem::Of(Engine& engine) {
  if (ReplaySystem* s = engine.GetSystem<ReplaySystem>()) return *s;
  return engine.AddSystem<ReplaySystem>(kOrder, engine);
}

ReplaySystem::ReplaySystem(Engine& engine) : engine_(engine) {}

std::optional<ReplayStore> ReplaySystem::store() const {
  const std::string& data = engine_.persistentDataPath();
  if (data.empty()) return std::nullopt;
  return ReplayStore(data + "/replays");
}

}  // namespace moto::replay
