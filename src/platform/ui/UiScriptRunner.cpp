/*
 * Plays a parsed script against the running engine as a player would, through pointers, touches,
 * keys and axes. BeginFrame hands the current command to Step until it reports being done, then
 * goes on to the next within the same frame. A command that takes several frames keeps its place
 * in stage_, elapsed_ and frames_, which are reset between commands. Things held across commands
 * (fingers, keys, steering) live in their own members and change while later commands wait. A
 * failure, `quit` or the end of the script leads to Finish, which lets go of everything and quits
 * the application.
 */
#include "platform/ui/UiScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OverlayRaster.h"
#include "platform/ui/ScriptSteering.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace moto {

namespace {

// Far from the mouse's -1 and from finger numbers, because UISystem keeps all pointers in one map
// by id.
constexpr int kScriptPointer = -1001;

// The parser has already checked the text, so the result of from_chars is not looked at;
// from_chars also ignores the locale's decimal comma.
float Number(const std::string& s) {
  float v = 0.0f;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

std::string PathOf(const GameObject& go) {
  std::string path = go.name();
  for (const Transform* t = go.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

// Prefs hold ints, floats or strings; numbers compare as numbers.
bool SameValue(const std::string& a, const std::string& b) {
  // Equal text settles it at once, which also covers values that are not numbers.
  if (a == b) return true;
  // Both must be numbers from end to end, so "1" equals "1.0" but not "1 lap". The tolerance grows
  // with the expected value: 0.000001 up to 1, and 1 at a million.
  double x = 0, y = 0;
  auto [pa, ea] = std::from_chars(a.data(), a.data() + a.size(), x);
  auto [pb, eb] = std::from_chars(b.data(), b.data() + b.size(), y);
  return ea == std::errc() && eb == std::errc() && pa == a.data() + a.size() && pb == b.data() + b.size() &&
         std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(y));
}

std::string PrefText(const Prefs& prefs, const std::string& key) {
  if (!prefs.HasKey(key)) return "(no key)";
  // The stored kind is not asked for. A non-empty string wins, then a float other than 0, and
  // whatever is left is read as an integer.
  if (std::string s = prefs.GetString(key); !s.empty()) return s;
  if (const float f = prefs.GetFloat(key); f != 0.0f) return Str(f);
  return std::to_string(prefs.GetInt(key));
}

// Visits the parent before its children and looks at no active flag, so inactive objects are
// reached too.
void Visit(const GameObject& go, const std::function<void(const GameObject&)>& f) {
  f(go);
  for (const Transform* c : go.transform().children()) Visit(c->gameObject(), f);
}

}  // namespace

UiScriptRunner::UiScriptRunner(Engine& engine, ParsedScript script, std::string fileName)
    : engine_(engine), script_(std::move(script)), fileName_(std::move(fileName)) {
  // Installed here so that the commands can use GetSystem's result.
  UISystem::Install(engine_);
  // The picture is the overlay rasterised at screen size over opaque black; the 3D scene behind it
  // is not in it.
  screenshot_ = [this](const std::string& path, std::string* error) {
    const Screen& s = engine_.screen();
    return WritePng(RasteriseOverlay(engine_.overlay(), s.width, s.height, Color{0, 0, 0, 1}), path, error);
  };
}

// --- the frame -----------------------------------------------------------------

// Waits and holds count the frames after the one their command began in.
void UiScriptRunner::BeginFrame() {
  if (status_ != ScriptStatus::Running) return;
  // False in the frame a command starts, so that frame's time is not counted towards its wait.
  if (begun_) {
    elapsed_ += engine_.time().unscaledDeltaTime;
    ++frames_;
  }
  // Commands that finish at once run one after another in this frame. A failed Step also returns
  // true; the changed status then ends the loop.
  while (status_ == ScriptStatus::Running && next_ < script_.commands.size()) {
    if (!Step(script_.commands[next_])) {
      begun_ = true;
      // Reached when a command has to wait, and so at most once a frame, after the commands that
      // ran before it.
      SteerFrame();
      return;
    }
    ++next_;
    stage_ = 0;
    elapsed_ = 0.0;
    frames_ = 0;
    begun_ = false;
  }
  // Running out of commands without a failure is a pass.
  if (status_ == ScriptStatus::Running) Finish(ScriptStatus::Passed);
}

// Returns true when the command is finished, whether it worked or failed, and false to be called
// again next frame with stage_ as it left it.
bool UiScriptRunner::Step(const ScriptCommand& c) {
  const std::string& v = c.verb;
  // rfind with position 0 tests for a prefix, so this takes all the wait verbs.
  if (v.rfind("wait", 0) == 0) return Wait(c);
  if (v == "press") return Press(c);
  if (v == "type") return Type(c);
  if (v == "slide") return Slide(c);
  if (v == "hold") return Hold(c);
  if (v == "key" || v == "button") return Key(c);
  if (v == "tap" || v == "tap-at") return Tap(c);
  if (v == "touchdown" || v == "touchmove" || v == "touchup") {
    Touch(c);
    return true;
  }
  if (v == "tilt") {
    Tilt(c);
    return true;
  }
  if (v.rfind("steer-", 0) == 0) {
    Steer(c);
    return true;
  }
  if (v == "keydown" || v == "keyup" || v == "axis" || v == "release") {
    HoldOn(c);
    return true;
  }
  if (v.rfind("expect-", 0) == 0) return Expect(c);
  if (v == "dump") {
    Dump();
    return true;
  }
  if (v == "screenshot") {
    std::string error;
    if (!screenshot_(c.args[0], &error)) Fail(c, "a picture in " + c.args[0], error);
    return true;
  }
  // Ends the script as passed even if commands follow.
  if (v == "quit") Finish(ScriptStatus::Passed);
  return true;
}

// Writes a line such as "menu.txt:12: expected scene Race got scene Menu" and ends the script. It
// does not leave the calling function: callers must return by themselves.
void UiScriptRunner::Fail(const ScriptCommand& c, const std::string& expected, const std::string& got) {
  failure_ = Str(fileName_, ":", c.line, ": expected ", expected, " got ", got);
  std::fprintf(stderr, "%s\n", failure_.c_str());
  Log::Info(Str("script: ", failure_));
  Finish(ScriptStatus::Failed);
}

void UiScriptRunner::Finish(ScriptStatus status) {
  status_ = status;
  // Steering goes first, while the fingers it uses are still listed; LiftFingers then ends those
  // that remain.
  StopSteering();
  engine_.input().ClearSource("script");
  // Keys are set without a source name, so ClearSource is not told of them; those from `keydown`
  // are lifted one by one.
  for (KeyCode k : heldKeys_) engine_.input().SetKey(k, false);
  heldKeys_.clear();
  LiftFingers();
  if (UISystem* ui = engine_.GetSystem<UISystem>()) ui->SetScriptPointer(kScriptPointer, point_, false);
  engine_.app().Quit();
}

// --- finding objects -----------------------------------------------------------

GameObject* UiScriptRunner::Resolve(const std::string& path) const {
  if (path.empty()) return nullptr;
  // The engine's own lookup comes first, so the walk below matters only for paths it does not
  // find, such as inactive objects.
  if (GameObject* active = engine_.Find(path)) return active;
  const std::size_t slash = path.find('/');
  // The path may start at any depth: for "Panel/Play", each object named Panel is tried and asked
  // for its child Play.
  const std::string first = path.substr(0, slash);
  GameObject* inactive = nullptr;
  for (GameObject* root : engine_.RootObjects()) {
    Visit(*root, [&](const GameObject& go) {
      if (go.name() != first || go.destroyPending()) return;
      Transform* t = slash == std::string::npos ? const_cast<Transform*>(&go.transform())
                                                : go.transform().Find(path.substr(slash + 1));
      // The first match in tree order is kept, though the walk runs on to the end.
      if (t && !inactive) inactive = &t->gameObject();
    });
  }
  return inactive;
}

template <class T>
T* UiScriptRunner::Find(const ScriptCommand& c) {
  // On null the failure has already been reported, so callers just return.
  GameObject* go = Resolve(c.args[0]);
  if (!go) {
    Fail(c, c.args[0] + " to exist", "no such object");
    return nullptr;
  }
  T* t = go->GetComponent<T>();
  if (!t) Fail(c, c.args[0] + " to be a " + c.verb + "able element", "an object without one");
  return t;
}

// --- pressing like a player ----------------------------------------------------

bool UiScriptRunner::PressPoint(const ScriptCommand& c, Selectable& s, const Vec2& canvasPoint,
                                Vec2& screen) {
  // Reports the first reason why a player could not press here. Fail returns nothing, hence the
  // comma that adds the false. The screen point is written before the last checks, so it means
  // something only when the result is true.
  const std::string want = c.args[0] + " pressable";
  if (!s.gameObject().activeInHierarchy()) return Fail(c, want, "inactive"), false;
  if (!s.isActiveAndEnabled()) return Fail(c, want, "disabled"), false;
  if (!s.interactable) return Fail(c, want, "not interactable"), false;
  const Canvas* canvas = s.GetComponentInParent<Canvas>();
  UISystem* ui = engine_.GetSystem<UISystem>();
  if (!canvas || !ui) return Fail(c, want, "not on a canvas"), false;
  // The place must be that of this moment, since earlier commands in the same frame may have moved
  // or shown things.
  ui->LayoutAll();
  screen = canvas->CanvasToScreen(canvasPoint);
  const Screen& sc = engine_.screen();
  if (screen.x < 0 || screen.y < 0 || screen.x >= static_cast<float>(sc.width) ||
      screen.y >= static_cast<float>(sc.height))
    return Fail(c, want, Str("off screen at (", screen.x, ", ", screen.y, ")")), false;
  // The same test that real pointers go through, so an element under a popup fails here and the
  // message names what covers it.
  const UiHit hit = ui->HitTest(screen);
  if (hit.selectable != &s)
    return Fail(c, want,
                hit.graphic ? "covered by " + PathOf(hit.graphic->gameObject())
                            : std::string("nothing there to hit")),
           false;
  return true;
}

namespace {
Vec2 CentreOf(const Selectable& s) {
  // The graphic is preferred because hit tests use its rectangle, which may differ from that of
  // the element.
  if (const Graphic* g = s.graphic()) return g->canvasRect().center();
  if (const RectTransform* rt = s.GetComponent<RectTransform>()) return rt->canvasRect().center();
  return Vec2(0.0f);
}
}  // namespace

// Down in one frame, up in the next; the script goes on in the frame after,
// once the press's handlers have run.
bool UiScriptRunner::Press(const ScriptCommand& c) {
  UISystem* ui = engine_.GetSystem<UISystem>();
  if (stage_ == 0) {
    ui->LayoutAll();  // the element's place as of now, before this frame's input
    Selectable* s = Find<Selectable>(c);
    // Done, but with the status now failed; that is what stops the script.
    if (!s || !PressPoint(c, *s, CentreOf(*s), point_)) return true;
    ui->SetScriptPointer(kScriptPointer, point_, true);
  } else if (stage_ == 1) {
    ui->SetScriptPointer(kScriptPointer, point_, false);
  }
  // Compares before counting up: the calls at stages 0 and 1 give false, the one at stage 2 gives
  // true.
  return stage_++ == 2;
}

// Focus the field with a press, replace its text by typing, end with Return.
bool UiScriptRunner::Type(const ScriptCommand& c) {
  if (stage_ < 2) {
    // Checked once, before the press, so a wrong element fails without being touched.
    if (stage_ == 0 && !Find<InputField>(c)) return true;
    // Press uses stages 0 to 2 and leaves stage_ at 3; it is set back to 2 so that typing starts
    // in this same frame.
    if (!Press(c)) return false;
    if (status_ != ScriptStatus::Running) return true;
    stage_ = 2;
  }
  // Looked up again each frame, as the press or the typing may have removed the field.
  InputField* field = Resolve(c.args[0]) ? Resolve(c.args[0])->GetComponent<InputField>() : nullptr;
  if (!field) return Fail(c, c.args[0] + " to stay", "gone"), true;
  switch (stage_++) {
    case 2:
      if (!field->isFocused()) return Fail(c, c.args[0] + " focused after a press", "not focused"), true;
      // The old text is replaced directly; the new one goes through Input, where the focused field
      // picks it up like real typing.
      field->SetText("");
      engine_.input().AddText(c.args[1]);
      return false;
    case 3:
      // Return goes down a frame after the text, when the field has had its turn to read it, and
      // up a frame later.
      engine_.input().SetKey(KeyCode::Return, true);
      return false;
    default:
      engine_.input().SetKey(KeyCode::Return, false);
      return true;
  }
}

bool UiScriptRunner::Slide(const ScriptCommand& c) {
  Slider* s = Find<Slider>(c);
  if (!s) return true;
  engine_.GetSystem<UISystem>()->LayoutAll();
  // The pointer is not moved: the point for this value must be pressable, and then the value is
  // set on the slider directly.
  const float value = Number(c.args[1]);
  const Vec2 at(s->CanvasXOf(value), CentreOf(*s).y);
  Vec2 screen;
  if (PressPoint(c, *s, at, screen)) s->SetValue(value);
  return true;
}

bool UiScriptRunner::Hold(const ScriptCommand& c) {
  // The small margin accepts a sum of frame times that rounding left just short of the full
  // duration.
  const bool done = elapsed_ + 1e-6 >= Number(c.args[2]);
  engine_.input().SetAxis(c.args[0], "script", done ? 0.0f : Number(c.args[1]));
  // stage_ counts up once the time is over, so the axis rests at 0 for one more frame before the
  // script goes on.
  return done && stage_++ > 0;
}

// A key or virtual button down now, up after its seconds (at least a frame).
bool UiScriptRunner::Key(const ScriptCommand& c) {
  const bool isKey = c.verb == "key";
  const float seconds = isKey && c.args.size() > 1 ? Number(c.args[1]) : 0.0f;
  // The stage test keeps the key down for a frame even when its seconds are 0.
  const bool release = stage_ > 0 && elapsed_ + 1e-6 >= seconds;
  if (isKey)
    engine_.input().SetKey(*KeyByName(c.args[0]), !release);
  else
    engine_.input().SetButton(c.args[0], "script", !release);
  ++stage_;
  return release;
}

// Down (or at a value) from now until its release, while the script goes on.
void UiScriptRunner::HoldOn(const ScriptCommand& c) {
  Input& in = engine_.input();
  if (c.verb == "axis" || c.verb == "release") {
    // `release` is the same as setting the axis to 0.
    in.SetAxis(c.args[0], "script", c.verb == "axis" ? Number(c.args[1]) : 0.0f);
    return;
  }
  const KeyCode key = *KeyByName(c.args[0]);
  const bool down = c.verb == "keydown";
  in.SetKey(key, down);
  // Removed before it is added, so a key pressed twice is listed once, and `keyup` needs no case
  // of its own.
  std::erase(heldKeys_, key);
  if (down) heldKeys_.push_back(key);
}

// --- touching like a phone player ----------------------------------------------

// The lowest finger neither the script nor the screen has down, as a touch
// screen numbers a new finger.
namespace {
int FreeFinger(Input& in) {
  const Input::Through through(in);
  // Counts up from 0 to the first gap: with 0 and 2 down the answer is 1.
  for (int id = 0;; ++id) {
    bool used = false;
    for (const Touch& t : in.touches()) used = used || t.fingerId == id;
    if (!used) return id;
  }
}
}  // namespace

// The touch begins on the element's centre in one frame and ends in the
// next, as a quick tap of a finger; the script goes on once its handlers ran.
bool UiScriptRunner::Tap(const ScriptCommand& c) {
  Input& in = engine_.input();
  if (stage_ == 0 && c.verb == "tap-at") {
    // Fractions become pixels: 0.5 0.25 on a 1920 by 1080 screen is (960, 270). There is no hit
    // test, because what is touched there need not belong to the UI.
    const Vec2 at(Number(c.args[0]), Number(c.args[1]));
    if (at.x < 0 || at.x >= 1 || at.y < 0 || at.y >= 1)
      return Fail(c, "a point on the screen, 0 to 1 across and down", Str("(", at.x, ", ", at.y, ")")), true;
    const Screen& sc = engine_.screen();
    point_ = at * Vec2(static_cast<float>(sc.width), static_cast<float>(sc.height));
    // Kept in a member because the touch must end under the same number in the next frame.
    tapFinger_ = FreeFinger(in);
    in.BeginTouch(tapFinger_, point_);
  } else if (stage_ == 0) {
    engine_.GetSystem<UISystem>()->LayoutAll();
    Selectable* s = Find<Selectable>(c);
    if (!s || !PressPoint(c, *s, CentreOf(*s), point_)) return true;
    tapFinger_ = FreeFinger(in);
    in.BeginTouch(tapFinger_, point_);
  } else if (stage_ == 1) {
    in.EndTouch(tapFinger_, point_);
  }
  return stage_++ == 2;
}

bool UiScriptRunner::TouchDown(const ScriptCommand& c, int finger) {
  // A number can be down once; a second touch under it would mix up the two.
  for (const Finger& f : fingers_)
    if (f.id == finger) return Fail(c, Str("finger ", finger, " free"), "it is down already"), false;
  engine_.GetSystem<UISystem>()->LayoutAll();
  Selectable* s = Find<Selectable>(c);
  Vec2 at;
  if (!s || !PressPoint(c, *s, CentreOf(*s), at)) return false;
  const Canvas* canvas = s->GetComponentInParent<Canvas>();
  const RectTransform* rt = s->GetComponent<RectTransform>();
  const UiRect r = s->graphic() ? s->graphic()->canvasRect() : rt ? rt->canvasRect() : UiRect{};
  // The rectangle's corner is taken to the screen to get half its size in pixels. abs is needed
  // because y runs the other way there.
  const Vec2 corner = canvas->CanvasToScreen(r.max);
  // The centre stays fixed while the position moves. With half sizes of 100 and 40, `touchmove`
  // with 1 and 0.5 goes 100 pixels right and 20 up from the centre, wherever the finger was.
  fingers_.push_back(Finger{finger, at, at, glm::abs(corner - at)});
  engine_.input().BeginTouch(finger, at);
  return true;
}

// Fingers held from now until their touchup, while the script goes on.
void UiScriptRunner::Touch(const ScriptCommand& c) {
  if (c.verb == "touchdown") {
    // Without a finger argument it is finger 0. The parser lets a single digit through, so one
    // character is enough.
    const int finger = c.args.size() > 1 ? c.args[1][0] - '0' : 0;
    TouchDown(c, finger);
    return;
  }
  const int finger = c.args[0][0] - '0';
  auto it =
      std::find_if(fingers_.begin(), fingers_.end(), [finger](const Finger& f) { return f.id == finger; });
  if (it == fingers_.end()) return Fail(c, Str("finger ", finger, " down"), "no such finger down");
  if (c.verb == "touchup") {
    // Lifted where it last was, without another move.
    engine_.input().EndTouch(finger, it->at);
    fingers_.erase(it);
    return;
  }
  // y up in the script, as on the canvas; the screen's y runs down.
  const Vec2 to = it->centre + Vec2(Number(c.args[1]), -Number(c.args[2])) * it->half;
  const Screen& sc = engine_.screen();
  // A move off the screen fails the script instead of being cut off at the edge, and the finger
  // stays where it was.
  if (to.x < 0 || to.y < 0 || to.x >= static_cast<float>(sc.width) || to.y >= static_cast<float>(sc.height))
    return Fail(c, Str("finger ", finger, " to stay on screen"), Str("(", to.x, ", ", to.y, ")"));
  it->at = to;
  engine_.input().MoveTouch(finger, to);
}

void UiScriptRunner::LiftFingers() {
  for (const Finger& f : fingers_) engine_.input().EndTouch(f.id, f.at);
  fingers_.clear();
}

// The device turned about its long axis: x as given, y kept, z so that the
// reading stays one g.
void UiScriptRunner::Tilt(const ScriptCommand& c) {
  Vec3 g = engine_.input().acceleration();
  g.x = Number(c.args[0]);
  // With y at 0, an x of 0.6 gives z -0.8. Since y is kept, the squares can add up to more than 1;
  // max then gives 0 rather than the root of a negative number.
  g.z = -std::sqrt(std::max(0.0f, 1.0f - g.x * g.x - g.y * g.y));
  engine_.input().SetAcceleration(g);
}

// --- steering along the course ------------------------------------------------

namespace {
// The arrow's finger goes down from this share of full steering and lifts
// below the lower one, so a bend's steering does not flicker on and off.
constexpr float kArrowOn = 0.3f;
// A turn of 0.2 lies between the two: it keeps an arrow down but does not press one.
constexpr float kArrowOff = 0.15f;
}  // namespace

void UiScriptRunner::Steer(const ScriptCommand& c) {
  // Each steering command first ends the one before it, and for `steer-stop` that is the whole
  // job.
  StopSteering();
  if (c.verb == "steer-stop" || status_ != ScriptStatus::Running) return;
  if (!engine_.FindObjectOfType<ScriptSteering>())
    return Fail(c, "a course to steer along", Str("none in scene ", engine_.scenes().activeSceneName()));
  // Filled in locally and stored at the end, so a failed check leaves steering off.
  Steering s;
  // SteerFrame needs the command later for the arrows' paths and for the line number in its
  // failures.
  s.command = c;
  if (c.verb == "steer-arrows") {
    s.by = SteerBy::Arrows;
    // The finger must be free now, since steering itself puts it down and lifts it. The stick is
    // the opposite: its finger has to be there from an earlier `touchdown`.
    s.finger = c.args[2][0] - '0';
    for (const Finger& f : fingers_)
      if (f.id == s.finger) return Fail(c, Str("finger ", s.finger, " free"), "it is down already");
  } else if (c.verb == "steer-stick") {
    s.by = SteerBy::Stick;
    s.finger = c.args[0][0] - '0';
    if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == s.finger; }))
      return Fail(c, Str("finger ", s.finger, " down on the stick"), "no such finger down");
  } else {
    s.by = SteerBy::Tilt;
    s.fullTilt = Number(c.args[0]);
  }
  steering_ = std::move(s);  // SteerFrame touches while the script waits
}

// Lets go of what the steering holds: the arrow's finger lifts, the stick's
// finger stays down but back on the centre line, the device level again.
void UiScriptRunner::StopSteering() {
  const SteerBy by = steering_.by;
  steering_.by = SteerBy::None;
  if (by == SteerBy::Arrows) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.id == steering_.finger; });
    // A side other than 0 means that steering put this finger down. With side 0, a finger of that
    // number belongs to the script and is left alone.
    if (it != fingers_.end() && steering_.side != 0) {
      engine_.input().EndTouch(it->id, it->at);
      fingers_.erase(it);
    }
  } else if (by == SteerBy::Stick) {
    for (Finger& f : fingers_)
      if (f.id == steering_.finger) {
        // Just x goes back to the centre; a stick's y may carry something the script set, and it
        // stays.
        f.at.x = f.centre.x;
        engine_.input().MoveTouch(f.id, f.at);
      }
  } else if (by == SteerBy::Tilt) {
    Vec3 g = engine_.input().acceleration();
    g.x = 0.0f;
    g.z = -std::sqrt(std::max(0.0f, 1.0f - g.y * g.y));
    engine_.input().SetAcceleration(g);
  }
  steering_.side = 0;
}

void UiScriptRunner::SteerFrame() {
  if (steering_.by == SteerBy::None || status_ != ScriptStatus::Running) return;
  // Looked up every frame, because the scene may change while the script waits; without a course
  // the turn is 0 and the controls go to rest.
  const ScriptSteering* source = engine_.FindObjectOfType<ScriptSteering>();
  const float turn = std::clamp(source ? source->SteerAhead().value_or(0.0f) : 0.0f, -1.0f, 1.0f);
  Steering& s = steering_;
  auto finger =
      std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == s.finger; });
  if (s.by == SteerBy::Arrows) {
    if (s.side != 0 && finger == fingers_.end()) s.side = 0;  // the script lifted it itself
    // From rest, turns of 0.35, 0.2 and 0.1 give right, right and none. A bend the other way
    // changes sides at 0.3: with the right arrow down, -0.2 still keeps it.
    const int want = std::fabs(turn) >= kArrowOn                   ? (turn < 0.0f ? -1 : 1)
                     : std::fabs(turn) >= kArrowOff && s.side != 0 ? s.side
                                                                   : 0;
    if (want == s.side) return;
    if (s.side != 0) {  // up in this frame, down on the other arrow in the next
      engine_.input().EndTouch(finger->id, finger->at);
      fingers_.erase(finger);
      s.side = 0;
      return;
    }
    // Made up as a `touchdown` on the left or right arrow's path, so a failure names that element
    // and the script's own line.
    ScriptCommand down{s.command.line, "touchdown", {s.command.args[want < 0 ? 0 : 1]}};
    // The side is noted only if the finger landed.
    if (TouchDown(down, s.finger)) s.side = want;
  } else if (s.by == SteerBy::Stick) {
    if (finger == fingers_.end())
      return Fail(s.command, Str("finger ", s.finger, " kept on the stick"), "lifted");
    // A full turn moves the finger by half the stick's width: centre 200, half 80 and turn -0.5
    // give x 160. Its y stays where the script put it.
    const Vec2 to(finger->centre.x + turn * finger->half.x, finger->at.y);
    if (to == finger->at) return;
    finger->at = to;
    engine_.input().MoveTouch(finger->id, to);
  } else {
    Vec3 g = engine_.input().acceleration();
    // With `steer-tilt 0.4`, a turn of -0.5 reads as -0.2 g; z is worked out as for `tilt`.
    g.x = turn * s.fullTilt;
    g.z = -std::sqrt(std::max(0.0f, 1.0f - g.x * g.x - g.y * g.y));
    engine_.input().SetAcceleration(g);
  }
}

// --- waiting and expecting -----------------------------------------------------

bool UiScriptRunner::Wait(const ScriptCommand& c) {
  // frames_ is 0 in the frame the command starts, so `wait 1` ends in the next one.
  if (c.verb == "wait") return frames_ >= std::stol(c.args[0]);
  if (c.verb == "wait-seconds") return elapsed_ + 1e-6 >= Number(c.args[0]);
  const float timeout = c.args.size() > 1 ? Number(c.args[1]) : defaultTimeout;
  bool reached = false;
  std::string want, got;
  if (c.verb == "wait-scene") {
    reached = engine_.scenes().activeSceneName() == c.args[0];
    want = "scene " + c.args[0];
    got = "scene " + engine_.scenes().activeSceneName();
  } else {
    // Looked up again each frame, so the object may be created while the script waits.
    const GameObject* go = Resolve(c.args[0]);
    reached = go && go->activeInHierarchy();
    want = c.args[0] + " active";
    got = go ? "inactive" : "no such object";
  }
  // Tested before the timeout, so arriving in the very last frame still counts.
  if (reached) return true;
  if (elapsed_ + 1e-6 >= timeout) Fail(c, Str(want, " within ", timeout, " s"), got);
  // After a timeout this is true, which ends the command along with the script.
  return status_ != ScriptStatus::Running;
}

// Looks once, at the moment the command runs, and does not wait; a script that needs time puts a
// wait before it.
bool UiScriptRunner::Expect(const ScriptCommand& c) {
  const std::string& what = c.args[0];
  if (c.verb == "expect-scene") {
    const std::string& now = engine_.scenes().activeSceneName();
    if (now != what) Fail(c, "scene " + what, "scene " + now);
  } else if (c.verb == "expect-pref") {
    const std::string got = PrefText(engine_.prefs(), what);
    if (!SameValue(got, c.args[1])) Fail(c, what + " = '" + c.args[1] + "'", "'" + got + "'");
  } else if (c.verb == "expect-active") {
    const GameObject* go = Resolve(what);
    // A missing object counts as inactive, so `expect-active PATH false` also passes when nothing
    // has that path.
    const bool active = go && go->activeInHierarchy();
    if (active != (c.args[1] == "true"))
      Fail(c, what + (active ? " inactive" : " active"),
           go ? (active ? "active" : "inactive") : "no such object");
  } else {  // expect-text
    const GameObject* go = Resolve(what);
    // The field comes before any text below it, because such a text may be a mask or a hint rather
    // than what was entered.
    const InputField* field = go ? go->GetComponent<InputField>() : nullptr;
    const Text* text = go ? go->GetComponentInChildren<Text>(true) : nullptr;
    if (!go || (!field && !text))
      return Fail(c, "text '" + c.args[1] + "' at " + what, go ? "no text there" : "no such object"), true;
    const std::string got = field ? field->text() : text->text;
    if (got != c.args[1]) Fail(c, "text '" + c.args[1] + "' at " + what, "'" + got + "'");
  }
  return true;
}

// One JSON line per active object: its path, rectangle (canvas units, y up)
// and what it shows; a password field shows only its mask.
void UiScriptRunner::Dump() const {
  for (GameObject* root : engine_.RootObjects()) {
    if (!root->activeSelf()) continue;
    // A std::function rather than a plain lambda, because it has to call itself for the children.
    std::function<void(const GameObject&)> visit = [&](const GameObject& go) {
      // Returning here skips everything beneath an inactive object as well.
      if (!go.activeSelf() || go.destroyPending()) return;
      nlohmann::json line{{"path", PathOf(go)}};
      if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
        const UiRect r = rt->canvasRect();
        // Lower left corner first, then width and height.
        line["rect"] = {r.min.x, r.min.y, r.size().x, r.size().y};
      }
      if (const InputField* f = go.GetComponent<InputField>())
        line["field"] = f->displayText();
      else if (const Text* t = go.GetComponent<Text>())
        line["text"] = t->text;
      if (const Slider* s = go.GetComponent<Slider>()) line["slider"] = s->value();
      if (const Selectable* s = go.GetComponent<Selectable>()) line["interactable"] = s->interactable;
      if (go.GetComponent<Button>()) line["button"] = true;
      std::printf("%s\n", line.dump().c_str());
      for (const Transform* c : go.transform().children()) visit(c->gameObject());
    };
    visit(*root);
  }
  // Output to a pipe is buffered; flushing lets a reader have the whole dump before the script
  // goes on.
  std::fflush(stdout);
}

}  // namespace moto
