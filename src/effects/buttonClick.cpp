#include "effects/buttonClick.h"

#include "platform/core/Engine.h"

namespace moto {

// An unknown name leaves the current scene and a log line (the scene
// manager's own message).
void buttonClick::onButtonClick(std::string level) { engine().scenes().LoadScene(level); }

}  // namespace moto
