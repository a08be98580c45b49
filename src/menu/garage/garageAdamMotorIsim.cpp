#include "menu/garage/garageAdamMotorIsim.h"

#include "progress/playerPrefsDegerleri.h"

namespace moto {

void garageAdamMotorIsim::Update() {
  if (!playerPrefsDegerleri::control) return;
  const playerPrefsDegerleri& store = *playerPrefsDegerleri::control;
  adamIndex = store.adamIndexMenu;
  motorIndex = store.motorIndexMenu;
  if (adamIsimTxt) adamIsimTxt->text = adamIsim[static_cast<std::size_t>(adamIndex)];
  if (motorIsimTxt) motorIsimTxt->text = motorIsim[static_cast<std::size_t>(motorIndex)];
  for (std::size_t i = 0; i < adamLogo.size(); ++i) {
    const bool shown = static_cast<int>(i) == adamIndex;
    if (adamLogo[i] && adamLogo[i]->activeSelf() != shown) adamLogo[i]->SetActive(shown);
  }
}

}  // namespace moto
