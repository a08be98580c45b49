/*
 * Binds the browsing and buying of GarageChooser to the rider fields of the progress store. The
 * base class does the work through these overrides, and the state stays in the store, not here.
 */
#include "menu/garage/adamSecMenu.h"

#include "platform/core/Engine.h"
#include "progress/PrefKeys.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

adamSecMenu::adamSecMenu() {
  Expose("sagOkAdam", [this] { sagOkAdam(); });
  Expose("solOkAdam", [this] { solOkAdam(); });
  Expose("adamSec", [this] { adamSec(); });
  Expose("adamSatinAl", [this] { adamSatinAl(); });
}

void adamSecMenu::adamSec() {
  if (playerPrefsDegerleri::control) Choose(*playerPrefsDegerleri::control);
}

GarageChooser::Controls adamSecMenu::controls() const {
  // The order follows the fields of Controls: left, right, price object, price text.
  return {solOkAdamBtn.get(), sagOkAdamBtn.get(), adamCoinDegerObje.get(), adamCoinDegerTxt.get()};
}
// A view of the store's own flags: Buy marks a rider as owned by writing through it.
std::span<int> adamSecMenu::Owned(playerPrefsDegerleri& store) const { return store.alinanAdam; }
std::span<const int> adamSecMenu::Prices(const playerPrefsDegerleri& store) const {
  return store.adamCoinDeger;
}
int& adamSecMenu::Browsed(playerPrefsDegerleri& store) const { return store.adamIndexMenu; }
int adamSecMenu::Chosen(const playerPrefsDegerleri& store) const { return store.secilenAdam; }

// The key is written before the field on this side.
void adamSecMenu::Choose(playerPrefsDegerleri& store) {
  engine().prefs().SetInt(prefkeys::kSecilenAdamInt, store.adamIndexMenu);
  store.secilenAdam = store.adamIndexMenu;
}

// The number is the index plus one, so the rider at index 0 is sent as 1.
void adamSecMenu::SendBought(IProgressCloud& cloud, int number) const { cloud.SendUserDriverData(number); }

}  // namespace moto
