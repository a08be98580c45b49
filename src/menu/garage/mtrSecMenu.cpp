/*
 * Supplies GarageChooser with the bike tables, indices and controls, so that the base class can
 * browse, price and sell bikes without knowing the store's field names.
 */
#include "menu/garage/mtrSecMenu.h"

#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

mtrSecMenu::mtrSecMenu() {
  Expose("sagOkMtr", [this] { sagOkMtr(); });
  Expose("solOkMtr", [this] { solOkMtr(); });
  Expose("motorSec", [this] { motorSec(); });
  Expose("mtrSatinAl", [this] { mtrSatinAl(); });
}

void mtrSecMenu::motorSec() {
  if (playerPrefsDegerleri::control) Choose(*playerPrefsDegerleri::control);
}

GarageChooser::Controls mtrSecMenu::controls() const {
  return {solOkMtrBtn.get(), sagOkMtrBtn.get(), motorCoinDegerObje.get(), motorCoinDegerTxt.get()};
}
std::span<int> mtrSecMenu::Owned(playerPrefsDegerleri& store) const { return store.alinanMotor; }
std::span<const int> mtrSecMenu::Prices(const playerPrefsDegerleri& store) const {
  return store.motorCoinDeger;
}
// A reference, because the base class steps the index and resets a stray one through it.
int& mtrSecMenu::Browsed(playerPrefsDegerleri& store) const { return store.motorIndexMenu; }
int mtrSecMenu::Chosen(const playerPrefsDegerleri& store) const { return store.secilenMotor; }

// The base Update calls this only while the browsed bike is owned and not yet the chosen one, so
// browsing does not write the key on every frame.
void mtrSecMenu::Choose(playerPrefsDegerleri& store) {
  store.secilenMotor = store.motorIndexMenu;
  engine().prefs().SetInt(prefkeys::kSecilenMotorInt, store.motorIndexMenu);
}

void mtrSecMenu::SendBought(IProgressCloud& cloud, int number) const { cloud.SendUserMotorData(number); }

}  // namespace moto
