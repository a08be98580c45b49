#include "menu/garage/GarageChooser.h"

#include <string>

#include "platform/core/Engine.h"
#include "progress/playerPrefsDegerleri.h"

namespace moto {

namespace {

void Show(GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

// Without a store (a scene built on its own) the garage stays still. A
// choice outside the table (a damaged preferences file) falls back to the
// first entry, which is always owned, and the key is written again.
void GarageChooser::Start() {
  if (!playerPrefsDegerleri::control) return;
  playerPrefsDegerleri& store = *playerPrefsDegerleri::control;
  if (Chosen(store) < 0 || Chosen(store) > last(store)) {
    Browsed(store) = 0;
    Choose(store);
  }
  const int index = Browsed(store) = Chosen(store);
  Show(controls().right, index != last(store));
  Show(controls().left, index != 0);
}

void GarageChooser::Right() {
  if (!playerPrefsDegerleri::control) return;
  playerPrefsDegerleri& store = *playerPrefsDegerleri::control;
  // The arrow is hidden at the last entry; a press that slips through
  // before the frame hides it must not leave the table.
  if (Browsed(store) >= last(store)) return;
  const int index = ++Browsed(store);
  Show(controls().left, true);
  if (index > last(store) - 1) Show(controls().right, false);
}

void GarageChooser::Left() {
  if (!playerPrefsDegerleri::control) return;
  playerPrefsDegerleri& store = *playerPrefsDegerleri::control;
  if (Browsed(store) <= 0) return;
  Show(controls().right, true);
  const int index = --Browsed(store);
  if (index <= 0) Show(controls().left, false);
}

// Coins are taken only for an entry not owned yet: two presses before the
// next frame hides the price would otherwise pay twice for one bike.
void GarageChooser::Buy() {
  if (!playerPrefsDegerleri::control) return;
  playerPrefsDegerleri& store = *playerPrefsDegerleri::control;
  const auto index = static_cast<std::size_t>(Browsed(store));
  const int price = Prices(store)[index];
  if (Owned(store)[index] == 1) return;
  if (store.coin < price) {
    SayMissing(price - store.coin);
    return;
  }
  Owned(store)[index] = 1;
  store.coin -= price;
  store.SavePlayerCoinData();
  store.cloud().SendUserCoinData(store.coin);
  SendBought(store.cloud(), static_cast<int>(index) + 1);
}

std::string GarageChooser::MissingCoinsText(int missing) {
  return std::to_string(missing) + " more coins needed";
}

void GarageChooser::SayMissing(int missing) {
  if (buyMessage) {
    buyMessage->text = MissingCoinsText(missing);
    Show(&buyMessage->gameObject(), true);
  }
  Show(coinOffer.get(), true);
  messageLeft_ = messageSeconds;
  messageFor_ = playerPrefsDegerleri::control ? Browsed(*playerPrefsDegerleri::control) : -1;
}

void GarageChooser::UpdateMessage(int index) {
  if (messageLeft_ <= 0.0f) return;
  messageLeft_ -= engine().time().unscaledDeltaTime;
  if (messageLeft_ > 0.0f && index == messageFor_) return;
  messageLeft_ = 0.0f;
  if (buyMessage) Show(&buyMessage->gameObject(), false);
  Show(coinOffer.get(), false);
}

void GarageChooser::Update() {
  if (!playerPrefsDegerleri::control) return;
  playerPrefsDegerleri& store = *playerPrefsDegerleri::control;
  if (Browsed(store) < 0 || Browsed(store) > last(store)) Browsed(store) = 0;
  const int index = Browsed(store);
  UpdateMessage(index);
  const Controls c = controls();
  Show(c.right, index != last(store));
  Show(c.left, index != 0);
  const auto at = static_cast<std::size_t>(index);
  if (Owned(store)[at] == 1) {
    if (Chosen(store) != index) Choose(store);
    Show(c.priceObject, false);
  } else {
    Show(c.priceObject, true);
    if (c.priceText) c.priceText->text = std::to_string(Prices(store)[at]);
  }
}

}  // namespace moto
