/*
 * Builds a one-canvas scene that exercises the UI widgets: text in nine languages, buttons, a
 * covered button, a panel, a slider, input fields and on-screen controls. BuildUiTestScene creates
 * the canvas and one UiTestController first, since the builders bind buttons to that controller
 * and store their labels in it. Presses reach the controller by operation name, while the slider
 * and password field write to their labels through listeners of their own. The axes label is
 * instead refreshed every frame from the engine's input.
 */
#include "scenes/UiTestScene.h"

#include <cstdio>
#include <optional>

#include "common/Layers.h"
#include "common/ObjectNames.h"
#include "effects/flicker.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/ScriptSteering.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace moto {

namespace {

// Reacts to the scene's widgets: each operation is the name of the button
// that runs it.
class UiTestController : public Behaviour {
 public:
  // Filled in by the builders after the controller is created. The slider and field labels are
  // written by listeners, not by the controller itself.
  Ref<Text> statusText, sliderText, fieldText, axesText;
  Ref<GameObject> panel;
  int presses = 0;

  // These names must match the ones given to MakeButton, which uses a single string for both the
  // object and its operation. The operations use statusText and panel without a null check, so
  // both must be set before a press can arrive.
  UiTestController() {
    // The count goes up before it is printed, so the first press shows "pressed 1".
    Expose("pressTest", [this] { statusText->text = "pressed " + std::to_string(++presses); });
    Expose("togglePanel", [this] { panel->SetActive(!panel->activeSelf()); });
    Expose("closePanel", [this] { panel->SetActive(false); });
    Expose("coveredPress", [this] { statusText->text = "covered button pressed"; });
  }
  // Polls input by axis and button name, the same names BuildControls gives its pads, so the line
  // shows what the on-screen controls feed in. snprintf cuts the text to fit the 64 bytes.
  void Update() override {
    char line[64];
    std::snprintf(line, sizeof line, "V %.2f  H %.2f  Fire1 %d  Jump %d",
                  engine().input().GetAxis("Vertical"), engine().input().GetAxis("Horizontal"),
                  engine().input().GetButton("Fire1") ? 1 : 0, engine().input().GetButton("Jump") ? 1 : 0);
    if (axesText) axesText->text = line;
  }
};

// The slider stands for the course ahead of a scripted ride: 0 full left,
// 0.5 straight on, 1 full right.
class SliderSteering : public ScriptSteering {
 public:
  Ref<Slider> slider;
  // Maps the slider's 0..1 to a course of -1..1, so 0.75 gives 0.5, half right. Without a slider
  // it returns no value rather than 0, which would mean straight on.
  std::optional<float> SteerAhead() const override {
    if (!slider) return std::nullopt;
    return 2.0f * slider->value() - 1.0f;
  }
};

// Reference-canvas placement from the top-left corner: x right, y down.
RectTransform& Place(GameObject& go, Vec2 topLeft, Vec2 size) {
  // Anchor and pivot both sit at the parent's top-left corner, where y counts upwards, hence the
  // sign change: a top-left of (60, 20) becomes an anchored position of (60, -20). Children placed
  // this way move with their parent.
  RectTransform& rt = go.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = Vec2(0.0f, 1.0f);
  rt.pivot = Vec2(0.0f, 1.0f);
  rt.anchoredPosition = Vec2(topLeft.x, -topLeft.y);
  rt.sizeDelta = size;
  return rt;
}

GameObject& Child(Engine& e, const char* name, GameObject& parent) {
  return e.CreateObject(name, &parent.transform());
}

Text& Label(Engine& e, const char* name, GameObject& parent, Vec2 at, Vec2 size, std::string text,
            int fontSize = 40, TextAlign align = TextAlign::MiddleLeft) {
  GameObject& go = Child(e, name, parent);
  Place(go, at, size);
  Text& t = go.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.alignment = align;
  return t;
}

Image& Box(Engine& e, const char* name, GameObject& parent, Vec2 at, Vec2 size, Color color) {
  GameObject& go = Child(e, name, parent);
  Place(go, at, size);
  Image& i = go.AddComponent<Image>();
  i.color = color;
  return i;
}

// A button object named after its operation, with a centred label.
Button& MakeButton(Engine& e, const char* name, GameObject& parent, Vec2 at, Vec2 size, const char* label,
                   UiTestController& controller) {
  // The background image and the Button share one object, so the image's area is the button's. The
  // label is a child stretched over it and needs no placement of its own.
  Image& back = Box(e, name, parent, at, size, Color{0.22f, 0.45f, 0.85f, 1});
  Button& b = back.gameObject().AddComponent<Button>();
  b.onClick.AddListener(controller, name);
  GameObject& text = Child(e, "label", back.gameObject());
  text.AddComponent<RectTransform>().Stretch();
  Text& t = text.AddComponent<Text>();
  t.text = label;
  t.fontSize = 36;
  return b;
}

// Returns the button without an axis or a button name; the caller sets one of them to say what the
// pad drives.
OnScreenButton& Pad(Engine& e, const char* name, GameObject& parent, Vec2 at, const char* label) {
  Image& back = Box(e, name, parent, at, Vec2(130, 130), Color{1, 1, 1, 0.35f});
  OnScreenButton& b = back.gameObject().AddComponent<OnScreenButton>();
  GameObject& text = Child(e, "label", back.gameObject());
  text.AddComponent<RectTransform>().Stretch();
  Text& t = text.AddComponent<Text>();
  t.text = label;
  t.fontSize = 34;
  return b;
}

void BuildLanguages(Engine& e, GameObject& canvas) {
  // Rows are 70 high and 80 apart, so nine of them run from 110 to 820 and end above the on-screen
  // controls, which start at 860. Arabic is aligned right because it reads from right to left.
  float y = 110.0f;
  for (const auto& [name, text] : UiTestLanguageLines()) {
    Label(e, name.c_str(), canvas, Vec2(60, y), Vec2(1140, 70), text, 36,
          name == "lang_ar" ? TextAlign::MiddleRight : TextAlign::MiddleLeft);
    y += 80.0f;
  }
}

void BuildSlider(Engine& e, GameObject& canvas, UiTestController& c) {
  Image& back = Box(e, "testSlider", canvas, Vec2(1250, 420), Vec2(600, 40), Color{0.3f, 0.3f, 0.3f, 1});
  Slider& s = back.gameObject().AddComponent<Slider>();
  Image& fill = Box(e, "fill", back.gameObject(), Vec2(0, 0), Vec2(0, 0), Color{0.3f, 0.8f, 0.3f, 1});
  // Fill and handle don't take presses, so a drag that begins on either still lands on the back
  // image that carries the Slider.
  fill.raycastTarget = false;
  s.fillRect = fill.GetComponent<RectTransform>();
  Image& handle = Box(e, "handle", back.gameObject(), Vec2(0, 0), Vec2(30, 20), Color{1, 1, 1, 1});
  handle.raycastTarget = false;
  s.handleRect = handle.GetComponent<RectTransform>();
  handle.GetComponent<RectTransform>()->pivot = Vec2(0.5f);
  c.sliderText = &Label(e, "sliderText", canvas, Vec2(1250, 470), Vec2(600, 50), "0.50", 34);
  // The start value is set silently and the label is created with the matching "0.50"; change both
  // together. At 0.5 SliderSteering gives 0, straight on.
  s.SetValueWithoutNotify(0.5f);
  back.gameObject().AddComponent<SliderSteering>().slider = &s;
  Ref<Text> label = c.sliderText;
  // The listener holds its own Ref to the label and checks it before each write, so it doesn't
  // depend on the controller.
  s.onValueChanged.AddListener([label](float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    if (label) label->text = text;
  });
}

InputField& Field(Engine& e, const char* name, GameObject& canvas, Vec2 at, const char* hint) {
  Image& back = Box(e, name, canvas, at, Vec2(600, 70), Color{0.95f, 0.95f, 0.95f, 1});
  InputField& f = back.gameObject().AddComponent<InputField>();
  // Typed text and hint take the same rectangle, inset 15 on each side of the 600 wide box, which
  // leaves 570. The input field is given both as separate components.
  Text& text = Label(e, "text", back.gameObject(), Vec2(15, 0), Vec2(570, 70), "", 36);
  text.color = Color{0.1f, 0.1f, 0.1f, 1};
  Text& placeholder = Label(e, "placeholder", back.gameObject(), Vec2(15, 0), Vec2(570, 70), hint, 36);
  placeholder.color = Color{0.5f, 0.5f, 0.5f, 1};
  f.textComponent = &text;
  f.placeholder = &placeholder;
  return f;
}

void BuildFields(Engine& e, GameObject& canvas, UiTestController& c) {
  Field(e, "userField", canvas, Vec2(1250, 540), "User name");
  InputField& password = Field(e, "passwordField", canvas, Vec2(1250, 630), "Password");
  password.contentType = InputContentType::Password;
  password.characterLimit = 24;
  c.fieldText = &Label(e, "fieldText", canvas, Vec2(1250, 710), Vec2(600, 50), "", 34);
  Ref<Text> label = c.fieldText;
  // Shows only the length, never the password. Decoding first counts letters, not bytes: ü takes
  // two bytes in UTF-8 but is one letter.
  password.onEndEdit.AddListener([label](const std::string& text) {
    if (label) label->text = "password of " + std::to_string(DecodeUtf8(text).size()) + " letters";
  });
}

void BuildControls(Engine& e, GameObject& canvas, UiTestController& c) {
  GameObject& solSag = Child(e, objectnames::kSolSag, canvas);
  // Left and Right drive the same axis from opposite ends, as Up and Down do below. Up sets no
  // axisValue and so relies on the class's default.
  OnScreenButton& left = Pad(e, "Left", solSag, Vec2(60, 900), "<");
  left.axis = "Horizontal";
  left.axisValue = -1.0f;
  OnScreenButton& right = Pad(e, "Right", solSag, Vec2(220, 900), ">");
  right.axis = "Horizontal";
  right.axisValue = 1.0f;
  GameObject& gazFren = Child(e, objectnames::kGazFren, canvas);
  Pad(e, "Up", gazFren, Vec2(1720, 900), "+").axis = "Vertical";
  OnScreenButton& down = Pad(e, objectnames::kDown, gazFren, Vec2(1560, 900), "-");
  down.axis = "Vertical";
  down.axisValue = -1.0f;
  // These two act as named buttons rather than axes; the controller's Update shows them as Fire1
  // and Jump.
  Pad(e, "restartButton", canvas, Vec2(1400, 900), "R").button = "Fire1";
  Pad(e, "cameraButton", canvas, Vec2(1240, 900), "C").button = "Jump";
  Image& joy = Box(e, objectnames::kJoys, canvas, Vec2(420, 860), Vec2(180, 180), Color{1, 1, 1, 0.2f});
  OnScreenJoystick& stick = joy.gameObject().AddComponent<OnScreenJoystick>();
  Image& knob = Box(e, "handle", joy.gameObject(), Vec2(0, 0), Vec2(70, 70), Color{1, 1, 1, 0.6f});
  knob.raycastTarget = false;
  RectTransform* kr = knob.GetComponent<RectTransform>();
  // Box has anchored the knob to the top-left corner, so this must come after it. Centring anchors
  // and pivot makes a zero position the middle of the stick.
  kr->anchorMin = kr->anchorMax = kr->pivot = Vec2(0.5f);
  kr->anchoredPosition = Vec2(0.0f);
  stick.handle = kr;
  c.axesText = &Label(e, "axesText", canvas, Vec2(660, 920), Vec2(560, 50), "", 30);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is the order of the rows on screen, and each first string becomes an
// object name; BuildLanguages picks out "lang_ar" by it.
const std::vector<std::pair<std::string, std::string>>& UiTestLanguageLines() {
  static const std::vector<std::pair<std::string, std::string>> lines = {
      {"lang_tr", "Türkçe: Tek Yarış, Garaj, Mağaza, Ayarlar, Çıkış, İleri"},
      {"lang_en", "English: Single Race, Garage, Shop, Options, Exit"},
      {"lang_fr", "Français : Course simple, Boutique, Paramètres, Qualité élevée"},
      {"lang_de", "Deutsch: Einzelrennen, Laden, Geländequalität, Größe"},
      {"lang_ar", "العربية: سباق فردي، المرآب، المتجر، الخيارات، خروج"},
      {"lang_es", "Español: Carrera única, Garaje, Tienda, ¿Listo? ¡Sí!"},
      {"lang_zh", "简体中文：单人比赛、车库、商店、选项、退出"},
      {"lang_pt", "Português: Corrida única, Loja, Opções, Configurações"},
      {"lang_ru", "Русский: Одиночная гонка, Гараж, Магазин, Выход"},
  };
  return lines;
}

void BuildUiTestScene(Engine& e) {
  GameObject& canvas = e.CreateObject(objectnames::kCanvas);
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  canvas.SetLayer(kUiLayer);
  GameObject& root = e.CreateObject("ui_test");
  UiTestController& c = root.AddComponent<UiTestController>();

  // Created before the other widgets so that they lie over it. The zero size is a placeholder that
  // Stretch replaces, and it takes no presses itself.
  Image& back = Box(e, "background", canvas, Vec2(0, 0), Vec2(0, 0), Color{0.12f, 0.13f, 0.16f, 1});
  back.GetComponent<RectTransform>()->Stretch();
  back.raycastTarget = false;
  Label(e, "title", canvas, Vec2(60, 20), Vec2(1100, 70), "ui_test", 48);
  BuildLanguages(e, canvas);

  MakeButton(e, "pressTest", canvas, Vec2(1250, 110), Vec2(290, 90), "Press", c);
  MakeButton(e, "togglePanel", canvas, Vec2(1560, 110), Vec2(290, 90), "Panel", c);
  c.statusText = &Label(e, "statusText", canvas, Vec2(1250, 210), Vec2(600, 60), "not pressed", 36);
  // A button under a cover: seen, but a press lands on the cover.
  MakeButton(e, "coveredPress", canvas, Vec2(1250, 290), Vec2(290, 90), "Covered", c);
  // Made after the button so that it lies on top, and it keeps its raycast target, unlike the
  // background. It spans 1230 to 1560 across and 280 to 390 down, a margin of 20 at the sides and
  // 10 above and below the button.
  Box(e, "cover", canvas, Vec2(1230, 280), Vec2(330, 110), Color{0, 0, 0, 0.5f});

  Image& panel = Box(e, "panel", canvas, Vec2(1560, 290), Vec2(290, 90), Color{0.8f, 0.4f, 0.1f, 1});
  Label(e, "panelText", panel.gameObject(), Vec2(0, 0), Vec2(160, 90), "Panel", 36, TextAlign::MiddleCenter);
  MakeButton(e, "closePanel", panel.gameObject(), Vec2(170, 10), Vec2(110, 70), "X", c);
  // The panel starts hidden, so the first press on togglePanel shows it. Its own X button is a
  // child and is hidden along with it.
  panel.gameObject().SetActive(false);
  c.panel = &panel.gameObject();

  // Each of these stores a label in the controller: sliderText, fieldText and axesText in turn.
  BuildSlider(e, canvas, c);
  BuildFields(e, canvas, c);
  BuildControls(e, canvas, c);

  Image& life = Box(e, "lifeIcon", canvas, Vec2(1800, 20), Vec2(60, 60), Color{0.9f, 0.1f, 0.1f, 1});
  flicker& f = life.gameObject().AddComponent<flicker>();
  f.waveFunction = enWaveFunctions::square;
  f.frequency = 1.0f;
  f.offset = 0.5f;
  f.amplitude = 0.5f;
}

}  // namespace moto
