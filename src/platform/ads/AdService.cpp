#include "platform/ads/AdService.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace moto {

namespace {

// Main thread only, like every engine call. Tests run several engines one
// after another, so the service is kept per engine.
std::vector<std::pair<const Engine*, AdService*>>& Registry() {
  static std::vector<std::pair<const Engine*, AdService*>> registry;
  return registry;
}

}  // namespace

AdService* AdService::Find(const Engine& engine) {
  for (const auto& [e, service] : Registry())
    if (e == &engine) return service;
  return nullptr;
}

AdService::AdService(const Engine& engine) : engine_(&engine) {
  auto& registry = Registry();
  if (Find(engine)) {
    Log::Warning("Ads: a second ad service was installed; it replaces the first");
    std::erase_if(registry, [&](const auto& entry) { return entry.first == &engine; });
  }
  registry.emplace_back(&engine, this);
}

AdService::~AdService() {
  std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
}

}  // namespace moto
