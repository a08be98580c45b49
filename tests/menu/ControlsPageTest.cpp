// The controls page played as a player does: press an action, then a key;
// a key another action uses asks to swap; Escape cancels; the defaults come
// back; the choices last into the next run; the page speaks the language
// chosen; and the keyboard reaches every control on it.
#include <SDL.h>

#include <cctype>
#include <cstring>

#include "MenuFixture.h"
#include "menu/ControlsPage.h"
#include "menu/MenuNavigation.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "progress/PrefKeys.h"

namespace moto::test {
namespace {

constexpr const char* kOpen =
    "press Canvas/optionsButton\nwait 40\n"
    "press Canvas/settingsPanel/card/controlsSet/controlsPageButton\nwait 5\n";
constexpr const char* kTabs = "Canvas/controlsPanel/card/";
// The race's first four actions sit in the left column of their tab, the
// other three in the right.
constexpr const char* kRace = "Canvas/controlsPanel/card/raceTab/left/";
constexpr const char* kRaceRight = "Canvas/controlsPanel/card/raceTab/right/";

class ControlsPageFixture : public MenuFixture {
 protected:
  InputSystem* input = nullptr;
  void BootWithInput() {
    input = &engine->AddSystem<InputSystem>(InputSystem::kSystemOrder, *engine);
    input->LoadBindings(dir + "/" + Bindings::kFileName);
    Boot();
  }
  // The path of a race action's button in its column.
  static std::string Race(const std::string& control) {
    for (const char* left : {"throttle", "brake", "steerLeft", "steerRight"})
      if (control.rfind(left, 0) == 0 && std::isupper(static_cast<unsigned char>(control[std::strlen(left)])))
        return kRace + control;
    return kRaceRight + control;
  }
  std::string Label(const char* action, const char* device) {
    return Race(std::string(action) + device) + "/label";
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
      Race("pauseKey") +
      "\nwait 2\nkey escape\nwait 3\n"
      "expect-active Canvas/controlsPrompt false\nexpect-active Canvas/controlsPanel true\n"
      "expect-text " +
      Label("pause", "Key") +
      " Escape\n"
      // the controller's column waits for a controller, and cancels by touch
      "press " +
      Race("restartPad") +
      "\nwait 2\nexpect-active Canvas/controlsPrompt true\n"
      "press Canvas/controlsPrompt/card/back\nwait 2\n"
      "expect-active Canvas/controlsPrompt false\n";
  EXPECT_EQ(Script(script), "");
  EXPECT_EQ(input->bindings().Keys(Action::Throttle), std::vector{KeyCode::S});
  // The next run reads them back from the file.
  NewEngine();
  BootWithInput();
  EXPECT_EQ(input->bindings().Keys(Action::Brake), (std::vector{KeyCode::T, KeyCode::DownArrow}));
  EXPECT_EQ(Script(std::string(kOpen) + "expect-text " + throttle + " S\n" +
                   "press Canvas/controlsPanel/card/raceTab/right/resetDefaults\nwait 2\n" + "expect-text " +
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
  const std::string display = "Canvas/controlsPanel/card/displayTab/";
  const std::string script =
      std::string(kOpen) + "press Canvas/controlsPanel/card/devicesTabButton\nwait 2\n" + "expect-active " +
      tab + "controller true\nexpect-active Canvas/controlsPanel/card/raceTab false\n" + "press " + tab +
      "controller/stickSensitivity/more\nwait 2\n" + "press " + tab +
      "controller/stickSensitivity/more\nwait 2\n" + "expect-text " + tab +
      "controller/stickSensitivity/value 1.2\n" + "press " + tab + "controller/throttleMode/onOff\nwait 2\n" +
      "press " + tab + "tilt/tiltSensitivity/less\nwait 2\n" + "expect-pref sens 0.45\n" +
      "press Canvas/controlsPanel/card/displayTabButton\nwait 2\n" + "expect-active " +
      tab.substr(0, tab.size() - 1) + " false\n" + "press " + display +
      "screen/fpsCap/fps30\nwait 2\nexpect-pref fpsCap 30\n" + "press " + display +
      "frames/renderScale/less\nwait 2\n" +
      // the bottom of the range holds
      "press " + display + "frames/renderScale/less\nwait 2\n" + "press " + display +
      "frames/renderScale/less\nwait 2\n" + "press " + display + "frames/renderScale/less\nwait 2\n" +
      "press " + display + "frames/renderScale/less\nwait 2\n" + "press " + display +
      "frames/renderScale/less\nwait 2\n" + "expect-text " + display + "frames/renderScale/value 50%\n" +
      "press " + display + "frames/frameCounter/on\nwait 2\nexpect-pref frameTimeCounter 1\n" +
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
  ASSERT_EQ(Script(kOpen), "");
  for (int dil = 2; dil <= 10; ++dil) {
    engine->prefs().SetInt(prefkeys::kDil, dil);
    Frames(2);
    GameObject* page = engine->FindIncludingInactive("controlsPanel");
    ASSERT_NE(page, nullptr);
    for (Text* t : page->GetComponentsInChildren<Text>(true))
      EXPECT_TRUE(t->text.rfind("ctl", 0) != 0) << "dil " << dil << ": " << t->text;
  }
  // Arabic reads from the right: the action's name right of its keys, and
  // back again in a language read from the left.
  auto nameRightOfKeys = [&] {
    const std::string row = std::string(kRace) + "throttle";
    return Get<RectTransform>(row).canvasRect().center().x >
           Get<RectTransform>(row + "Key").canvasRect().center().x;
  };
  engine->prefs().SetInt(prefkeys::kDil, 6);
  Frames(2);
  EXPECT_TRUE(nameRightOfKeys());
  engine->prefs().SetInt(prefkeys::kDil, 3);
  Frames(2);
  EXPECT_FALSE(nameRightOfKeys());
  engine->prefs().SetInt(prefkeys::kDil, 6);
  Frames(2);
  EXPECT_EQ(Script("expect-text Canvas/controlsPanel/card/title التحكم والعرض\n"), "");
}

// Tab by tab: the keyboard (and so a controller) reaches every button of
// the tab shown, the tab buttons and the way back.
TEST_F(ControlsPageFixture, TheKeyboardReachesEveryControl) {
  BootWithInput();
  EXPECT_EQ(Script(kOpen), "");
  const MenuNavigation& nav = Get<MenuNavigation>("MenuNavigation");
  auto bindings = [](Action first, Action last) {
    std::vector<std::string> names{"resetDefaults"};
    for (int a = int(first); a <= int(last); ++a)
      for (const char* device : {"Key", "Pad"}) names.push_back(std::string(ActionName(Action(a))) + device);
    return names;
  };
  const struct {
    const char* tab;
    std::vector<std::string> buttons;
  } tabs[] = {
      {"raceTabButton", bindings(Action::Throttle, Action::Pause)},
      {"menusTabButton", bindings(Action::MenuUp, Action::MenuBack)},
      {"devicesTabButton", {"less", "more", "trigger", "onOff", "calibrate"}},
      {"displayTabButton",
       {"window", "fullScreen", "on", "off", "fps30", "fps60", "unlimited", "less", "more"}},
  };
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.tab);
    ASSERT_EQ(Script(std::string("press Canvas/controlsPanel/card/") + t.tab + "\nwait 2\n"), "");
    const std::vector<Button*> reachable = nav.Reachable();
    auto has = [&](const std::string& name) {
      for (Button* b : reachable)
        if (b->gameObject().name() == name) return true;
      return false;
    };
    for (const std::string& name : t.buttons) EXPECT_TRUE(has(name)) << name;
    for (const char* name :
         {"raceTabButton", "menusTabButton", "devicesTabButton", "displayTabButton", "back"})
      EXPECT_TRUE(has(name)) << name;
  }
}

}  // namespace
}  // namespace moto::test

namespace moto::test {
namespace {

// Backing out of the main menu (Escape, the phone's back button) asks
// before leaving; backing out of the question stays.
TEST_F(MenuFixture, BackingOutOfTheMainMenuAsksFirst) {
  Boot();
  EXPECT_EQ(Script("key escape\nwait 2\nexpect-active Canvas/exitQuestion true\n"
                   "expect-text Canvas/exitQuestion/card/text Leave the game?\n"
                   "key escape\nwait 2\nexpect-active Canvas/exitQuestion false\n"
                   "expect-active Canvas/exitButton true\n"
                   // a sub-menu goes one level up, not to the question
                   "press Canvas/shopButton\nwait 60\nkey escape\nwait 150\n"
                   "expect-active Canvas/exitQuestion false\nexpect-active Canvas/shopPanel false\n"
                   "key escape\nwait 2\nexpect-active Canvas/exitQuestion true\n"),
            "");
  engine->app() = Application{};  // the script's own end asked to quit
  Get<Button>("Canvas/exitQuestion/card/yes").Press();
  EXPECT_TRUE(engine->app().quitRequested());
}

// The menu is silent while the game has lost the focus, and the sound comes
// back as the setting says.
TEST_F(MenuFixture, TheMenuFallsSilentWithoutTheFocus) {
  Boot();
  ASSERT_EQ(AudioListener::volume(*engine), 1.0f);
  engine->screen().focused = false;
  Frames(2);
  EXPECT_EQ(AudioListener::volume(*engine), 0.0f);
  engine->screen().focused = true;
  Frames(2);
  EXPECT_EQ(AudioListener::volume(*engine), 1.0f);
  engine->prefs().SetInt(prefkeys::kSound, 1);
  engine->screen().focused = false;
  Frames(2);
  engine->screen().focused = true;
  Frames(2);
  EXPECT_EQ(AudioListener::volume(*engine), 0.0f) << "sound off stays off";
}

}  // namespace
}  // namespace moto::test

namespace moto::test {
namespace {

SDL_Event PadButtonEvent(int pad, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// A controller button taken for an action goes to the profile of the
// controller used, and a button another action has asks to swap too.
TEST_F(ControlsPageFixture, AControllerButtonIsTakenForTheAction) {
  BootWithInput();
  ASSERT_EQ(Script(kOpen), "");
  const std::string restart = Race("restartPad");
  Get<Button>(restart).Press();
  Frames(2);
  input->HandleEvent(PadButtonEvent(4, SDL_CONTROLLER_BUTTON_X, true));
  Frames(2);
  EXPECT_EQ(Get<Text>(restart + "/label").text, "X");
  EXPECT_FALSE(Named("controlsPrompt").activeSelf());
  input->HandleEvent(PadButtonEvent(4, SDL_CONTROLLER_BUTTON_X, false));
  Frames(2);
  Get<Button>(Race("cameraPad")).Press();
  Frames(2);
  input->HandleEvent(PadButtonEvent(4, SDL_CONTROLLER_BUTTON_X, true));
  Frames(2);
  EXPECT_TRUE(Named("controlsSwap").activeSelf()) << "X restarts: swap?";
  Get<Button>("Canvas/controlsSwap/card/yes").Press();
  Frames(2);
  EXPECT_EQ(Get<Text>(Race("cameraPad") + "/label").text, "X");
  EXPECT_EQ(Get<Text>(restart + "/label").text, "Y");
}

}  // namespace
}  // namespace moto::test
