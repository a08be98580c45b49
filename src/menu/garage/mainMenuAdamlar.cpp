/*
 * Remembers the index last drawn and walks the models again only when secilenAdam differs from it.
 */
#include "menu/garage/mainMenuAdamlar.h"

#include "menu/garage/ModelList.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

// Draws without comparing: adam begins at 0, so Update alone would skip a chosen index of 0.
void mainMenuAdamlar::Start() {
  if (!playerPrefsDegerleri::control) return;
  adam = playerPrefsDegerleri::control->secilenAdam;
  ShowOnlyModel(adamlar, adam);
}

void mainMenuAdamlar::Update() {
  if (!playerPrefsDegerleri::control || playerPrefsDegerleri::control->secilenAdam == adam) return;
  adam = playerPrefsDegerleri::control->secilenAdam;
  ShowOnlyModel(adamlar, adam);
}

}  // namespace moto
