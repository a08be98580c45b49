// What the player is pressing, as the game reads it. Devices (keyboard,
// mouse, touch, controllers, accelerometer), on-screen controls and scripts
// feed it; game components only query it. Read once per frame: presses that
// began since the last frame count as "down" for this frame.
//
// Virtual axes ("Vertical", "Horizontal") and buttons ("Fire1", "Jump") take
// contributions from named sources ("keyboard", "controller", "onscreen",
// "script"); an axis reads the contribution of largest magnitude, a button
// is held while any source holds it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/MathTypes.h"

namespace moto {

// Keys by their place on a US layout, whatever the keyboard prints on them.
enum class KeyCode {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  Delete,
  Home,
  End,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadEnter,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};  // drawable pixels, origin top-left, y down
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // --- queries ---------------------------------------------------------------
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;

  // -1 .. 1; GetAxisRaw gives the unsmoothed value of the same source.
  float GetAxis(std::string_view axis) const;
  float GetAxisRaw(std::string_view axis) const;
  bool GetButton(std::string_view button) const;
  bool GetButtonDown(std::string_view button) const;
  bool GetButtonUp(std::string_view button) const;

  Vec2 mousePosition() const { return mousePosition_; }
  bool GetMouseButton(int button) const;  // 0 left, 1 right, 2 middle
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  float mouseScroll() const { return holding_ ? 0.0f : mouseScroll_; }
  const std::vector<Touch>& touches() const;
  // Text typed since the last frame (UTF-8), for text entry fields.
  const std::string& inputString() const;
  // Device acceleration in g, x right, y up, z out of the screen (flat on a
  // table it reads (0, 0, -1)).
  Vec3 acceleration() const { return acceleration_; }

  // --- a layer that takes the input ------------------------------------------
  // A full-screen layer over the game (an advert) holds the input: while
  // held, the game and its UI read no keys, buttons, mouse buttons, touches,
  // axes, scrolling or typed text. Letting go takes effect at the first frame
  // that starts with no mouse button and no finger down, so the press that
  // closed the layer never reaches what lies under it.
  void Hold() { holding_ = true, lettingGo_ = false; }
  void LetGo() { lettingGo_ = holding_; }
  bool held() const { return holding_; }
  // The holder's own reads, through its hold.
  class Through {
   public:
    explicit Through(Input& input) : input_(input), was_(input.holding_) { input.holding_ = false; }
    ~Through() { input_.holding_ = was_; }
    Through(const Through&) = delete;
    Through& operator=(const Through&) = delete;

   private:
    Input& input_;
    bool was_;
  };

  // --- feeding ---------------------------------------------------------------
  // Called by the engine at the start of every frame, before devices report.
  void NewFrame();
  void SetKey(KeyCode key, bool down);
  void SetMousePosition(const Vec2& position) { mousePosition_ = position; }
  void SetMouseButton(int button, bool down);
  void AddMouseScroll(float amount) { mouseScroll_ += amount; }
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  // Finger by finger, as a touch screen reports them. A touch that ends in
  // the frame it began still reads Began for that frame and Ended for the
  // next, so a quick tap is never lost; ended touches leave the list at the
  // next frame and the others turn Stationary until they move again.
  void BeginTouch(int fingerId, const Vec2& position);
  void MoveTouch(int fingerId, const Vec2& position);
  void EndTouch(int fingerId, const Vec2& position, bool canceled = false);
  void AddText(std::string_view utf8) { inputString_ += utf8; }
  void SetAcceleration(const Vec3& g) { acceleration_ = g; }
  void SetAxis(std::string_view axis, std::string_view source, float value, float raw);
  void SetAxis(std::string_view axis, std::string_view source, float value) {
    SetAxis(axis, source, value, value);
  }
  void SetButton(std::string_view button, std::string_view source, bool down);
  // Drops every contribution of a source (a controller unplugged, a script ended).
  void ClearSource(std::string_view source);

 private:
  void AgeTouches();
  Touch* FindTouch(int fingerId);

  struct Edge {
    bool held = false;
    bool pressed = false;   // went down since the last frame
    bool released = false;  // went up since the last frame
    void Set(bool down);
  };
  struct AxisValue {
    float value = 0.0f;
    float raw = 0.0f;
  };
  using SourceMap = std::map<std::string, AxisValue, std::less<>>;
  // The contribution of largest magnitude among an axis's sources.
  float Strongest(std::string_view axis, float AxisValue::*field) const;
  using ButtonSources = std::map<std::string, bool, std::less<>>;

  Edge keys_[static_cast<int>(KeyCode::Count)];
  Edge mouseButtons_[3];
  std::map<std::string, SourceMap, std::less<>> axes_;
  std::map<std::string, ButtonSources, std::less<>> buttonSources_;
  std::map<std::string, Edge, std::less<>> buttons_;
  Vec2 mousePosition_{0.0f};
  float mouseScroll_ = 0.0f;
  std::vector<Touch> touches_;
  std::vector<Touch> deferredTouchEnds_;  // taps that ended in the frame they began
  std::string inputString_;
  Vec3 acceleration_{0.0f, 0.0f, -1.0f};
  bool holding_ = false;
  bool lettingGo_ = false;
};

}  // namespace moto
