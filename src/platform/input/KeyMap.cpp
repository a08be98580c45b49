/*
 * Translates SDL scancodes to the game's key codes in two stages. Keys that sit in consecutive
 * runs are converted by arithmetic on their distance from the run's first key; the rest go through
 * a switch, and a scancode found in neither gives None. Nothing is stored, so the result depends
 * on the scancode alone.
 */
#include "platform/input/KeyMap.h"

#include <SDL.h>

namespace moto {

namespace {

// Does no range check: callers must first make sure that the step stays inside the run.
KeyCode Offset(KeyCode first, int steps) { return static_cast<KeyCode>(static_cast<int>(first) + steps); }

// Letters, digits, function keys and the keypad digits come in runs in both enums.
KeyCode FromRuns(int s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Offset(KeyCode::A, s - SDL_SCANCODE_A);
  // The run starts at 1 because SDL places 0 after 9. For example, SDL_SCANCODE_3 is 2 steps past
  // SDL_SCANCODE_1 and gives Alpha1 + 2.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return Offset(KeyCode::Alpha1, s - SDL_SCANCODE_1);
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return Offset(KeyCode::F1, s - SDL_SCANCODE_F1);
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
    return Offset(KeyCode::Keypad1, s - SDL_SCANCODE_KP_1);
  return KeyCode::None;
}

}  // namespace

KeyCode KeyCodeFromScancode(int s) {
  // None here means only "not in a run", so the lookup goes on to the switch.
  if (KeyCode k = FromRuns(s); k != KeyCode::None) return k;
  switch (s) {
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_KP_0:
      return KeyCode::Keypad0;
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
      return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::Escape;
    case SDL_SCANCODE_AC_BACK:
      return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_DELETE:
      return KeyCode::Delete;
    case SDL_SCANCODE_HOME:
      return KeyCode::Home;
    case SDL_SCANCODE_END:
      return KeyCode::End;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
      return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

}  // namespace moto
