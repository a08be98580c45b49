// The menus' shared colours and the way a settings group marks its choice:
// the chosen button's text white, the others grey.
#pragma once

#include "common/MathTypes.h"
#include "platform/core/GameObject.h"

namespace moto {

namespace menu_colour {
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace menu_colour

// Colours the first text on the button object or below it; nothing when the
// button is gone.
void ColourButtonText(const Ref<GameObject>& button, const Color& colour);
// The button's click sound (its own audio source), when it has one.
void PlayButtonClick(const Ref<GameObject>& button);

}  // namespace moto
