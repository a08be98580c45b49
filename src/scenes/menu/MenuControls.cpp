// The controls page, opened from the settings page: the bindings of every
// action on the keyboard and the controller on one tab, the devices' tuning
// and the display settings on the other, with the prompt and the swap
// question that rebinding opens above them.
#include <functional>

#include "common/Layers.h"
#include "common/ObjectNames.h"
#include "menu/ControlsPage.h"
#include "menu/FrameTimeCounter.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuWidgets.h"

namespace moto {

using namespace menu_ui;

namespace {

constexpr Color kGreyText{0.5f, 0.5f, 0.5f, 1.0f};

struct Builder {
  Engine& e;
  ControlsPage& page;

  Text& Caption(GameObject& parent, const std::string& name, const Place& place, const char* key, int size,
                TextAlign align = TextAlign::MiddleLeft, Color colour = kTextDim) {
    Text& t = Label(e, name, parent, place, key, size, align, colour);
    page.captions.push_back({&t, key});
    return t;
  }

  Button& Action(GameObject& parent, const std::string& name, const Place& place, const char* key,
                 std::function<void(ControlsPage&)> act, Color colour = kSecondary, int size = 30) {
    Button& b = MakeButton(e, name, parent, place, key, colour, size);
    if (key[0]) page.captions.push_back({&LabelOf(b), key});
    Ref<ControlsPage> self = &page;
    b.onClick.AddListener([self, act] {
      if (self) act(*self.get());
    });
    return b;
  }
};

// --- the bindings tab ------------------------------------------------------------

constexpr float kRowStep = 68.0f;

void BindingRow(Builder& b, GameObject& column, Action action, int row) {
  const float y = -60.0f - kRowStep * static_cast<float>(row);
  const std::string name = ActionName(action);
  ControlsPage::Row r;
  r.action = action;
  r.label =
      &Label(b.e, name, column, {{0.0f, 1.0f}, {0.0f, y}, {210.0f, 60.0f}}, name, 28, TextAlign::MiddleLeft);
  // Named "<action>Key" and "<action>Pad", so a script finds them.
  r.key = &b.Action(
      column, name + "Key", {{0.0f, 1.0f}, {220.0f, y}, {230.0f, 60.0f}}, "",
      [action](ControlsPage& p) { p.BeginCapture(action, false); }, kSecondary, 24);
  r.pad = &b.Action(
      column, name + "Pad", {{0.0f, 1.0f}, {460.0f, y}, {230.0f, 60.0f}}, "",
      [action](ControlsPage& p) { p.BeginCapture(action, true); }, kSecondary, 24);
  b.page.rows.push_back(r);
}

void BindingColumn(Builder& b, GameObject& tab, const char* name, float x, const char* title, int first,
                   int last) {
  GameObject& column = Node(b.e, name, tab, {{0.0f, 1.0f}, {x, 0.0f}, {690.0f, 560.0f}});
  b.Caption(column, "title", {{0.0f, 1.0f}, {0.0f, 0.0f}, {210.0f, 50.0f}}, title, 30, TextAlign::MiddleLeft,
            kAccent);
  b.Caption(column, "keyboard", {{0.0f, 1.0f}, {220.0f, 0.0f}, {230.0f, 50.0f}}, "ctlKeyboard", 26,
            TextAlign::MiddleCenter);
  b.Caption(column, "controller", {{0.0f, 1.0f}, {460.0f, 0.0f}, {230.0f, 50.0f}}, "ctlController", 26,
            TextAlign::MiddleCenter);
  for (int i = first; i <= last; ++i) BindingRow(b, column, static_cast<Action>(i), i - first);
}

// A tab's two columns (1420 units) under the tab buttons, in the middle of
// the card, drawn a little smaller so that they fit the narrowest card (4:3).
GameObject& TabNode(Engine& e, const char* name, GameObject& body) {
  constexpr float kWidth = 1420.0f;
  GameObject& tab = Node(e, name, body, {{0.5f, 1.0f}, {0.0f, -256.0f}, {kWidth, 600.0f}});
  const float fit = (kNarrowWidth - 2.0f * kCardMargin - 40.0f) / kWidth;
  tab.GetComponent<RectTransform>()->SetLocalScale(Vec3(fit, fit, 1.0f));
  return tab;
}

void BuildBindingsTab(Builder& b, GameObject& body) {
  GameObject& tab = TabNode(b.e, "bindingsTab", body);
  BindingColumn(b, tab, "race", 0.0f, "ctlRace", static_cast<int>(Action::Throttle),
                static_cast<int>(Action::Pause));
  BindingColumn(b, tab, "menus", 730.0f, "ctlMenus", static_cast<int>(Action::MenuUp),
                static_cast<int>(Action::MenuBack));
  b.Action(
      tab, "resetDefaults", {{0.0f, 1.0f}, {730.0f, -520.0f}, {690.0f, 64.0f}}, "ctlReset",
      [](ControlsPage& p) { p.ResetDefaults(); }, kAccent);
  b.page.padName = &Label(b.e, "padName", tab, {{0.0f, 1.0f}, {730.0f, -470.0f}, {690.0f, 44.0f}}, "", 24,
                          TextAlign::MiddleLeft, kTextDim);
  b.page.bindingsTab = &tab;
}

// --- the devices and display tab -------------------------------------------------

constexpr float kSettingStep = 92.0f;

GameObject& Setting(Builder& b, GameObject& column, const char* name, const char* caption, int row) {
  GameObject& g =
      Node(b.e, name, column, {{0.0f, 1.0f}, {0.0f, -kSettingStep * float(row)}, {690.0f, 80.0f}});
  b.Caption(g, "caption", {{0.0f, 0.5f}, {0.0f, 0.0f}, {300.0f, 80.0f}}, caption, 27);
  return g;
}

// "-", the value, "+".
Text& Stepper(Builder& b, GameObject& column, const char* name, const char* caption, int row,
              std::function<void(ControlsPage&, int)> step) {
  GameObject& g = Setting(b, column, name, caption, row);
  b.Action(g, "less", {{0.0f, 0.5f}, {310.0f, 0.0f}, {100.0f, 70.0f}}, "",
           [step](ControlsPage& p) { step(p, -1); });
  LabelOf(*g.transform().Find("less")->gameObject().GetComponent<Button>()).text = "-";
  Text& value = Label(b.e, "value", g, {{0.0f, 0.5f}, {420.0f, 0.0f}, {160.0f, 70.0f}}, "", 30);
  b.Action(g, "more", {{0.0f, 0.5f}, {590.0f, 0.0f}, {100.0f, 70.0f}}, "",
           [step](ControlsPage& p) { step(p, 1); });
  LabelOf(*g.transform().Find("more")->gameObject().GetComponent<Button>()).text = "+";
  return value;
}

struct Option {
  const char* name;
  const char* text;  // an element of the language document, or the text itself
  std::function<void(ControlsPage&)> act;
};

ControlsPage::Choices Choose(Builder& b, GameObject& column, const char* name, const char* caption, int row,
                             const std::vector<Option>& options) {
  GameObject& g = Setting(b, column, name, caption, row);
  ControlsPage::Choices c;
  const float width = (380.0f - 10.0f * float(options.size() - 1)) / float(options.size());
  for (std::size_t i = 0; i < options.size(); ++i) {
    Button& btn = b.Action(g, options[i].name,
                           {{0.0f, 0.5f}, {310.0f + (width + 10.0f) * float(i), 0.0f}, {width, 70.0f}},
                           options[i].text, options[i].act, kSecondary, 26);
    LabelOf(btn).color = kGreyText;
    c.buttons.push_back(&btn);
  }
  return c;
}

void BuildDeviceColumn(Builder& b, GameObject& tab) {
  GameObject& col = Node(b.e, "devices", tab, {{0.0f, 1.0f}, {0.0f, 0.0f}, {690.0f, 600.0f}});
  ControlsPage& p = b.page;
  p.stickSensitivity = &Stepper(b, col, "stickSensitivity", "ctlStickSensitivity", 0,
                                [](ControlsPage& c, int s) { c.StepStickSensitivity(s); });
  p.deadZone =
      &Stepper(b, col, "deadZone", "ctlDeadZone", 1, [](ControlsPage& c, int s) { c.StepDeadZone(s); });
  p.throttleMode =
      Choose(b, col, "throttleMode", "ctlThrottleMode", 2,
             {{"trigger", "ctlTriggerTravel", [](ControlsPage& c) { c.SetThrottleOnOff(false); }},
              {"onOff", "ctlOnOff", [](ControlsPage& c) { c.SetThrottleOnOff(true); }}});
  p.tiltSensitivity = &Stepper(b, col, "tiltSensitivity", "ctlTiltSensitivity", 3,
                               [](ControlsPage& c, int s) { c.StepTiltSensitivity(s); });
  GameObject& centre = Setting(b, col, "tiltCentre", "ctlTiltCentre", 4);
  b.Action(
      centre, "calibrate", {{0.0f, 0.5f}, {310.0f, 0.0f}, {220.0f, 70.0f}}, "ctlCalibrate",
      [](ControlsPage& c) { c.CalibrateTilt(); }, kAccent, 26);
  p.tiltCentre = &Label(b.e, "value", centre, {{0.0f, 0.5f}, {540.0f, 0.0f}, {150.0f, 70.0f}}, "", 24);
  b.Caption(col, "tiltHint", {{0.0f, 1.0f}, {0.0f, -kSettingStep * 5.0f}, {690.0f, 80.0f}},
            "ctlCalibrateHint", 22);
}

void BuildDisplayColumn(Builder& b, GameObject& tab) {
  GameObject& col = Node(b.e, "display", tab, {{0.0f, 1.0f}, {730.0f, 0.0f}, {690.0f, 600.0f}});
  ControlsPage& p = b.page;
  p.window = Choose(b, col, "windowMode", "ctlDisplay", 0,
                    {{"window", "ctlWindow", [](ControlsPage& c) { c.SetFullScreen(false); }},
                     {"fullScreen", "ctlFullScreen", [](ControlsPage& c) { c.SetFullScreen(true); }}});
  p.vsync = Choose(b, col, "vsync", "ctlVsync", 1,
                   {{"on", "bttnOn", [](ControlsPage& c) { c.SetVsync(true); }},
                    {"off", "bttnOFF", [](ControlsPage& c) { c.SetVsync(false); }}});
  p.fpsCap = Choose(b, col, "fpsCap", "ctlFpsCap", 2,
                    {{"fps30", "30", [](ControlsPage& c) { c.SetFrameRateCap(30); }},
                     {"fps60", "60", [](ControlsPage& c) { c.SetFrameRateCap(60); }},
                     {"unlimited", "ctlUnlimited", [](ControlsPage& c) { c.SetFrameRateCap(0); }}});
  p.renderScale = &Stepper(b, col, "renderScale", "ctlRenderScale", 3,
                           [](ControlsPage& c, int s) { c.StepRenderScale(s); });
  p.frameCounter = Choose(b, col, "frameCounter", "ctlFrameCounter", 4,
                          {{"on", "bttnOn", [](ControlsPage& c) { c.SetFrameCounter(true); }},
                           {"off", "bttnOFF", [](ControlsPage& c) { c.SetFrameCounter(false); }}});
  GameObject& rate = Setting(b, col, "frameRate", "ctlFrameRate", 5);
  p.frameRate = &Label(b.e, "value", rate, {{0.0f, 0.5f}, {310.0f, 0.0f}, {380.0f, 70.0f}}, "", 30,
                       TextAlign::MiddleLeft, kAccent);
}

void BuildDevicesTab(Builder& b, GameObject& body) {
  GameObject& tab = TabNode(b.e, "devicesTab", body);
  BuildDeviceColumn(b, tab);
  BuildDisplayColumn(b, tab);
  b.page.devicesTab = &tab;
}

// --- the dialogs -----------------------------------------------------------------

// A small page above the controls page; its back control answers "no".
GameObject& Dialog(Builder& b, GameObject& canvas, const char* name, Ref<Text>& text) {
  GameObject& root = FullNode(b.e, name, canvas);
  root.AddComponent<Image>().color = Color{0.0f, 0.0f, 0.0f, 0.6f};
  Image& card = Panel(b.e, objectnames::kCard, root, {{0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 360.0f}}, kPanel);
  Panel(b.e, "stripe", card.gameObject(), {{0.5f, 1.0f}, {0.0f, 0.0f}, {1000.0f, 8.0f}}, kAccent);
  text = &Label(b.e, "text", card.gameObject(), {{0.5f, 1.0f}, {0.0f, -30.0f}, {900.0f, 180.0f}}, "", 36);
  root.SetActive(false);
  return card.gameObject();
}

void BuildDialogs(Builder& b, GameObject& canvas) {
  GameObject& prompt = Dialog(b, canvas, "controlsPrompt", b.page.promptText);
  b.Action(
      prompt, "back", {{0.5f, 0.0f}, {0.0f, 30.0f}, {300.0f, 80.0f}}, "ctlCancel",
      [](ControlsPage& p) { p.CancelCapture(); }, kSecondary, 34);
  b.page.prompt = &prompt.transform().parent()->gameObject();
  GameObject& swap = Dialog(b, canvas, "controlsSwap", b.page.swapText);
  b.Action(
      swap, "yes", {{0.5f, 0.0f}, {-170.0f, 30.0f}, {300.0f, 80.0f}}, "ctlSwapYes",
      [](ControlsPage& p) { p.ConfirmSwap(); }, kAccent, 34);
  b.Action(
      swap, "back", {{0.5f, 0.0f}, {170.0f, 30.0f}, {300.0f, 80.0f}}, "ctlSwapNo",
      [](ControlsPage& p) { p.CancelCapture(); }, kSecondary, 34);
  b.page.swapDialog = &swap.transform().parent()->gameObject();
}

}  // namespace

void BuildControlsPage(Engine& e, GameObject& canvas, GameObject& settingsBody, Slider* sensitivity) {
  SubMenu page = BuildSubMenu(e, canvas, "controlsPanel", "ctlTitle", nullptr);
  // Outside the hidden page, so its texts (the way in among them) are set when the menu starts.
  ControlsPage& controls = e.CreateObject("controlsPage").AddComponent<ControlsPage>();
  controls.settingsSensitivity = sensitivity;
  Builder b{e, controls};
  if (Transform* title = page.body->transform().Find("title"))
    controls.captions.push_back({title->gameObject().GetComponent<Text>(), "ctlTitle"});
  controls.tabs.buttons = {
      &b.Action(
          *page.body, "bindingsTabButton", {{0.5f, 1.0f}, {-215.0f, -184.0f}, {420.0f, 60.0f}}, "ctlBindings",
          [](ControlsPage& p) { p.ShowTab(false); }, kSecondary, 28),
      &b.Action(
          *page.body, "devicesTabButton", {{0.5f, 1.0f}, {215.0f, -184.0f}, {420.0f, 60.0f}}, "ctlDevices",
          [](ControlsPage& p) { p.ShowTab(true); }, kSecondary, 28)};
  BuildBindingsTab(b, *page.body);
  BuildDevicesTab(b, *page.body);
  BuildDialogs(b, canvas);
  Ref<GameObject> root = page.root;
  page.back->onClick.AddListener([root] {
    if (root) root->SetActive(false);
  });
  // The way in: a group on the settings page, below the language.
  GameObject& group = Node(e, "controlsSet", settingsBody, SettingsGroupPlace(1, 3));
  group.AddComponent<Image>().color = kCard;
  Place at = SettingsGroupButtonPlace();
  at.at.y = 0.5f * (SettingsGroupPlace(1, 3).size.y - kThumb);  // no caption: the button in the middle
  Button& open = b.Action(
      group, "controlsPageButton", at, "ctlOpen", [](ControlsPage&) {}, kAccent, 36);
  open.onClick.AddListener([root] {
    if (root) root->SetActive(true);
  });
}

// The frame-time counter: a canvas of its own over every screen, kept
// across scenes by the counter itself.
void BuildFrameTimeCounter(Engine& e) {
  if (FrameTimeCounter::instance) return;
  GameObject& canvas = e.CreateObject("frameTimeCanvas");
  canvas.SetLayer(kUiLayer);
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>().sortingOrder = 1000;
  FrameTimeCounter& counter = canvas.AddComponent<FrameTimeCounter>();
  Text& t = Label(e, "frameTime", canvas, {{1.0f, 1.0f}, {-16.0f, -12.0f}, {360.0f, 44.0f}}, "", 26,
                  TextAlign::MiddleRight, Color{1.0f, 1.0f, 0.4f, 1.0f});
  counter.text = &t;
  t.gameObject().SetActive(false);
}

}  // namespace moto
