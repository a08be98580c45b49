// A throw-away object (an editor marker, a one-off burst) that removes
// itself as soon as its scene starts.
#pragma once

#include "platform/core/Component.h"

namespace moto {

class blast : public Behaviour {
 public:
  void Start() override;
};

}  // namespace moto
