// The controls page beside the settings: rebinding every race and menu
// action on the keyboard and the controller (press the action, then the key
// or button; a key used by another action asks to swap; Escape cancels), a
// reset to defaults, the controller's and the tilt's tuning, and the
// display settings with the frame rate they give, one tab at a time.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "menu/ControlsTexts.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/input/Bindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace moto {

class InputSystem;

class ControlsPage : public Behaviour {
 public:
  struct Row {
    Action action = Action::Throttle;
    Ref<Text> label;
    Ref<Button> key, pad;
  };
  // A text of the page and the language document's element it shows.
  struct Caption {
    Ref<Text> text;
    std::string key;
  };
  // One of the page's setting groups: its choice buttons light the current one.
  struct Choices {
    std::vector<Ref<Button>> buttons;
  };

  std::vector<Row> rows;
  std::vector<Caption> captions;
  // The page's tabs in their buttons' order (race keys, menu keys, the
  // controller and tilt, the display): one shows at a time.
  std::vector<Ref<GameObject>> tabPages;
  Color tabColour{}, chosenTabColour{};  // a tab button's face, and the shown tab's
  Ref<GameObject> prompt;                // "press a key" with its cancel
  Ref<Text> promptText;
  Ref<GameObject> swapDialog;  // "... is used by ...: swap?" yes / no
  Ref<Text> swapText;
  Ref<Text> padName;
  // Values shown between their - and + buttons.
  Ref<Text> stickSensitivity, deadZone, tiltSensitivity, tiltCentre, renderScale, frameRate;
  Choices tabs, throttleMode, window, vsync, fpsCap, frameCounter;
  Ref<Slider> settingsSensitivity;  // the settings page's slider, kept in step

  ControlsPage();
  void Awake() override;
  void Start() override;
  void Update() override;

  // What the page's buttons do.
  void ShowTab(int tab);
  void BeginCapture(Action action, bool pad);
  void CancelCapture();
  void ConfirmSwap();
  void ResetDefaults();
  void StepStickSensitivity(int steps);
  void StepDeadZone(int steps);
  void SetThrottleOnOff(bool onOff);
  void StepTiltSensitivity(int steps);
  void CalibrateTilt();
  void SetFullScreen(bool on);
  void SetVsync(bool on);
  void SetFrameRateCap(int fps);
  void StepRenderScale(int steps);
  void SetFrameCounter(bool on);

  bool capturing() const { return capture_.has_value(); }
  // The keys' and inputs' names on an action's buttons ("Up, W").
  static std::string KeysText(const std::vector<KeyCode>& keys);
  static std::string PadText(const std::vector<PadInput>& inputs);

 private:
  struct Capture {
    Action action;
    bool pad;
    long frame;  // the press that opened it must not be taken as the key
  };
  struct Pending {
    Action action;
    bool pad;
    KeyCode key = KeyCode::None;
    PadInput input;
  };

  InputSystem* input() const;
  void Offer(const Pending& p);
  void Apply(const Pending& p);
  void EndCapture();
  void PollCapture();
  void Refresh();
  void RefreshTexts();
  void Light(const Choices& c, int chosen);
  void ApplyDisplay();
  void MeasureFrameRate();
  void SetNavigation(bool on);
  void MirrorFor(bool rightToLeft);
  bool NothingHeld() const;

  ControlsTexts texts_;
  bool mirrored_ = false;  // the tabs laid out right to left
  int shownTab_ = 0;
  int language_ = -1;
  std::optional<Capture> capture_;
  std::optional<Pending> pending_;
  long resumeNavigationAt_ = -1;
  double fpsTime_ = 0.0;
  int fpsFrames_ = 0;
};

}  // namespace moto
