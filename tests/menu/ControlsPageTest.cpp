// The controls page played as a player does: press an action, then a key;
// a key another action uses asks to swap; Escape cancels; the defaults come
// back; the choices last into the next run; the page speaks the language
// chosen; and the keyboard reaches every control on it.
#include "MenuFixture.h"
#include "menu/ControlsPage.h"
#include "menu/MenuNavigation.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "progress/PrefKeys.h"

namespace moto::test {
namespace {

constexpr const char* kOpen =
    "press Canvas/optionsButton\nwait 40\n"
    "press Canvas/settingsPanel/card/controlsSet/controlsPageButton\nwait 5\n";
constexpr const char* kRace = "Canvas/controlsPanel/card/bindingsTab/race/";

class ControlsPageFixture : public MenuFixture {
 protected:
  InputSystem* input = nullptr;
  void BootWithInput() {
    input = &engine->AddSystem<InputSystem>(InputSystem::kSystemOrder, *engine);
    input->LoadBindings(dir + "/" + Bindings::kFileName);
    Boot();
  }
  std::string Label(const char* action, const char* device) {
    return std::string(kRace) + action + device + "/label";
  }
};

TEST_F(ControlsPageFixture, RebindSwapCancelAndReset) {
  BootWithInput();
  const std::string throttle = Label("throttle", "Key"), brake = Label("brake", "Key");
  const std::string script =
      std::string(kOpen) + "expect-text " + throttle +
      " Up, W\n"
      // a free key: taken at once
      "press " +
      kRace +
      "throttleKey\nwait 2\nexpect-active Canvas/controlsPrompt true\n"
      "key t\nwait 3\nexpect-active Canvas/controlsPrompt false\n"
      "expect-text " +
      throttle +
      " T\n"
      // brake's S asks first; "keep" leaves both as they were
      "press " +
      kRace +
      "throttleKey\nwait 2\nkey s\nwait 3\n"
      "expect-active Canvas/controlsSwap true\n"
      "expect-text Canvas/controlsSwap/card/text S is already used by Brake. Swap them?\n"
      "press Canvas/controlsSwap/card/back\nwait 2\n"
      "expect-text " +
      throttle + " T\nexpect-text " + brake +
      " Down, S\n"
      // ... and "swap" gives brake the T
      "press " +
      kRace +
      "throttleKey\nwait 2\nkey s\nwait 3\n"
      "press Canvas/controlsSwap/card/yes\nwait 2\n"
      "expect-text " +
      throttle + " S\nexpect-text " + brake +
      " T, Down\n"
      // Escape cancels and is never bound
      "press " +
      kRace +
      "pauseKey\nwait 2\nkey escape\nwait 3\n"
      "expect-active Canvas/controlsPrompt false\nexpect-active Canvas/controlsPanel true\n"
      "expect-text " +
      Label("pause", "Key") +
      " Escape\n"
      // the controller's column waits for a controller, and cancels by touch
      "press " +
      kRace +
      "restartPad\nwait 2\nexpect-active Canvas/controlsPrompt true\n"
      "press Canvas/controlsPrompt/card/back\nwait 2\n"
      "expect-active Canvas/controlsPrompt false\n";
  EXPECT_EQ(Script(script), "");
  EXPECT_EQ(input->bindings().Keys(Action::Throttle), std::vector{KeyCode::S});
  // The next run reads them back from the file.
  NewEngine();
  BootWithInput();
  EXPECT_EQ(input->bindings().Keys(Action::Brake), (std::vector{KeyCode::T, KeyCode::DownArrow}));
  EXPECT_EQ(Script(std::string(kOpen) + "expect-text " + throttle + " S\n" +
                   "press Canvas/controlsPanel/card/bindingsTab/resetDefaults\nwait 2\n" + "expect-text " +
                   throttle + " Up, W\nexpect-text " + brake + " Down, S\n"),
            "");
}

// The key that answers the prompt is not also the menu's: Return taken for
// steering does not press the focused back button.
TEST_F(ControlsPageFixture, TheKeyTakenIsNotAlsoAMenuKey) {
  BootWithInput();
  EXPECT_EQ(Script(std::string(kOpen) + "key down\nwait 2\nexpect-active focusFrame true\n" + "press " +
                   kRace + "steerLeftKey\nwait 2\nkey return\nwait 3\n" + "expect-text " +
                   Label("steerLeft", "Key") + " Return\nexpect-active Canvas/controlsPanel true\n"),
            "");
}

TEST_F(ControlsPageFixture, DevicesAndDisplayStepAndStay) {
  BootWithInput();
  const std::string tab = "Canvas/controlsPanel/card/devicesTab/";
  const std::string script =
      std::string(kOpen) + "press Canvas/controlsPanel/card/devicesTabButton\nwait 2\n" + "press " + tab +
      "devices/stickSensitivity/more\nwait 2\n" + "press " + tab + "devices/stickSensitivity/more\nwait 2\n" +
      "expect-text " + tab + "devices/stickSensitivity/value 1.2\n" + "press " + tab +
      "devices/throttleMode/onOff\nwait 2\n" + "press " + tab + "devices/tiltSensitivity/less\nwait 2\n" +
      "expect-pref sens 0.45\n" + "press " + tab + "display/fpsCap/fps30\nwait 2\nexpect-pref fpsCap 30\n" +
      "press " + tab + "display/renderScale/less\nwait 2\n" +
      // the bottom of the range holds
      "press " + tab + "display/renderScale/less\nwait 2\n" + "press " + tab +
      "display/renderScale/less\nwait 2\n" + "press " + tab + "display/renderScale/less\nwait 2\n" +
      "press " + tab + "display/renderScale/less\nwait 2\n" + "press " + tab +
      "display/renderScale/less\nwait 2\n" + "expect-text " + tab + "display/renderScale/value 50%\n" +
      "press " + tab + "display/frameCounter/on\nwait 2\nexpect-pref frameTimeCounter 1\n" +
      "expect-active frameTimeCanvas/frameTime true\n";
  EXPECT_EQ(Script(script), "");
  const PadTuning& t = input->bindings().Pad(Bindings::kDefaultPad).tuning;
  EXPECT_NEAR(t.steerSensitivity, 1.2f, 1e-5f);
  EXPECT_TRUE(t.throttleOnOff);
  EXPECT_NEAR(engine->prefs().GetFloat(kRenderScalePref), 0.5f, 1e-5f);
  NewEngine();
  BootWithInput();
  EXPECT_TRUE(input->bindings().Pad(Bindings::kDefaultPad).tuning.throttleOnOff) << "kept in the file";
}

// The nine languages: every text of the page comes from the document (none
// shows its element's name), and Arabic reads Arabic.
TEST_F(ControlsPageFixture, EveryLanguageFillsThePage) {
  BootWithInput();
  for (int dil = 2; dil <= 10; ++dil) {
    engine->prefs().SetInt(prefkeys::kDil, dil);
    Frames(2);
    GameObject* page = engine->FindIncludingInactive("controlsPanel");
    ASSERT_NE(page, nullptr);
    for (Text* t : page->GetComponentsInChildren<Text>(true))
      EXPECT_TRUE(t->text.rfind("ctl", 0) != 0) << "dil " << dil << ": " << t->text;
  }
  engine->prefs().SetInt(prefkeys::kDil, 6);
  Frames(2);
  EXPECT_EQ(Script("expect-text Canvas/controlsPanel/card/title التحكم والعرض\n"), "");
}

TEST_F(ControlsPageFixture, TheKeyboardReachesEveryControl) {
  BootWithInput();
  EXPECT_EQ(Script(kOpen), "");
  const MenuNavigation& nav = Get<MenuNavigation>("MenuNavigation");
  const std::vector<Button*> reachable = nav.Reachable();
  auto has = [&](const std::string& name) {
    for (Button* b : reachable)
      if (b->gameObject().name() == name) return true;
    return false;
  };
  for (int a = 0; a < kActionCount; ++a) {
    EXPECT_TRUE(has(std::string(ActionName(Action(a))) + "Key")) << ActionName(Action(a));
    EXPECT_TRUE(has(std::string(ActionName(Action(a))) + "Pad")) << ActionName(Action(a));
  }
  for (const char* name : {"resetDefaults", "devicesTabButton", "back"}) EXPECT_TRUE(has(name)) << name;
}

}  // namespace
}  // namespace moto::test
