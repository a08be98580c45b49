#include "progress/coinDurum.h"

#include "progress/playerPrefsDegerleri.h"

namespace moto {

// Without a store (a scene built without the start scene) the texts stay.
void coinDurum::Start() {
  if (!playerPrefsDegerleri::control) return;
  auto& store = *playerPrefsDegerleri::control;
  tempCoin = store.coin;
  if (userNameTxt) userNameTxt->text = store.playerName;
  if (coinTextDurum) coinTextDurum->text = std::to_string(store.coin);
}

void coinDurum::Update() {
  if (!playerPrefsDegerleri::control) return;
  auto& store = *playerPrefsDegerleri::control;
  if (store.coin != tempCoin) {
    tempCoin = store.coin;
    if (coinTextDurum) coinTextDurum->text = std::to_string(tempCoin);
  }
  if (userNameTxt && userNameTxt->text != store.playerName) userNameTxt->text = store.playerName;
}

}  // namespace moto
