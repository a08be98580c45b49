// The star board of the first eight career levels: five filled or empty
// stars per level, from the stored best star counts.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class levelyildizyntm : public Behaviour {
 public:
  std::array<Ref<GameObject>, 40> yildiz;     // filled: object 5(n-1)+j is star j+1 of level n
  std::array<Ref<GameObject>, 40> bosyildiz;  // empty, same numbering
  std::array<int, 8> levelStarBilgisi{};

  void Start() override;
  void Update() override;

 private:
  void Show();
  bool shownInFirstFrame_ = false;
};

}  // namespace moto
