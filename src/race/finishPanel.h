// Lays out four elements of the result panel when it is first shown.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class finishPanel : public Behaviour {
 public:
  void Start() override;
};

}  // namespace moto
