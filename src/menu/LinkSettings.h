// Where the menu's link row leads: build settings (MOTO_LINK_* in CMake).
// A link without an address is hidden from the row.
#pragma once

#include <string>

namespace moto {

struct LinkSettings {
  std::string rateUs, facebook, twitter, instagram, youtube, gplus, privacyPolicy;
  std::string pinterest;  // never set: the Pinterest button does nothing

  static LinkSettings Build();
};

}  // namespace moto
