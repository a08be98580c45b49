/*
 * Copies both browsed indices from the progress store on each update, then writes the matching
 * names and leaves only the browsed rider's logo active.
 */
#include "menu/garage/garageAdamMotorIsim.h"

#include "progress/playerPrefsDegerleri.h"

namespace moto {

void garageAdamMotorIsim::Update() {
  if (!playerPrefsDegerleri::control) return;
  const playerPrefsDegerleri& store = *playerPrefsDegerleri::control;
  adamIndex = store.adamIndexMenu;
  motorIndex = store.motorIndexMenu;
  // The browsing components pull a stray index back into the tables.
  if (adamIsimTxt && adamIndex >= 0 && adamIndex < static_cast<int>(adamIsim.size()))
    adamIsimTxt->text = adamIsim[static_cast<std::size_t>(adamIndex)];
  if (motorIsimTxt && motorIndex >= 0 && motorIndex < static_cast<int>(motorIsim.size()))
    motorIsimTxt->text = motorIsim[static_cast<std::size_t>(motorIndex)];
  // A rider index outside the table matches no logo, so they all go off, while the name text keeps
  // its last value.
  for (std::size_t i = 0; i < adamLogo.size(); ++i) {
    const bool shown = static_cast<int>(i) == adamIndex;
    if (adamLogo[i] && adamLogo[i]->activeSelf() != shown) adamLogo[i]->SetActive(shown);
  }
}

}  // namespace moto
