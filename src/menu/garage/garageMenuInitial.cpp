/*
 * Passes a progress store index to ShowOnlyModel, which switches only models whose state differs;
 * without a store they stay as they are.
 */
#include "menu/garage/garageMenuInitial.h"

#include "menu/garage/ModelList.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

void garageMenuInitial::Start() {
  if (playerPrefsDegerleri::control) ShowOnlyModel(adamlar, playerPrefsDegerleri::control->secilenAdam);
}

void garageMenuInitial::Update() {
  if (playerPrefsDegerleri::control) ShowOnlyModel(adamlar, playerPrefsDegerleri::control->adamIndexMenu);
}

}  // namespace moto
