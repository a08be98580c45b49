/*
 * Copies the link addresses compiled in as macros into a fresh record, so changing one takes a
 * rebuild.
 */
#include "menu/LinkSettings.h"

namespace moto {

LinkSettings LinkSettings::Build() {
  LinkSettings s;
  s.rateUs = MOTO_LINK_RATE;
  s.facebook = MOTO_LINK_FACEBOOK;
  s.twitter = MOTO_LINK_TWITTER;
  s.instagram = MOTO_LINK_INSTAGRAM;
  s.youtube = MOTO_LINK_YOUTUBE;
  s.gplus = MOTO_LINK_GPLUS;
  s.privacyPolicy = MOTO_LINK_PRIVACY;
  return s;
}

}  // namespace moto
