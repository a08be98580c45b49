// Which keys and controller inputs do each action of the race and of the
// menus, and how each controller type is tuned. The player rebinds them on
// the controls page; they are kept in their own file in the data folder,
// one profile per controller type (SDL's GUID), so a controller plugged in
// again, or the game started again, finds its own bindings. A profile also
// keeps the controller's mapping name (SDL's name for its model), so the
// same model under another GUID (another port, driver or system) finds it.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Input.h"

namespace moto {

// The race's actions first, then the menus'. A key may do one action of
// each group (Up throttles in a race and moves up in a menu), never two of
// the same group.
enum class Action : int {
  Throttle,
  Brake,
  SteerLeft,
  SteerRight,
  Restart,
  Camera,
  Pause,
  MenuUp,
  MenuDown,
  MenuLeft,
  MenuRight,
  MenuConfirm,
  MenuBack,
  Count
};
inline constexpr int kActionCount = static_cast<int>(Action::Count);

bool IsMenuAction(Action a);
// The action's name in the bindings file ("throttle", "menuBack").
const char* ActionName(Action a);
std::optional<Action> ActionFromName(std::string_view name);

// The virtual button an action holds ("Fire1" restarts, "Jump" changes the
// view, "Pause", "MenuUp" .. "MenuRight", "Submit", "Cancel"); nullptr for
// the riding actions, which drive the axes "Vertical" and "Horizontal".
const char* ActionButton(Action a);

// One input of a game controller: a button, or one direction of an axis
// (a trigger pulls toward +).
struct PadInput {
  enum class Kind { Button, AxisPositive, AxisNegative };
  Kind kind = Kind::Button;
  int index = 0;  // SDL_GameControllerButton or SDL_GameControllerAxis
  bool operator==(const PadInput&) const = default;
};
// SDL's names with a sign for axes: "a", "dpup", "lefty+", "righttrigger".
std::string PadInputName(const PadInput& input);
std::optional<PadInput> PadInputFromName(std::string_view name);
// The short label the controls page shows: "A", "RT", "LS↑", "D-pad ←".
std::string PadInputLabel(const PadInput& input);

// Per controller type: how the sticks and triggers read.
struct PadTuning {
  float steerSensitivity = 1.0f;  // steering per unit of stick past the dead zone (0.5 .. 2, clamped at 1)
  float stickDeadZone = 0.2f;     // fraction of the stick's travel read as centred (0 .. 0.5)
  float triggerDeadZone = 0.1f;   // fraction of a trigger's travel read as released
  bool throttleOnOff = false;     // a throttle trigger is fully open past half travel, else closed
};

struct PadProfile {
  std::array<std::vector<PadInput>, kActionCount> inputs;
  PadTuning tuning;
  std::string mappingName;  // SDL's name of the model it was made on; "" unknown
};

class Bindings {
 public:
  // The profile every controller type starts from.
  static constexpr std::string_view kDefaultPad = "default";
  static constexpr const char* kFileName = "controls.json";

  Bindings();  // the defaults

  const std::vector<KeyCode>& Keys(Action a) const { return keys_[static_cast<int>(a)]; }
  // The profile of a controller type, or the default one while it has none.
  const PadProfile& Pad(std::string_view type) const;
  // The controller type whose profile a controller with this GUID and
  // mapping name uses: its GUID's own, else one made on a controller of the
  // same mapping name, else its GUID (read as the default profile until
  // something is bound). The name is noted for a profile made later.
  std::string TypeFor(const std::string& guid, const std::string& mappingName);
  PadTuning& Tuning(const std::string& type) { return OwnProfile(type).tuning; }

  // The other action of the same group that already uses the key or
  // input, if any: the page asks before taking it from that action.
  std::optional<Action> KeyConflict(Action a, KeyCode key) const;
  std::optional<Action> PadConflict(const std::string& type, Action a, const PadInput& input) const;
  // The action is done by this key alone from now on. An action of the same
  // group that used the key takes the action's former first key instead
  // (the swap), so neither action is left without one.
  void BindKey(Action a, KeyCode key);
  void BindPad(const std::string& type, Action a, const PadInput& input);
  void ResetKeys();
  void ResetPad(const std::string& type);

  // Tilt centre: the acceleration (in g, x and y) the phone reads when held
  // as the player holds it to ride straight.
  Vec2 tiltCentre{0.0f};

  std::string ToJson() const;
  // Defaults for anything the text does not give; nothing (and why) when
  // the text is not a bindings file at all.
  static std::optional<Bindings> FromJson(const std::string& text, std::string* error);
  // The file at `path`: defaults when there is none; a damaged one is set
  // aside as <path>.damaged with one line in the log and defaults are used.
  static Bindings Load(const std::string& path);
  // Atomically; false (logged) when the disk refuses.
  bool Save(const std::string& path) const;

 private:
  PadProfile& OwnProfile(const std::string& type);

  std::array<std::vector<KeyCode>, kActionCount> keys_;
  std::map<std::string, PadProfile, std::less<>> pads_;    // always holds kDefaultPad
  std::map<std::string, std::string, std::less<>> names_;  // GUID -> mapping name of those plugged in
};

// The key's name as the player reads it on the page and in the file ("Up",
// "W", "Keypad 4"); KeyFromName reads it back.
std::string KeyName(KeyCode key);
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace moto
