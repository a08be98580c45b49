// The main menu's row of link buttons: rate the game, the publisher's pages,
// the privacy policy. Each opens its address in the browser or the store.
#pragma once

#include "menu/LinkSettings.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace moto {

class sosyalMenuBtnYonetim : public Behaviour {
 public:
  Ref<GameObject> rateUs, facebookBtn, twitterBtn, instagramBtn, youtubeBtn, privacyPolicyBtn, GplusBtn;
  LinkSettings links;

  sosyalMenuBtnYonetim();
  void Start() override;
  void sosyalBtnDisable();
  // All but the rate button; a link without an address stays hidden.
  void sosyalBtnEnable();

 private:
  void Open(const std::string& url);
  void ShowIfLinked(const Ref<GameObject>& button, const std::string& url, bool shown);
};

}  // namespace moto
