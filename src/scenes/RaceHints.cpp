/*
 * Builds the hint card on the race canvas and gives a FirstRideHints component the countdown,
 * bike, texts and card objects it works with. The texts are put together once, during the build,
 * from the stored language and the keys bound at that moment. The component sits on an object of
 * its own, so hiding the card does not switch it off.
 */
#include "scenes/RaceHints.h"

#include "menu/ControlsTexts.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "progress/PrefKeys.h"
#include "race/FirstRideHints.h"
#include "scenes/menu/MenuWidgets.h"

namespace moto {

using namespace menu_ui;

namespace {

// The first key bound to an action, as the hint names it.
std::string FirstKey(Engine& e, Action a) {
  const InputSystem* input = e.GetSystem<InputSystem>();
  // A named local, so a reference taken from it stays valid until the return; an action without
  // keys gives an empty name.
  const Bindings fallback;
  const std::vector<KeyCode>& keys = (input ? input->bindings() : fallback).Keys(a);
  return keys.empty() ? std::string() : KeyName(keys.front());
}

}  // namespace

void AddFirstRideHints(Engine& e, Transform& canvas, RaceStart& countdown, MBike* bike) {
  FirstRideHints& hints = e.CreateObject("firstRideHints").AddComponent<FirstRideHints>();
  hints.countdown = &countdown;
  if (bike) hints.bike = bike;
  const ControlsTexts texts = ControlsTexts::Load(e.prefs().GetInt(prefkeys::kDil));
  hints.texts[FirstRideHints::kThrottle] = texts.Format("hintThrottle", FirstKey(e, Action::Throttle));
  hints.texts[FirstRideHints::kJump] = texts.Get("hintJump");
  hints.texts[FirstRideHints::kRestart] = texts.Format("hintRestart", FirstKey(e, Action::Restart));
  Image& panel = Panel(e, "hintPanel", canvas.gameObject(),
                       {{0.5f, 1.0f}, {0.0f, -175.0f}, {1100.0f, 150.0f}}, Color{0.06f, 0.07f, 0.10f, 0.88f});
  panel.gameObject().AddComponent<Button>().onClick.AddListener(hints, "Dismiss");
  // Takes no touches itself, so a tap on the stripe still reaches the panel's button.
  Panel(e, "stripe", panel.gameObject(), {{0.0f, 0.5f}, {0.0f, 0.0f}, {10.0f, 150.0f}}, kAccent)
      .raycastTarget = false;
  hints.text =
      &Label(e, "hintText", panel.gameObject(), {{0.5f, 1.0f}, {0.0f, -10.0f}, {1040.0f, 95.0f}}, "", 40);
  Label(e, "hintClose", panel.gameObject(), {{0.5f, 0.0f}, {0.0f, 6.0f}, {1040.0f, 40.0f}},
        texts.Get("hintClose"), 24, TextAlign::MiddleCenter, kTextDim);
  hints.panel = &panel.gameObject();
  panel.gameObject().SetActive(false);
}

}  // namespace moto
