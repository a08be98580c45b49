/*
 * Asks the engine to destroy the object this component sits on.
 */
#include "effects/blast.h"

#include "platform/core/Engine.h"

namespace moto {

void blast::Start() { engine().Destroy(gameObject()); }

}  // namespace moto
