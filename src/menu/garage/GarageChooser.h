// The browsing, price and buying work the bike and rider sides of the
// garage share; each side names its own progress-store fields and controls.
#pragma once

#include <span>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace moto {

class playerPrefsDegerleri;
class IProgressCloud;

class GarageChooser : public Behaviour {
 public:
  // Said under the price when Buy is pressed without enough coins ("250
  // more coins needed"), with the offer of coins beside it; both go when
  // the player looks at another entry or after `messageSeconds`.
  Ref<Text> buyMessage;
  Ref<GameObject> coinOffer;
  float messageSeconds = 4.0f;  // s of real time

  // The line for `missing` coins short.
  static std::string MissingCoinsText(int missing);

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
  void SayMissing(int missing);
  void UpdateMessage(int index);
  float messageLeft_ = 0.0f;  // s the message stays
  int messageFor_ = -1;       // the entry it speaks of
};

}  // namespace moto
