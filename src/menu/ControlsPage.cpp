/*
 * Runs the page where controls are rebound and the controller, tilt and display are tuned. Each
 * setter writes its value to the bindings or the preferences, has it saved or applied, and ends in
 * Refresh, which redraws the widgets from the stored values. Rebinding spans several frames:
 * BeginCapture opens the prompt, PollCapture waits for a press, and Offer either applies it or
 * asks about a conflict first. Menu navigation is off during the wait and comes back through a
 * frame number that Update watches.
 */
#include "menu/ControlsPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "menu/MenuColours.h"
#include "menu/MenuNavigation.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "progress/PrefKeys.h"

namespace moto {

namespace {

// The ranges the page steps through.
constexpr float kSensitivityStep = 0.1f, kMinSensitivity = 0.5f, kMaxSensitivity = 2.0f;
constexpr float kDeadZoneStep = 0.05f, kMaxDeadZone = 0.5f;
constexpr float kTiltStep = 0.05f, kMinTilt = 0.05f, kMaxTilt = 1.0f;
constexpr float kScaleStep = 0.1f;
constexpr double kFpsWindow = 0.5;  // s of frames the shown frame rate averages

// The language document's element of each action's label.
const char* const kActionText[kActionCount] = {
    "ctlThrottle", "ctlBrake",    "ctlSteerLeft", "ctlSteerRight", "ctlRestart",     "ctlCamera",  "ctlPause",
    "ctlMenuUp",   "ctlMenuDown", "ctlMenuLeft",  "ctlMenuRight",  "ctlMenuConfirm", "ctlMenuBack"};

std::string Fixed(float v, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
  return buffer;
}

// Rounded, not truncated, so a float just under 15 still shows as 15%.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%"; }

// An off-grid value is pulled onto the grid as it moves: 1.04 one step up at 0.1 becomes 1.14,
// then 1.1. The clamp comes last, so the limits hold even if they are not multiples of the step.
float Stepped(float v, int steps, float step, float lo, float hi) {
  // Round to the step so repeated presses land on its multiples, not drift.
  const float s = std::round((v + static_cast<float>(steps) * step) / step) * step;
  return std::clamp(s, lo, hi);
}

}  // namespace

ControlsPage::ControlsPage() {}

// Looked up at each use, and the result may be null, so callers check it first.
InputSystem* ControlsPage::input() const { return engine().GetSystem<InputSystem>(); }

std::string ControlsPage::KeysText(const std::vector<KeyCode>& keys) {
  std::string s;
  for (KeyCode k : keys) s += (s.empty() ? "" : ", ") + KeyName(k);
  return s.empty() ? "-" : s;
}

std::string ControlsPage::PadText(const std::vector<PadInput>& inputs) {
  std::string s;
  for (const PadInput& in : inputs) s += (s.empty() ? "" : ", ") + PadInputLabel(in);
  return s.empty() ? "-" : s;
}

// Before the menu's first-start settings are written (their Start): a game
// starting for the first time has its first race's hints due; a player who
// had started it before never sees them.
void ControlsPage::Awake() {
  Prefs& prefs = engine().prefs();
  if (prefs.HasKey(prefkeys::kFirstRideHints)) return;
  // 1 marks the hints as due and 2 as not due. The early return above keeps later starts from
  // overwriting the stored value.
  prefs.SetInt(prefkeys::kFirstRideHints, prefs.GetInt(prefkeys::kIlkBas) == 0 ? 1 : 2);
}

void ControlsPage::Start() {
  ShowTab(0);
  if (prompt) prompt->SetActive(false);
  if (swapDialog) swapDialog->SetActive(false);
  Refresh();
}

// Real frames: the page works over a paused world as well.
void ControlsPage::Update() {
  // The language is polled, so a change made elsewhere reaches this page without a notification.
  if (engine().prefs().GetInt(prefkeys::kDil) != language_) RefreshTexts();
  // Both conditions are needed: the frame number skips the frame of the press itself, and
  // NothingHeld waits for however long the key stays down.
  if (resumeNavigationAt_ >= 0 && engine().time().frameCount >= resumeNavigationAt_ && NothingHeld()) {
    SetNavigation(true);
    resumeNavigationAt_ = -1;
  }
  // While a swap question is open, presses answer the dialog and must not be taken as a new
  // binding.
  if (capture_ && !pending_) PollCapture();
  MeasureFrameRate();
}

void ControlsPage::ShowTab(int tab) {
  // The inner max keeps the upper bound at 0 when there are no pages, as clamp needs its bounds in
  // order.
  shownTab_ = std::clamp(tab, 0, std::max(0, static_cast<int>(tabPages.size()) - 1));
  for (std::size_t i = 0; i < tabPages.size(); ++i)
    if (tabPages[i]) tabPages[i]->SetActive(static_cast<int>(i) == shownTab_);
  Light(tabs, shownTab_);
  // The shown tab's button stands out by its face as well as its text.
  for (std::size_t i = 0; i < tabs.buttons.size(); ++i)
    if (tabs.buttons[i])
      if (Graphic* face = tabs.buttons[i]->GetComponent<Graphic>())
        face->color = static_cast<int>(i) == shownTab_ ? chosenTabColour : tabColour;
}

// --- rebinding -------------------------------------------------------------------

// The menus read keys again only once the one just taken is let go, so it
// does not also confirm or move the focus.
bool ControlsPage::NothingHeld() const {
  const Input& in = engine().input();
  for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k)
    if (in.GetKey(static_cast<KeyCode>(k))) return false;
  // Runs from MenuUp to the end of the actions, so it relies on the menu actions coming last in
  // the enum.
  for (int a = static_cast<int>(Action::MenuUp); a < kActionCount; ++a)
    if (in.GetButton(ActionButton(static_cast<Action>(a)))) return false;
  return true;
}

void ControlsPage::SetNavigation(bool on) {
  if (GameObject* go = engine().Find("MenuNavigation"))
    if (MenuNavigation* nav = go->GetComponent<MenuNavigation>()) nav->SetEnabled(on);
}

void ControlsPage::BeginCapture(Action action, bool pad) {
  if (capture_) return;
  // The frame is stored so that PollCapture skips it; otherwise the press that opened the prompt
  // could be taken as the new key.
  capture_ = Capture{action, pad, engine().time().frameCount};
  pending_.reset();
  if (InputSystem* in = input()) in->TakePadPress();  // drop what was pressed before
  SetNavigation(false);
  // Cancels a resume still waiting from an earlier capture, which would switch navigation back on
  // in the middle of this one.
  resumeNavigationAt_ = -1;
  if (promptText)
    promptText->text =
        texts_.Format(pad ? "ctlPressButton" : "ctlPressKey", texts_.Get(kActionText[int(action)]));
  if (prompt) prompt->SetActive(true);
}

// Escape (a controller's Start reads as it) cancels; any other key, or a
// controller input, is the one offered for the action.
void ControlsPage::PollCapture() {
  const Input& in = engine().input();
  if (engine().time().frameCount <= capture_->frame) return;
  InputSystem* system = input();
  // Taken on every poll, even when a key is awaited, so that a controller press is not left over
  // for later.
  const std::optional<InputSystem::PadPress> press = system ? system->TakePadPress() : std::nullopt;
  // Checked before anything is offered, so Escape itself cannot be bound from this page.
  if (in.GetKeyDown(KeyCode::Escape)) return CancelCapture();
  if (capture_->pad) {
    // For a controller binding other keyboard keys are ignored, and the wait goes on until an
    // input arrives.
    if (press) Offer(Pending{capture_->action, true, KeyCode::None, press->input});
    return;
  }
  // If several keys go down in one frame, the lowest in enum order is taken.
  for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k)
    if (in.GetKeyDown(static_cast<KeyCode>(k)))
      return Offer(Pending{capture_->action, false, static_cast<KeyCode>(k), {}});
}

// Applies the press at once when no other action uses it. Otherwise it is parked in pending_ and
// the swap dialog names the action that holds it. capture_ stays set meanwhile, so BeginCapture
// refuses to start another.
void ControlsPage::Offer(const Pending& p) {
  InputSystem* system = input();
  if (!system) return CancelCapture();
  const Bindings& b = system->bindings();
  const std::optional<Action> other =
      p.pad ? b.PadConflict(system->activePadType(), p.action, p.input) : b.KeyConflict(p.action, p.key);
  if (!other) return Apply(p);
  pending_ = p;
  if (prompt) prompt->SetActive(false);
  const std::string name = p.pad ? PadInputLabel(p.input) : KeyName(p.key);
  if (swapText)
    swapText->text = texts_.Format("ctlSwap", name, texts_.Get(kActionText[static_cast<int>(*other)]));
  if (swapDialog) swapDialog->SetActive(true);
  // The dialog is answered like any page: by pointer, keys or controller.
  resumeNavigationAt_ = engine().time().frameCount + 1;
}

void ControlsPage::ConfirmSwap() {
  // Does nothing unless a swap is waiting.
  if (pending_) Apply(*pending_);
}

// `p` may refer to pending_ itself, which EndCapture resets, so it must not be read after that
// call.
void ControlsPage::Apply(const Pending& p) {
  if (InputSystem* system = input()) {
    if (p.pad)
      system->bindings().BindPad(system->activePadType(), p.action, p.input);
    else
      system->bindings().BindKey(p.action, p.key);
    system->SaveBindings();
  }
  EndCapture();
  Refresh();
}

void ControlsPage::CancelCapture() { EndCapture(); }

void ControlsPage::EndCapture() {
  capture_.reset();
  pending_.reset();
  if (prompt) prompt->SetActive(false);
  if (swapDialog) swapDialog->SetActive(false);
  // Next frame, so the key just taken does not also move the focus.
  resumeNavigationAt_ = engine().time().frameCount + 1;
}

// Restores the keys, but among controllers only the active type is reset.
void ControlsPage::ResetDefaults() {
  InputSystem* system = input();
  if (!system) return;
  system->bindings().ResetKeys();
  system->bindings().ResetPad(system->activePadType());
  system->SaveBindings();
  Refresh();
}

// --- the devices -----------------------------------------------------------------

void ControlsPage::StepStickSensitivity(int steps) {
  InputSystem* system = input();
  if (!system) return;
  // A reference into the live bindings: the assignment below changes them directly, and
  // SaveBindings then stores the result.
  PadTuning& t = system->bindings().Tuning(system->activePadType());
  t.steerSensitivity = Stepped(t.steerSensitivity, steps, kSensitivityStep, kMinSensitivity, kMaxSensitivity);
  system->SaveBindings();
  Refresh();
}

void ControlsPage::StepDeadZone(int steps) {
  InputSystem* system = input();
  if (!system) return;
  PadTuning& t = system->bindings().Tuning(system->activePadType());
  t.stickDeadZone = Stepped(t.stickDeadZone, steps, kDeadZoneStep, 0.0f, kMaxDeadZone);
  system->SaveBindings();
  Refresh();
}

void ControlsPage::SetThrottleOnOff(bool onOff) {
  InputSystem* system = input();
  if (!system) return;
  system->bindings().Tuning(system->activePadType()).throttleOnOff = onOff;
  system->SaveBindings();
  Refresh();
}

// The tilt sensitivity is the settings page's "sens": the slider there follows.
void ControlsPage::StepTiltSensitivity(int steps) {
  Prefs& prefs = engine().prefs();
  const float v = Stepped(prefs.GetFloat(prefkeys::kSens), steps, kTiltStep, kMinTilt, kMaxTilt);
  prefs.SetFloat(prefkeys::kSens, v);
  // Set without notifying, so the slider's own change handler does not run for a value already
  // stored.
  if (settingsSensitivity) settingsSensitivity->SetValueWithoutNotify(v);
  Refresh();
}

void ControlsPage::CalibrateTilt() {
  if (InputSystem* system = input()) {
    system->CalibrateTilt();
    system->SaveBindings();
  }
  Refresh();
}

// --- the display -----------------------------------------------------------------

void ControlsPage::ApplyDisplay() {
  // Both systems are told to apply the display preferences, so a setter must write its value
  // before calling this.
  if (RenderSystem* r = RenderSystem::Of(engine())) r->ApplyDisplayPrefs();
  if (WindowSystem* w = engine().GetSystem<WindowSystem>()) w->ApplyDisplayPrefs();
  Refresh();
}

void ControlsPage::SetFullScreen(bool on) {
  engine().prefs().SetInt(kFullScreenPref, on ? 1 : 0);
  ApplyDisplay();
}

void ControlsPage::SetVsync(bool on) {
  engine().prefs().SetInt(kVsyncPref, on ? 1 : 0);
  ApplyDisplay();
}

void ControlsPage::SetFrameRateCap(int fps) {
  // A negative cap is stored as 0, which Refresh shows as the third choice.
  engine().prefs().SetInt(kFrameRateCapPref, std::max(fps, 0));
  ApplyDisplay();
}

void ControlsPage::StepRenderScale(int steps) {
  // The fallback of 1 means an unset scale steps down to 0.9 first; the result stays within 0.5 to
  // 1.
  const float v = Stepped(engine().prefs().GetFloat(kRenderScalePref, 1.0f), steps, kScaleStep, 0.5f, 1.0f);
  engine().prefs().SetFloat(kRenderScalePref, v);
  ApplyDisplay();
}

void ControlsPage::SetFrameCounter(bool on) {
  engine().prefs().SetInt(kFrameTimeCounterPref, on ? 1 : 0);
  Refresh();
}

// The frame rate the settings give, over the last half second of real time.
void ControlsPage::MeasureFrameRate() {
  // Unscaled time keeps the measurement going while the game is paused.
  fpsTime_ += engine().time().unscaledDeltaTime;
  ++fpsFrames_;
  if (fpsTime_ < kFpsWindow) return;
  // The mean frame time over the window: 30 frames in 0.5 s give 16.7 ms, shown with 60 frames per
  // second. At least one frame has been counted by now, so the divisor is not zero.
  const double ms = 1000.0 * fpsTime_ / fpsFrames_;
  if (frameRate)
    frameRate->text =
        texts_.Format("ctlFpsReadout", Fixed(static_cast<float>(1000.0 / ms), 0), Fixed(float(ms), 1));
  fpsTime_ = 0.0;
  fpsFrames_ = 0;
}

// --- showing ---------------------------------------------------------------------

void ControlsPage::Light(const Choices& c, int chosen) {
  // An index that matches no button, such as -1, leaves them all grey.
  for (std::size_t i = 0; i < c.buttons.size(); ++i)
    if (c.buttons[i])
      ColourButtonText(Ref<GameObject>(c.buttons[i]->gameObject()),
                       static_cast<int>(i) == chosen ? menu_colour::kWhite : menu_colour::kGrey);
}

namespace {

// A rectangle to the other side of its parent.
void Flip(GameObject& go) {
  // Anchors 0.1 to 0.4 become 0.6 to 0.9, a pivot of 0 becomes 1 and an offset of 20 becomes -20.
  // A second call restores the original.
  if (RectTransform* r = go.GetComponent<RectTransform>()) {
    // Saved first, because the next line overwrites it while the new maximum still needs it.
    const float min = r->anchorMin.x;
    r->anchorMin.x = 1.0f - r->anchorMax.x;
    r->anchorMax.x = 1.0f - min;
    r->pivot.x = 1.0f - r->pivot.x;
    r->anchoredPosition.x = -r->anchoredPosition.x;
  }
}

// Every rectangle below `t`: Arabic reads the page from the right, labels first.
void Mirror(Transform& t) {
  for (Transform* c : t.children()) {
    Flip(c->gameObject());
    Mirror(*c);
  }
}

}  // namespace

void ControlsPage::MirrorFor(bool rightToLeft) {
  // Flipping is its own inverse, so it must run only when the direction changes; repeating it for
  // the same language would turn the page back.
  if (rightToLeft == mirrored_) return;
  mirrored_ = rightToLeft;
  // A page's own rectangle stays put and only what lies below it is flipped, whereas a tab button
  // is flipped itself and its children are not.
  for (const Ref<GameObject>& tab : tabPages)
    if (tab) Mirror(tab->transform());
  for (const Ref<Button>& b : tabs.buttons)
    if (b) Flip(b->gameObject());
}

void ControlsPage::RefreshTexts() {
  // Set before the Refresh at the end, which comes back here as long as language_ is negative.
  language_ = engine().prefs().GetInt(prefkeys::kDil);
  texts_ = ControlsTexts::Load(language_);
  MirrorFor(texts_.rightToLeft());
  // Texts that start at a side start at the right in Arabic.
  auto side = [this](Text& t) {
    // Centred and other alignments are left as they are.
    if (t.alignment == TextAlign::MiddleLeft || t.alignment == TextAlign::MiddleRight)
      t.alignment = texts_.rightToLeft() ? TextAlign::MiddleRight : TextAlign::MiddleLeft;
  };
  for (const Caption& c : captions)
    if (c.text) {
      c.text->text = texts_.Get(c.key);
      side(*c.text);
    }
  for (const Row& r : rows)
    if (r.label) {
      r.label->text = texts_.Get(kActionText[static_cast<int>(r.action)]);
      side(*r.label);
    }
  if (padName) side(*padName);
  if (frameRate) side(*frameRate);
  Refresh();
}

void ControlsPage::Refresh() {
  // Until a language is loaded there are no texts to show, so RefreshTexts loads them and then
  // calls back here.
  if (language_ < 0) return RefreshTexts();
  const Prefs& prefs = engine().prefs();
  InputSystem* system = input();
  // Without an input system the page still fills in, from default-constructed bindings and the
  // default controller type.
  const Bindings fallback;
  const Bindings& b = system ? system->bindings() : fallback;
  const std::string type = system ? system->activePadType() : std::string(Bindings::kDefaultPad);
  const PadProfile& pad = b.Pad(type);
  auto set = [](const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
  };
  auto labelOf = [](const Ref<Button>& button) -> Text* {
    // A button's text is looked up as its child named "label"; a button without one is skipped.
    Transform* t = button ? button->transform().Find("label") : nullptr;
    return t ? t->gameObject().GetComponent<Text>() : nullptr;
  };
  for (const Row& r : rows) {
    if (Text* t = labelOf(r.key)) t->text = KeysText(b.Keys(r.action));
    if (Text* t = labelOf(r.pad)) t->text = PadText(pad.inputs[static_cast<int>(r.action)]);
  }
  const std::string name = system ? system->activePadName() : std::string();
  set(padName, texts_.Format("ctlPadName", name.empty() ? texts_.Get("ctlNoPad") : name));
  set(stickSensitivity, Fixed(pad.tuning.steerSensitivity, 1));
  set(deadZone, Percent(pad.tuning.stickDeadZone));
  Light(throttleMode, pad.tuning.throttleOnOff ? 1 : 0);
  set(tiltSensitivity, Fixed(prefs.GetFloat(prefkeys::kSens), 2));
  set(tiltCentre, Fixed(b.tiltCentre.x, 2) + "  " + Fixed(b.tiltCentre.y, 2));
  Light(window, prefs.GetInt(kFullScreenPref, 0) != 0 ? 1 : 0);
  // Here the first button means on, unlike the window choice above, where full screen is the
  // second.
  Light(vsync, prefs.GetInt(kVsyncPref, 1) != 0 ? 0 : 1);
  const int cap = prefs.GetInt(kFrameRateCapPref, 0);
  // 30, 60 and no cap light the first, second and third buttons; any other stored cap, such as 45,
  // lights none.
  Light(fpsCap, cap == 30 ? 0 : (cap == 60 ? 1 : (cap <= 0 ? 2 : -1)));
  set(renderScale, Percent(std::clamp(prefs.GetFloat(kRenderScalePref, 1.0f), 0.5f, 1.0f)));
  Light(frameCounter, prefs.GetInt(kFrameTimeCounterPref, 0) != 0 ? 0 : 1);
}

}  // namespace moto
