/*
 * Shows a link button just where its address is filled in, and opens that address when the button
 * is pressed. The addresses are built once, in the constructor, and both the visibility checks and
 * the button handlers read that same copy. The disable and enable operations hide and bring back
 * the row between screens.
 */
#include "menu/sosyalMenuBtnYonetim.h"

#include "platform/core/Engine.h"

namespace moto {

sosyalMenuBtnYonetim::sosyalMenuBtnYonetim() : links(LinkSettings::Build()) {
  Expose("sosyalBtnDisable", [this] { sosyalBtnDisable(); });
  Expose("sosyalBtnEnable", [this] { sosyalBtnEnable(); });
  Expose("rateUsBtn", [this] { Open(links.rateUs); });
  Expose("facebookBtnURL", [this] { Open(links.facebook); });
  Expose("twitterBtnURL", [this] { Open(links.twitter); });
  Expose("instagramBtnURL", [this] { Open(links.instagram); });
  Expose("youtubeBtnURL", [this] { Open(links.youtube); });
  Expose("GplusBtnURL", [this] { Open(links.gplus); });
  Expose("PrivacyBtnURL", [this] { Open(links.privacyPolicy); });
  Expose("PinterestBtnURL", [this] { Open(links.pinterest); });
}

// Buttons whose address the build left empty never show.
void sosyalMenuBtnYonetim::Start() {
  ShowIfLinked(rateUs, links.rateUs, true);
  ShowIfLinked(facebookBtn, links.facebook, true);
  ShowIfLinked(twitterBtn, links.twitter, true);
  ShowIfLinked(instagramBtn, links.instagram, true);
  ShowIfLinked(youtubeBtn, links.youtube, true);
  ShowIfLinked(privacyPolicyBtn, links.privacyPolicy, true);
  ShowIfLinked(GplusBtn, links.gplus, true);
}

// Hides by reference, whatever the address; an unassigned button is skipped.
void sosyalMenuBtnYonetim::sosyalBtnDisable() {
  for (const Ref<GameObject>* b :
       {&rateUs, &facebookBtn, &twitterBtn, &instagramBtn, &youtubeBtn, &privacyPolicyBtn, &GplusBtn})
    if (*b) (*b)->SetActive(false);
}

void sosyalMenuBtnYonetim::sosyalBtnEnable() {
  // The rate button is left out, so once sosyalBtnDisable has hidden it, this call does not bring
  // it back.
  ShowIfLinked(facebookBtn, links.facebook, true);
  ShowIfLinked(twitterBtn, links.twitter, true);
  ShowIfLinked(instagramBtn, links.instagram, true);
  ShowIfLinked(youtubeBtn, links.youtube, true);
  ShowIfLinked(privacyPolicyBtn, links.privacyPolicy, true);
  ShowIfLinked(GplusBtn, links.gplus, true);
}

void sosyalMenuBtnYonetim::ShowIfLinked(const Ref<GameObject>& button, const std::string& url, bool shown) {
  // An empty address wins over `shown`: with shown true and no address the button is switched off,
  // not left as it was.
  if (button) button->SetActive(shown && !url.empty());
}

// The game does not wait for the browser and records nothing.
void sosyalMenuBtnYonetim::Open(const std::string& url) {
  if (!url.empty()) engine().app().OpenURL(url);
}

}  // namespace moto
