// The free-ride loading screen's picture: the one of the level being loaded.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class loadingfreerideResimYonetim : public Behaviour {
 public:
  // Picture i belongs to free-ride level i + 1.
  std::vector<Ref<GameObject>> freeridelevelBaslamaResimleri;

  void Start() override;
};

}  // namespace moto
