// Runs an automation script inside the game, one step per frame at the start
// of the frame (before the UI reads its pointers): presses go through hit
// testing exactly as a finger's would, so a covered or hidden button fails
// the script. Ends the run when the script ends, quits or fails.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/MathTypes.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiScript.h"

namespace moto {

class GameObject;
class Selectable;
class UISystem;

enum class ScriptStatus { Running, Passed, Failed };

class UiScriptRunner : public EngineSystem {
 public:
  // Before the UI system, so a scripted press is seen in the same frame.
  static constexpr int kOrder = 850;
  // Writes a picture of the screen; false with a reason when it cannot.
  using Screenshot = std::function<bool(const std::string& path, std::string* error)>;

  UiScriptRunner(Engine& engine, ParsedScript script, std::string fileName);
  // Replaces the default picture (the UI drawn on the CPU) by the window's.
  void SetScreenshot(Screenshot screenshot) { screenshot_ = std::move(screenshot); }
  // Timeout of wait-scene and wait-active without one, seconds.
  float defaultTimeout = 30.0f;

  void BeginFrame() override;

  ScriptStatus status() const { return status_; }
  // 0 every expectation held, 1 one failed.
  int exitCode() const { return status_ == ScriptStatus::Failed ? 1 : 0; }
  // "FILE:LINE: expected ... got ..." of the failure, "" otherwise.
  const std::string& failure() const { return failure_; }

  // An object by name or a/b/c path, active ones first; nullptr when none.
  GameObject* Resolve(const std::string& path) const;

 private:
  // One frame's work on the current command; true when it is done.
  bool Step(const ScriptCommand& c);
  bool Wait(const ScriptCommand& c);
  bool Press(const ScriptCommand& c);
  bool Type(const ScriptCommand& c);
  bool Slide(const ScriptCommand& c);
  bool Hold(const ScriptCommand& c);
  bool Key(const ScriptCommand& c);
  bool Tap(const ScriptCommand& c);
  void Touch(const ScriptCommand& c);
  bool TouchDown(const ScriptCommand& c, int finger);
  void Tilt(const ScriptCommand& c);
  void LiftFingers();
  // The steer-* commands, and their touches once a frame while one holds.
  void Steer(const ScriptCommand& c);
  void SteerFrame();
  void StopSteering();
  void HoldOn(const ScriptCommand& c);
  bool Expect(const ScriptCommand& c);
  void Dump() const;
  // The screen point a player would press the element at, or a failure.
  bool PressPoint(const ScriptCommand& c, Selectable& s, const Vec2& canvasPoint, Vec2& screen);
  template <class T>
  T* Find(const ScriptCommand& c);
  void Fail(const ScriptCommand& c, const std::string& expected, const std::string& got);
  void Finish(ScriptStatus status);

  Engine& engine_;
  ParsedScript script_;
  std::string fileName_;
  Screenshot screenshot_;
  std::size_t next_ = 0;
  int stage_ = 0;       // progress within the current command
  double elapsed_ = 0;  // real seconds within the current command
  long frames_ = 0;     // frames within the current command
  bool begun_ = false;  // the current command has had its first frame
  Vec2 point_{0.0f};
  std::vector<KeyCode> heldKeys_;  // keydown without its keyup yet
  // A finger the script holds on the touch screen, in screen pixels: where
  // it is and the centre and half size of the element it went down on.
  struct Finger {
    int id = 0;
    Vec2 at{0.0f};
    Vec2 centre{0.0f};
    Vec2 half{0.0f};
  };
  std::vector<Finger> fingers_;  // touchdown without its touchup yet
  int tapFinger_ = 0;            // the finger of the tap under way
  // The steering by touch a steer-* command holds until steer-stop.
  enum class SteerBy { None, Arrows, Stick, Tilt };
  struct Steering {
    SteerBy by = SteerBy::None;
    ScriptCommand command;  // the line that began it, for failures
    int finger = 0;
    int side = 0;           // the arrow held now: -1 left, 1 right, 0 none
    float fullTilt = 0.0f;  // g of the device's tilt at full steering
  };
  Steering steering_;
  ScriptStatus status_ = ScriptStatus::Running;
  std::string failure_;
};

}  // namespace moto
