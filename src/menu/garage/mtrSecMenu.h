// The bike side of the garage: browsing the eleven bikes, their prices,
// buying with coins and choosing the bike for the next race.
#pragma once

#include "menu/garage/GarageChooser.h"

namespace moto {

class mtrSecMenu : public GarageChooser {
 public:
  Ref<GameObject> solOkMtrBtn, sagOkMtrBtn;  // left and right arrows
  Ref<GameObject> motorCoinDegerObje;        // the price with its buy control
  Ref<Text> motorCoinDegerTxt;

  mtrSecMenu();
  void sagOkMtr() { Right(); }
  void solOkMtr() { Left(); }
  void motorSec();
  void mtrSatinAl() { Buy(); }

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
