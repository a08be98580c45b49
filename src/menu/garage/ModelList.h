// One display model per bike or rider, in index order: showing exactly one
// of them is what every garage and main-menu model list does.
#pragma once

#include <vector>

#include "platform/core/GameObject.h"

namespace moto {

inline void ShowOnlyModel(const std::vector<Ref<GameObject>>& models, int index) {
  for (std::size_t i = 0; i < models.size(); ++i) {
    const bool shown = static_cast<int>(i) == index;
    if (models[i] && models[i]->activeSelf() != shown) models[i]->SetActive(shown);
  }
}

}  // namespace moto
