/*
 * Compares secilenMotor with the index last drawn on each update, so the model list is walked only
 * after a change.
 */
#include "menu/garage/mainMenuMotorlar.h"

#include "menu/garage/ModelList.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

// This first draw is unconditional because Update would take a chosen index of 0 as already shown.
void mainMenuMotorlar::Start() {
  if (!playerPrefsDegerleri::control) return;
  motor = playerPrefsDegerleri::control->secilenMotor;
  ShowOnlyModel(motorlar, motor);
}

void mainMenuMotorlar::Update() {
  if (!playerPrefsDegerleri::control || playerPrefsDegerleri::control->secilenMotor == motor) return;
  motor = playerPrefsDegerleri::control->secilenMotor;
  ShowOnlyModel(motorlar, motor);
}

}  // namespace moto
