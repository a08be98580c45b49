// The rider side of the garage: browsing the eight riders, their prices,
// buying with coins and choosing the rider for the next race.
#pragma once

#include "menu/garage/GarageChooser.h"

namespace moto {

class adamSecMenu : public GarageChooser {
 public:
  Ref<GameObject> solOkAdamBtn, sagOkAdamBtn;  // left and right arrows
  Ref<GameObject> adamCoinDegerObje;           // the price with its buy control
  Ref<Text> adamCoinDegerTxt;

  adamSecMenu();
  void sagOkAdam() { Right(); }
  void solOkAdam() { Left(); }
  void adamSec();
  void adamSatinAl() { Buy(); }

 protected:
  Controls controls() const override;
  std::span<int> Owned(playerPrefsDegerleri& store) const override;
  std::span<const int> Prices(const playerPrefsDegerleri& store) const override;
  int& Browsed(playerPrefsDegerleri& store) const override;
  int Chosen(const playerPrefsDegerleri& store) const override;
  void Choose(playerPrefsDegerleri& store) override;
  void SendBought(IProgressCloud& cloud, int number) const override;
};

}  // namespace moto
