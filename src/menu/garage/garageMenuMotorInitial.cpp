/*
 * Start and Update differ only in the index they pass to ShowOnlyModel; one that matches no list
 * position hides all the models.
 */
#include "menu/garage/garageMenuMotorInitial.h"

#include "menu/garage/ModelList.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

void garageMenuMotorInitial::Start() {
  if (playerPrefsDegerleri::control) ShowOnlyModel(motorlar, playerPrefsDegerleri::control->secilenMotor);
}

void garageMenuMotorInitial::Update() {
  if (playerPrefsDegerleri::control) ShowOnlyModel(motorlar, playerPrefsDegerleri::control->motorIndexMenu);
}

}  // namespace moto
