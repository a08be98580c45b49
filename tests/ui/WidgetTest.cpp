// The widgets' own rules: text entry (typing, editing keys, password mask,
// limit, end of edit), the slider's range and handlers, and button handlers
// bound to an operation by name.
#include "UiFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace moto::test {
namespace {

class Widgets : public UiFixture {
 protected:
  // The background image takes the presses, and its two children show the text and the hint. Every
  // field made here reports into the same two lists, so a test with two fields would see their
  // events mixed.
  InputField& Field(const char* name, Vec2 at) {
    Image& back = ImageAt(name, at, {600, 70});
    InputField& f = back.gameObject().AddComponent<InputField>();
    GameObject& text = Rect("text", {0, 0}, {600, 70}, &back.gameObject()).gameObject();
    f.textComponent = &text.AddComponent<Text>();
    GameObject& hint = Rect("placeholder", {0, 0}, {600, 70}, &back.gameObject()).gameObject();
    f.placeholder = &hint.AddComponent<Text>();
    f.onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
    f.onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    return f;
  }
  void Type(const std::string& text) {
    device.text = text;
    Frame();
  }
  // Down and up get a frame each, so a second press of the same key is a fresh edge.
  void Key(KeyCode key) {
    device.keys = {{key, true}};
    Frame();
    device.keys = {{key, false}};
    Frame();
  }
  std::vector<std::string> changes, ends;
};

TEST_F(Widgets, PasswordFieldMasksWhatIsTyped) {
  InputField& f = Field("passwordField", {100, 100});
  f.contentType = InputContentType::Password;
  Type("ignored");  // not focused yet
  EXPECT_EQ(f.text(), "");
  // The field covers x 100 to 700 and y 100 to 170, so this press lands on it and gives it focus.
  Click({300, 130});
  ASSERT_TRUE(f.isFocused());
  Type("şifre1");
  EXPECT_EQ(f.text(), "şifre1");
  EXPECT_EQ(f.displayText(), "******");  // one mask per letter, not per byte
  EXPECT_EQ(f.textComponent->text, "******");
  EXPECT_FALSE(f.placeholder->enabled());
  Key(KeyCode::Backspace);
  EXPECT_EQ(f.text(), "şifre");
  Key(KeyCode::Return);
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"şifre"});
  // One entry per edit: the text typed before focus left no change behind.
  EXPECT_EQ(changes, (std::vector<std::string>{"şifre1", "şifre"}));
}

TEST_F(Widgets, CaretEditingLimitAndPressingElsewhere) {
  InputField& f = Field("userField", {100, 100});
  f.characterLimit = 5;
  Click({300, 130});
  Type("abd");
  // The caret steps from 3 to 2, so "c" goes between "b" and "d" and leaves the caret at 3.
  Key(KeyCode::LeftArrow);
  Type("c");
  EXPECT_EQ(f.text(), "abcd");
  EXPECT_EQ(f.caretPosition(), 3);
  Key(KeyCode::Home);
  Key(KeyCode::Delete);
  EXPECT_EQ(f.text(), "bcd");
  Type(
      "\t\x7f"
      "xyz");  // control characters are not text; the limit stops at five
  EXPECT_EQ(f.text(), "xybcd");
  // A press anywhere else ends the edit.
  Click({1500, 900});
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(ends, std::vector<std::string>{"xybcd"});
  // The limit holds for text set from code too: the first five characters stay, the space
  // included.
  f.SetText("much too long");
  EXPECT_EQ(f.text(), "much ");
  f.SetText("");
  Frame();
  EXPECT_TRUE(f.placeholder->enabled());
}

TEST_F(Widgets, SliderKeepsToItsRangeAndTellsChanges) {
  Image& back = ImageAt("Sensitivity", {100, 100}, {400, 40});
  Slider& s = back.gameObject().AddComponent<Slider>();
  std::vector<float> seen;
  s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  struct Row {
    const char* what;
    float set, want;
  } rows[] = {
      {"inside", 0.25f, 0.25f},
      {"below", -3.0f, 0.0f},
      {"above", 7.0f, 1.0f},
      {"not a number", NAN, 0.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    s.SetValue(r.set);
    EXPECT_EQ(s.value(), r.want);
  }
  // Each row moves the value, so each is told once; NaN comes after 1 so that its fall to 0 shows
  // as a change.
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.0f, 1.0f, 0.0f}));
  s.SetValueWithoutNotify(0.5f);
  EXPECT_EQ(seen.size(), 4u);
  // Pressing three quarters along sets 0.75.
  Click({400, 120});
  EXPECT_NEAR(s.value(), 0.75f, 1e-4f);
  s.minValue = 0;
  // Without the wider range 3.6 would be held to 1 and the rounding would not show.
  s.maxValue = 10;
  s.wholeNumbers = true;
  s.SetValue(3.6f);
  EXPECT_EQ(s.value(), 4.0f);
}

class Menu : public Behaviour {
 public:
  int opened = 0;
  Menu() {
    Expose("garageButton", [this] { ++opened; });
  }
};

TEST_F(Widgets, ButtonRunsABehavioursOperationByName) {
  // No click counter is passed, so the named handler is the only listener counted at the end.
  Button& b = ButtonAt("garageButton", {100, 100}, {200, 80}, nullptr);
  GameObject& manager = engine.CreateObject("UIManager");
  Menu& menu = manager.AddComponent<Menu>();
  b.onClick.AddListener(menu, "garageButton");
  Click({200, 140});
  EXPECT_EQ(menu.opened, 1);
  // Once the behaviour is gone the handler is skipped, not called.
  engine.Destroy(manager);
  Click({200, 140});
  // The skipped handler keeps its place in the list. The count is checked on the button because
  // the menu went with its object.
  EXPECT_EQ(b.onClick.listenerCount(), 1u);
}

}  // namespace
}  // namespace moto::test
