// The browsing, price and buying work the bike and rider sides of the
// garage share; each side names its own progress-store fields and controls.
#pragma once

#include <span>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

class playerPrefsDegerleri;
class IProgressCloud;

class GarageChooser : public Behaviour {
 public:
  void Start() override;
  void Update() override;

 protected:
  struct Controls {
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    GameObject* priceObject = nullptr;
    Text* priceText = nullptr;
  };
  virtual Controls controls() const = 0;
  virtual std::span<int> Owned(playerPrefsDegerleri& store) const = 0;
  virtual std::span<const int> Prices(const playerPrefsDegerleri& store) const = 0;
  virtual int& Browsed(playerPrefsDegerleri& store) const = 0;
  virtual int Chosen(const playerPrefsDegerleri& store) const = 0;
  // Sets the chosen index and its preference key to the browsed one.
  virtual void Choose(playerPrefsDegerleri& store) = 0;
  virtual void SendBought(IProgressCloud& cloud, int number) const = 0;

  void Right();
  void Left();
  void Buy();

 private:
  int last(playerPrefsDegerleri& store) const { return static_cast<int>(Owned(store).size()) - 1; }
};

}  // namespace moto
