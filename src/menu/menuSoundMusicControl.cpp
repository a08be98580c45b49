/*
 * Hands this component to ApplyMenuSoundSettings once, when it starts.
 */
#include "menu/menuSoundMusicControl.h"

#include "menu/MenuSound.h"

namespace moto {

void menuSoundMusicControl::Start() { ApplyMenuSoundSettings(*this); }

}  // namespace moto
