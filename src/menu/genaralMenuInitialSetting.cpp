/*
 * Hands itself to ApplyMenuSoundSettings once, when the component starts.
 */
#include "menu/genaralMenuInitialSetting.h"

#include "menu/MenuSound.h"

namespace moto {

void genaralMenuInitialSetting::Start() { ApplyMenuSoundSettings(*this); }

}  // namespace moto
