#include "menu/garage/garageMenu.h"

#include "progress/playerPrefsDegerleri.h"

namespace moto {

garageMenu::garageMenu() {
  Expose("garageMenuEnable", [this] { garageMenuEnable(); });
  Expose("garageMenuDisable", [this] { garageMenuDisable(); });
  Expose("adamSecMenuEnable", [this] { adamSecMenuEnable(); });
  Expose("motorSecMenuEnable", [this] { motorSecMenuEnable(); });
}

// The store outlives the menu scene; a scene built without it leaves
// `pref` empty and the indices alone.
void garageMenu::Awake() {
  if (!pref) pref = playerPrefsDegerleri::control;
}

void garageMenu::garageMenuEnable() {
  ShowPanels(true, true);
  BrowseChosen();
  garageBool = true;
  adamBool = motorBool = false;
}

// Leaving on an entry not owned puts the browsed indices back on the
// choice, so the main menu and the next race keep the last owned one.
void garageMenu::garageMenuDisable() {
  ShowPanels(false, false);
  BrowseChosen();
  garageBool = adamBool = motorBool = false;
}

void garageMenu::adamSecMenuEnable() {
  ShowPanels(true, false);
  adamBool = true;
  garageBool = motorBool = false;
}

void garageMenu::motorSecMenuEnable() {
  ShowPanels(false, true);
  motorBool = true;
  garageBool = adamBool = false;
}

void garageMenu::ShowPanels(bool rider, bool bike) {
  if (adamSecMenu) adamSecMenu->SetActive(rider);
  if (motorSecMenu) motorSecMenu->SetActive(bike);
}

void garageMenu::BrowseChosen() {
  if (!pref) return;
  pref->adamIndexMenu = pref->secilenAdam;
  pref->motorIndexMenu = pref->secilenMotor;
}

}  // namespace moto
