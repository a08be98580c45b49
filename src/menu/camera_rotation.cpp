#include "menu/camera_rotation.h"

#include "common/ObjectNames.h"
#include "menu/garage/garageMenu.h"
#include "platform/core/Engine.h"

namespace moto {

void camera_rotation::Start() {
  start = transform().position();
  basrot = transform().rotation();
  if (!garageMenu) garageMenu = engine().FindIncludingInactive(objectnames::kGarageMenu);
  if (garageMenu) garage = garageMenu->GetComponent<moto::garageMenu>();
}

// After the frame's updates, so the frame whose button press opens the
// garage already draws the garage. Its rider and bike tabs clear
// `garageBool` but keep the page open: the models stay in view.
void camera_rotation::LateUpdate() {
  if (garage && (garage->garageBool || garage->adamBool || garage->motorBool) && camPos1) {
    transform().SetPositionAndRotation(camPos1->position(), camPos1->rotation());
  } else {
    transform().SetPositionAndRotation(start, basrot);
  }
}

}  // namespace moto
