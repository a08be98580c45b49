// Which game key an SDL scancode is: keys by their place on the keyboard, so
// WASD and the "2" above the letters work on every layout.
#pragma once

#include "platform/core/Input.h"

namespace moto {

// KeyCode::None for keys the game has no name for. The phone's back button
// reads as Escape, the key every menu goes back with.
KeyCode KeyCodeFromScancode(int sdlScancode);

}  // namespace moto
