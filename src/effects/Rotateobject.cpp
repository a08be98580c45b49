/*
 * Start adds a random turn to the object's placed angle; Update scales by frame time, keeping the
 * spin independent of frame rate.
 */
#include "effects/Rotateobject.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace moto {

void Rotateobject::Start() { transform().Rotate(kUp, engine().random().Range(0.0f, 360.0f), Space::Self); }

void Rotateobject::Update() { transform().Rotate(kUp, speed * engine().time().deltaTime, Space::Self); }

}  // namespace moto
