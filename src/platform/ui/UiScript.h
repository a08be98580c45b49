// The automation script language: one command per line, '#' starts a
// comment, words split at spaces ("double quotes" keep spaces together; the
// text of `type` and `expect-text` is the rest of the line).
//
//   wait N | wait-seconds S | wait-scene NAME [TIMEOUT_S] | wait-active PATH [TIMEOUT_S]
//   press PATH | hold AXIS VALUE SECONDS | button NAME | key KEY [SECONDS]
//   keydown KEY | keyup KEY | axis AXIS VALUE | release AXIS
//     (held without waiting: the script goes on while they stay down, so a
//     ride can hold throttle and steer at once; the script's end lets go)
//   tap PATH | tap-at X Y | touchdown PATH [FINGER] | touchmove FINGER X Y | touchup FINGER
//     (a finger on the touch screen, as a phone player's: tap touches the
//     element's centre and lifts; touchdown holds finger 0-9 there while the
//     script goes on, touchmove slides it to X, Y from that centre in halves
//     of the element's width and height, y up; the script's end lifts it;
//     tap-at touches a point the UI does not draw, such as an ad's close
//     button, at X, Y in fractions of the screen from its top-left corner)
//   tilt X   (the device tilted so the accelerometer's x reads X g, -1 .. 1)
//   steer-arrows LEFT RIGHT FINGER | steer-stick FINGER | steer-tilt G | steer-stop
//     (steering by touch where the course's bends ask for it, read each
//     frame from the scene's ScriptSteering, while the script goes on:
//     FINGER held on the LEFT or RIGHT arrow, the finger already down on the
//     stick pushed aside as far as the bend asks, or the device tilted up
//     to G g; steer-stop lifts the arrow, centres the stick, levels the
//     device, and so does the script's end)
//   type PATH TEXT | slide PATH VALUE
//   expect-scene NAME | expect-text PATH TEXT | expect-active PATH true|false
//   expect-pref KEY VALUE | screenshot FILE.png | dump | quit
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Input.h"

namespace moto {

struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;  // checked against the verb when parsed
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  int errorLine = 0;  // 0 when the script is well formed
  std::string error;
};

ParsedScript ParseUiScript(std::string_view text);
// A key by its name ("space", "return", "a", "7", "left", "f1"), any case.
std::optional<KeyCode> KeyByName(std::string_view name);

}  // namespace moto
