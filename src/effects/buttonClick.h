// A menu button that opens a scene by name (bound with the scene's name).
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace moto {

class buttonClick : public Behaviour {
 public:
  void onButtonClick(std::string level);
};

}  // namespace moto
