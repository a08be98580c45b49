// Opens and closes the garage and switches between rider choice and bike
// choice; the menu camera reads `garageBool` to stand at the garage.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class playerPrefsDegerleri;

class garageMenu : public Behaviour {
 public:
  Ref<GameObject> adamSecMenu;   // the rider-choice panel
  Ref<GameObject> motorSecMenu;  // the bike-choice panel
  Ref<playerPrefsDegerleri> pref;
  bool garageBool = false;  // garage overview open
  bool adamBool = false;    // rider choice open
  bool motorBool = false;   // bike choice open

  garageMenu();
  void Awake() override;
  void garageMenuEnable();
  void garageMenuDisable();
  void adamSecMenuEnable();
  void motorSecMenuEnable();

 private:
  void ShowPanels(bool rider, bool bike);
  void BrowseChosen();
};

}  // namespace moto
