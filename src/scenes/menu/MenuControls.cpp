// The controls page, opened from the settings page: four tabs (the race's
// key bindings, the menus', the controller's and the tilt's tuning, the
// display), every control a thumb high, with the prompt and the swap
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

// --- the page's layout -------------------------------------------------------------

// Four tabs of two columns, each column a thumb-sized control to a row: the
// columns fill the narrowest card (4:3, 1380 units inside its margins), and
// the rows fit under the title row and the tab row at every shape.
constexpr float kColumnWidth = 650.0f;
constexpr float kColumnGap = 20.0f;
constexpr float kTabWidth = 2.0f * kColumnWidth + kColumnGap;
constexpr float kTabTop = -184.0f;                    // the tab buttons' row, under the title's
constexpr float kPageTop = kTabTop - kThumb - 16.0f;  // the shown tab's content
constexpr float kPageHeight = 1020.0f + kPageTop - 8.0f;

float ColumnX(int column) { return (column == 0 ? -0.5f : 0.5f) * (kColumnWidth + kColumnGap); }

GameObject& TabPage(Builder& b, GameObject& body, const char* name) {
  GameObject& tab = Node(b.e, name, body, {{0.5f, 1.0f}, {0.0f, kPageTop}, {kTabWidth, kPageHeight}});
  b.page.tabPages.push_back(&tab);
  return tab;
}

GameObject& Column(Builder& b, GameObject& tab, const char* name, int column) {
  return Node(b.e, name, tab, {{0.5f, 1.0f}, {ColumnX(column), 0.0f}, {kColumnWidth, kPageHeight}});
}

// --- the bindings tabs ------------------------------------------------------------

// A row: the action's name, its keys and its controller inputs, each a
// button that waits for the new one.
constexpr float kNameWidth = 200.0f;
constexpr float kBindWidth = (kColumnWidth - kNameWidth - 20.0f) / 2.0f;
constexpr float kHeadHeight = 40.0f;
constexpr float kRowStep = kThumb + 8.0f;

float RowY(int row) { return -kHeadHeight - 4.0f - kRowStep * static_cast<float>(row); }

void BindingRow(Builder& b, GameObject& column, Action action, int row) {
  const float y = RowY(row);
  const std::string name = ActionName(action);
  ControlsPage::Row r;
  r.action = action;
  // Inset from the column's edge, so the right column's names stand clear of
  // the left column's buttons.
  r.label = &Label(b.e, name, column, {{0.0f, 1.0f}, {16.0f, y}, {kNameWidth - 16.0f, kThumb}}, name, 30,
                   TextAlign::MiddleLeft);
  // Named "<action>Key" and "<action>Pad", so a script finds them.
  r.key = &b.Action(
      column, name + "Key", {{0.0f, 1.0f}, {kNameWidth + 10.0f, y}, {kBindWidth, kThumb}}, "",
      [action](ControlsPage& p) { p.BeginCapture(action, false); }, kSecondary, 28);
  r.pad = &b.Action(
      column, name + "Pad", {{0.0f, 1.0f}, {kNameWidth + 20.0f + kBindWidth, y}, {kBindWidth, kThumb}}, "",
      [action](ControlsPage& p) { p.BeginCapture(action, true); }, kSecondary, 28);
  b.page.rows.push_back(r);
}

// "Keyboard" and "Controller" over the two columns of buttons.
void Heads(Builder& b, GameObject& column) {
  b.Caption(column, "keyboard", {{0.0f, 1.0f}, {kNameWidth + 10.0f, 0.0f}, {kBindWidth, kHeadHeight}},
            "ctlKeyboard", 26, TextAlign::MiddleCenter);
  b.Caption(column, "controller",
            {{0.0f, 1.0f}, {kNameWidth + 20.0f + kBindWidth, 0.0f}, {kBindWidth, kHeadHeight}},
            "ctlController", 26, TextAlign::MiddleCenter);
}

// The actions `first` ... `last`, four to the left column and the rest to
// the right one, whose free rows `after` fills.
void BindingsTab(Builder& b, GameObject& body, const char* name, Action first, Action last,
                 const std::function<void(GameObject& right, int row)>& after) {
  GameObject& tab = TabPage(b, body, name);
  GameObject* columns[] = {&Column(b, tab, "left", 0), &Column(b, tab, "right", 1)};
  for (GameObject* c : columns) Heads(b, *c);
  int i = 0;
  for (int a = static_cast<int>(first); a <= static_cast<int>(last); ++a, ++i)
    BindingRow(b, *columns[i / 4], static_cast<Action>(a), i % 4);
  after(*columns[1], i - 4);
}

void ResetButton(Builder& b, GameObject& column, int row) {
  b.Action(
      column, "resetDefaults", {{0.0f, 1.0f}, {0.0f, RowY(row)}, {kColumnWidth, kThumb}}, "ctlReset",
      [](ControlsPage& p) { p.ResetDefaults(); }, kAccent, 34);
}

void BuildBindingsTabs(Builder& b, GameObject& body) {
  BindingsTab(b, body, "raceTab", Action::Throttle, Action::Pause,
              [&b](GameObject& right, int row) { ResetButton(b, right, row); });
  BindingsTab(b, body, "menusTab", Action::MenuUp, Action::MenuBack, [&b](GameObject& right, int row) {
    b.page.padName = &Label(b.e, "padName", right, {{0.0f, 1.0f}, {0.0f, RowY(row)}, {kColumnWidth, kThumb}},
                            "", 28, TextAlign::MiddleLeft, kTextDim);
    ResetButton(b, right, row + 1);
  });
}

// --- the controller, tilt and display tabs ------------------------------------------

// A setting as the settings page draws one: a card with its caption along
// the top and its buttons a thumb high under it, three to a column.
constexpr float kGroupHeight = 196.0f;
constexpr float kGroupStep = kGroupHeight + 16.0f;
constexpr float kPad = 16.0f;  // the buttons' inset in their card
constexpr float kInner = kColumnWidth - 2.0f * kPad;

Place InGroup(float x, float width) { return {{0.0f, 0.0f}, {kPad + x, 8.0f}, {width, kThumb}}; }

GameObject& Setting(Builder& b, GameObject& column, const char* name, const char* caption, int row) {
  Image& card = Panel(
      b.e, name, column,
      {{0.0f, 1.0f}, {0.0f, -kGroupStep * static_cast<float>(row)}, {kColumnWidth, kGroupHeight}}, kCard);
  card.raycastTarget = false;
  b.Caption(card.gameObject(), "caption", {{0.0f, 1.0f}, {20.0f, -2.0f}, {kColumnWidth - 40.0f, 40.0f}},
            caption, 28);
  return card.gameObject();
}

// "-", the value, "+".
Text& Stepper(Builder& b, GameObject& column, const char* name, const char* caption, int row,
              std::function<void(ControlsPage&, int)> step) {
  GameObject& g = Setting(b, column, name, caption, row);
  LabelOf(b.Action(
              g, "less", InGroup(0.0f, kThumb), "", [step](ControlsPage& p) { step(p, -1); }, kSecondary, 48))
      .text = "-";
  Text& value = Label(b.e, "value", g, InGroup(kThumb + 10.0f, kInner - 2.0f * kThumb - 20.0f), "", 40);
  LabelOf(b.Action(
              g, "more", InGroup(kInner - kThumb, kThumb), "", [step](ControlsPage& p) { step(p, 1); },
              kSecondary, 48))
      .text = "+";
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
  const float n = static_cast<float>(options.size());
  const float width = (kInner - 10.0f * (n - 1.0f)) / n;
  for (std::size_t i = 0; i < options.size(); ++i) {
    Button& btn = b.Action(g, options[i].name, InGroup((width + 10.0f) * static_cast<float>(i), width),
                           options[i].text, options[i].act, kSecondary, 32);
    LabelOf(btn).color = kGreyText;
    c.buttons.push_back(&btn);
  }
  return c;
}

void BuildDevicesTab(Builder& b, GameObject& body) {
  GameObject& tab = TabPage(b, body, "devicesTab");
  GameObject& pad = Column(b, tab, "controller", 0);
  GameObject& tilt = Column(b, tab, "tilt", 1);
  ControlsPage& p = b.page;
  p.stickSensitivity = &Stepper(b, pad, "stickSensitivity", "ctlStickSensitivity", 0,
                                [](ControlsPage& c, int s) { c.StepStickSensitivity(s); });
  p.deadZone =
      &Stepper(b, pad, "deadZone", "ctlDeadZone", 1, [](ControlsPage& c, int s) { c.StepDeadZone(s); });
  p.throttleMode =
      Choose(b, pad, "throttleMode", "ctlThrottleMode", 2,
             {{"trigger", "ctlTriggerTravel", [](ControlsPage& c) { c.SetThrottleOnOff(false); }},
              {"onOff", "ctlOnOff", [](ControlsPage& c) { c.SetThrottleOnOff(true); }}});
  p.tiltSensitivity = &Stepper(b, tilt, "tiltSensitivity", "ctlTiltSensitivity", 0,
                               [](ControlsPage& c, int s) { c.StepTiltSensitivity(s); });
  GameObject& centre = Setting(b, tilt, "tiltCentre", "ctlTiltCentre", 1);
  b.Action(
      centre, "calibrate", InGroup(0.0f, 340.0f), "ctlCalibrate", [](ControlsPage& c) { c.CalibrateTilt(); },
      kAccent, 34);
  p.tiltCentre = &Label(b.e, "value", centre, InGroup(350.0f, kInner - 350.0f), "", 30);
  b.Caption(tilt, "tiltHint",
            {{0.0f, 1.0f}, {20.0f, -2.0f * kGroupStep}, {kColumnWidth - 40.0f, kGroupHeight}},
            "ctlCalibrateHint", 28);
}

void BuildDisplayTab(Builder& b, GameObject& body) {
  GameObject& tab = TabPage(b, body, "displayTab");
  GameObject& left = Column(b, tab, "screen", 0);
  GameObject& right = Column(b, tab, "frames", 1);
  ControlsPage& p = b.page;
  p.window = Choose(b, left, "windowMode", "ctlDisplay", 0,
                    {{"window", "ctlWindow", [](ControlsPage& c) { c.SetFullScreen(false); }},
                     {"fullScreen", "ctlFullScreen", [](ControlsPage& c) { c.SetFullScreen(true); }}});
  p.vsync = Choose(b, left, "vsync", "ctlVsync", 1,
                   {{"on", "bttnOn", [](ControlsPage& c) { c.SetVsync(true); }},
                    {"off", "bttnOFF", [](ControlsPage& c) { c.SetVsync(false); }}});
  p.fpsCap = Choose(b, left, "fpsCap", "ctlFpsCap", 2,
                    {{"fps30", "30", [](ControlsPage& c) { c.SetFrameRateCap(30); }},
                     {"fps60", "60", [](ControlsPage& c) { c.SetFrameRateCap(60); }},
                     {"unlimited", "ctlUnlimited", [](ControlsPage& c) { c.SetFrameRateCap(0); }}});
  p.renderScale = &Stepper(b, right, "renderScale", "ctlRenderScale", 0,
                           [](ControlsPage& c, int s) { c.StepRenderScale(s); });
  p.frameCounter = Choose(b, right, "frameCounter", "ctlFrameCounter", 1,
                          {{"on", "bttnOn", [](ControlsPage& c) { c.SetFrameCounter(true); }},
                           {"off", "bttnOFF", [](ControlsPage& c) { c.SetFrameCounter(false); }}});
  GameObject& rate = Setting(b, right, "frameRate", "ctlFrameRate", 2);
  p.frameRate = &Label(b.e, "value", rate, InGroup(0.0f, kInner), "", 40, TextAlign::MiddleLeft, kAccent);
}

// The row of tab buttons under the title, one per tab in the tabs' order.
void BuildTabButtons(Builder& b, GameObject& body) {
  struct Tab {
    const char* name;
    const char* text;
  } const tabs[] = {{"raceTabButton", "ctlRace"},
                    {"menusTabButton", "ctlMenus"},
                    {"devicesTabButton", "ctlPadTilt"},
                    {"displayTabButton", "ctlDisplay"}};
  constexpr float kGap = 12.0f;
  constexpr float kWidth = (kTabWidth - 3.0f * kGap) / 4.0f;
  for (int i = 0; i < 4; ++i) {
    const float x = -0.5f * kTabWidth + 0.5f * kWidth + (kWidth + kGap) * static_cast<float>(i);
    b.page.tabs.buttons.push_back(&b.Action(
        body, tabs[i].name, {{0.5f, 1.0f}, {x, kTabTop}, {kWidth, kThumb}}, tabs[i].text,
        [i](ControlsPage& p) { p.ShowTab(i); }, kSecondary, 32));
  }
  b.page.tabColour = kSecondary;
  b.page.chosenTabColour = kAccent;
}

// --- the dialogs -----------------------------------------------------------------

// A small page above the controls page; its back control answers "no".
GameObject& Dialog(Builder& b, GameObject& canvas, const char* name, Ref<Text>& text) {
  GameObject& root = FullNode(b.e, name, canvas);
  root.AddComponent<Image>().color = Color{0.0f, 0.0f, 0.0f, 0.6f};
  Image& card = Panel(b.e, objectnames::kCard, root, {{0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 420.0f}}, kPanel);
  Panel(b.e, "stripe", card.gameObject(), {{0.5f, 1.0f}, {0.0f, 0.0f}, {1000.0f, 8.0f}}, kAccent);
  text = &Label(b.e, "text", card.gameObject(), {{0.5f, 1.0f}, {0.0f, -30.0f}, {900.0f, 200.0f}}, "", 38);
  root.SetActive(false);
  return card.gameObject();
}

void BuildDialogs(Builder& b, GameObject& canvas) {
  GameObject& prompt = Dialog(b, canvas, "controlsPrompt", b.page.promptText);
  b.Action(
      prompt, "back", {{0.5f, 0.0f}, {0.0f, 30.0f}, {360.0f, kThumb}}, "ctlCancel",
      [](ControlsPage& p) { p.CancelCapture(); }, kSecondary, 34);
  b.page.prompt = &prompt.transform().parent()->gameObject();
  GameObject& swap = Dialog(b, canvas, "controlsSwap", b.page.swapText);
  b.Action(
      swap, "yes", {{0.5f, 0.0f}, {-200.0f, 30.0f}, {360.0f, kThumb}}, "ctlSwapYes",
      [](ControlsPage& p) { p.ConfirmSwap(); }, kAccent, 34);
  b.Action(
      swap, "back", {{0.5f, 0.0f}, {200.0f, 30.0f}, {360.0f, kThumb}}, "ctlSwapNo",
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
  BuildTabButtons(b, *page.body);
  BuildBindingsTabs(b, *page.body);
  BuildDevicesTab(b, *page.body);
  BuildDisplayTab(b, *page.body);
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
