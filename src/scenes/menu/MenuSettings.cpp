// The settings page: seven groups on two columns (terrain quality, sound,
// music, control type with the sensitivity slider, language, profile), each
// group lighting its current choice.
#include "menu/controlSettingMenu.h"
#include "menu/mscSettingMenu.h"
#include "menu/options_menu.h"
#include "menu/sndSettingMenu.h"
#include "menu/trrnQltyMenu.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "progress/coinDurum.h"
#include "scenes/menu/MenuMusic.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuWidgets.h"

namespace moto {

using namespace menu_ui;

namespace {

// Two columns of four groups fill the narrowest card (4:3) under the back
// button; at wider shapes they stay in the middle.
constexpr float kGroupWidth = 650.0f;
// Four rows at this height and the 8-unit gap take 4 x 196 + 3 x 8 = 808 units, from 184 to 992
// below the card's top. A taller group pushes the fourth row down by three times the increase.
constexpr float kGroupHeight = 196.0f;
constexpr float kPad = 16.0f;  // the buttons' inset in their group

}  // namespace

// The anchor is also the pivot, so the offset runs from the body's top centre to the group's own
// top centre. Columns sit at -335 and +335, which leaves 20 units between two cards 650 wide. Row
// 3 starts at -184 - 3 x 204 = -796.
Place SettingsGroupPlace(int column, int row) {
  return {
      {0.5f, 1.0f},
      {(column == 0 ? -0.5f : 0.5f) * (kGroupWidth + 20.0f), -184.0f - (kGroupHeight + 8.0f) * float(row)},
      {kGroupWidth, kGroupHeight}};
}

// One full-width slot at the group's foot: 650 - 2 x 16 = 618 units wide, at the same inset and
// height as the buttons from Choice, so single-item groups line up with the others.
Place SettingsGroupButtonPlace() { return {{0.0f, 0.0f}, {kPad, 8.0f}, {kGroupWidth - 2.0f * kPad, kThumb}}; }

namespace {

// A group's card with its caption along the top; its buttons a thumb high under it.
GameObject& Group(Engine& e, GameObject& body, const char* name, const char* caption, int column, int row) {
  // The caption hangs from the card's top edge and the buttons stand on its bottom edge, so a
  // change of kGroupHeight alters only the space between them.
  Image& card = Panel(e, name, body, SettingsGroupPlace(column, row), kCard);
  Label(e, "caption", card.gameObject(), {{0.0f, 1.0f}, {20.0f, -2.0f}, {kGroupWidth - 40.0f, 40.0f}},
        caption, 30, TextAlign::MiddleLeft, kTextDim);
  return card.gameObject();
}

// Makes one of `slots` equal buttons along the group's foot. `slot` counts from 0 and must stay
// below `slots`, and `slots` must be at least 1 because it divides the width.
Button& Choice(Engine& e, GameObject& group, const char* name, int slot, int slots, const char* text,
               Behaviour& handler, bool clicks) {
  // The inner width less the 10-unit gaps, shared out evenly. With 4 slots this is (618 - 30) / 4
  // = 147, so slot 3 starts at 16 + 3 x 157 = 487 and ends at 634, exactly the right inset.
  const float width =
      (kGroupWidth - 2.0f * kPad - 10.0f * static_cast<float>(slots - 1)) / static_cast<float>(slots);
  Button& b =
      MakeButton(e, name, group,
                 {{0.0f, 0.0f}, {kPad + (width + 10.0f) * static_cast<float>(slot), 8.0f}, {width, kThumb}},
                 text, kSecondary, slots > 3 ? 30 : 36);
  // The choices all start grey, as none of them is known to be current at this point. The Build
  // functions below pass the labels or the button objects on, so that the current one can be lit
  // later.
  LabelOf(b).color = Color{0.5f, 0.5f, 0.5f, 1.0f};
  // The object's name is also the operation name given to the handler, so renaming a button here
  // changes what its press asks for.
  b.onClick.AddListener(handler, name);
  if (clicks) {
    // The click source sits on the button itself. With playOnAwake off, the sound does not start
    // just because the page is opened.
    AudioSource& click = b.gameObject().AddComponent<AudioSource>();
    click.clip = MenuClick();
    click.playOnAwake = false;
  }
  return b;
}

// The component goes on the host while its buttons go on the page. The scene and the component
// share the same three label pointers, so a colour set through one is seen through the other.
void BuildQuality(Engine& e, GameObject& host, GameObject& body, options_menu& options, MenuScene& scene) {
  GameObject& g = Group(e, body, "terrainQuality", "Terrain quality", 0, 0);
  trrnQltyMenu& menu = host.AddComponent<trrnQltyMenu>();
  scene.lowQuality = &LabelOf(Choice(e, g, "trrn_qlty_low", 0, 3, "Low", menu, false));
  scene.mediumQuality = &LabelOf(Choice(e, g, "trrn_qlty_medium", 1, 3, "Medium", menu, false));
  scene.highQuality = &LabelOf(Choice(e, g, "trrn_qlty_high", 2, 3, "High", menu, false));
  menu.lowQuality = scene.lowQuality;
  menu.mediumQuality = scene.mediumQuality;
  menu.highQuality = scene.highQuality;
  options.terrainQuality = &g;
}

// Here the component receives the button objects and the scene receives their labels, unlike the
// quality group, where both hold labels.
void BuildSound(Engine& e, GameObject& host, GameObject& body, options_menu& options, MenuScene& scene) {
  GameObject& g = Group(e, body, "soundSet", "Sound", 0, 1);
  sndSettingMenu& menu = host.AddComponent<sndSettingMenu>();
  Button& on = Choice(e, g, "soundOnBtnn", 0, 2, "On", menu, false);
  Button& off = Choice(e, g, "soundOffBttn", 1, 2, "Off", menu, false);
  menu.soundOn = &on.gameObject();
  menu.soundOff = &off.gameObject();
  scene.soundOn = &LabelOf(on);
  scene.soundOff = &LabelOf(off);
  options.soundSet = &g;
}

// `music` may be null when the menu has no camera or the camera has no audio source. It is passed
// on unchecked, so the component has to allow for that.
void BuildMusic(Engine& e, GameObject& host, GameObject& body, options_menu& options, MenuScene& scene,
                AudioSource* music) {
  GameObject& g = Group(e, body, "musicSet", "Music", 0, 2);
  mscSettingMenu& menu = host.AddComponent<mscSettingMenu>();
  Button& on = Choice(e, g, "musicOnBtn", 0, 2, "On", menu, true);
  Button& off = Choice(e, g, "musicOffBtn", 1, 2, "Off", menu, true);
  menu.musicOn = &on.gameObject();
  menu.musicOff = &off.gameObject();
  menu.music = music;
  scene.musicOn = &LabelOf(on);
  scene.musicOff = &LabelOf(off);
  options.musicSet = &g;
}

// The slider belongs to the control component but has a card of its own, in the right column one
// row under the control choices. The component must exist first, as both the listener and the
// Sensitivity field need it.
void BuildSensitivity(Engine& e, GameObject& body, controlSettingMenu& menu) {
  GameObject& g = Group(e, body, "sensitivitySet", "Steering sensitivity", 1, 1);
  // A thumb-high strip takes the presses; the groove drawn in it is thinner.
  Image& track = Panel(e, "Sensitivity", g, {{0.0f, 0.0f}, {40.0f, 8.0f}, {kGroupWidth - 80.0f, kThumb}},
                       Color{0.0f, 0.0f, 0.0f, 0.0f});
  // The slider sits on the invisible strip, which is 650 - 80 = 570 wide and so inset by 40 at
  // both ends. The groove, the fill and the handle are only its drawing.
  Slider& slider = track.gameObject().AddComponent<Slider>();
  Image& groove = Panel(e, "groove", track.gameObject(), {}, kSecondary);
  // These lines replace the point anchor that Panel set. Anchors at x 0 and 1 with a width delta
  // of 0 follow the strip's width, while both y anchors at 0.5 keep the groove 36 high in the
  // middle.
  RectTransform& grooveRect = *groove.GetComponent<RectTransform>();
  grooveRect.anchorMin = Vec2(0.0f, 0.5f);
  grooveRect.anchorMax = Vec2(1.0f, 0.5f);
  grooveRect.sizeDelta = Vec2(0.0f, 36.0f);
  // The groove, the fill and the handle all ignore presses, so that a touch lands on the strip
  // that carries the slider.
  groove.raycastTarget = false;
  Image& fill = Panel(e, "fill", groove.gameObject(), {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}, kAccent);
  fill.raycastTarget = false;
  slider.fillRect = fill.GetComponent<RectTransform>();
  // The height is a delta to the span between the anchors: -50 means 50 less than the strip when
  // the anchors span it from bottom to top. The width of 34 is meant for anchors that meet in x.
  Image& handle =
      Panel(e, "handle", track.gameObject(), {{0.5f, 0.5f}, {0.0f, 0.0f}, {34.0f, -50.0f}}, kTextLight);
  handle.raycastTarget = false;
  slider.handleRect = handle.GetComponent<RectTransform>();
  slider.onValueChanged.AddListener(menu, "sensitivity");
  // BuildSettingsPanel reads this field back to give the same slider to the controls page, so it
  // must be set before that call.
  menu.Sensitivity = &slider;
}

// The component keeps the objects of three choices and the scene the labels of two. The gamepad
// button is tied in through its listener alone and gets no click source.
void BuildControl(Engine& e, GameObject& host, GameObject& body, options_menu& options, MenuScene& scene) {
  GameObject& g = Group(e, body, "controlSet", "Controls", 1, 0);
  controlSettingMenu& menu = host.AddComponent<controlSettingMenu>();
  Button& buttons = Choice(e, g, "buttonBtn", 0, 4, "Buttons", menu, true);
  Button& tilt = Choice(e, g, "tiltBtn", 1, 4, "Tilt", menu, true);
  Button& joystick = Choice(e, g, "joystickBtn", 2, 4, "Joystick", menu, true);
  Choice(e, g, "bluetoothBtn", 3, 4, "Gamepad", menu, false);
  menu.button = &buttons.gameObject();
  menu.tilt = &tilt.gameObject();
  menu.joystick = &joystick.gameObject();
  scene.buttonLabel = &LabelOf(buttons);
  scene.tiltLabel = &LabelOf(tilt);
  BuildSensitivity(e, body, menu);
  options.controlSet = &g;
}

// The language button steps through the nine languages; the profile shows the name.
void BuildLanguageAndProfile(Engine& e, GameObject& body, options_menu& options, MenuScene& scene) {
  // No listener is added to the language button here. Its object is handed on through the scene,
  // and the group's card through the options component.
  GameObject& lang = Group(e, body, "languageSet", "Language", 1, 2);
  Button& next = MakeButton(e, "languageButton", lang, SettingsGroupButtonPlace(), "English", kSecondary, 38);
  scene.languageButton = &next.gameObject();
  options.languageSet = &lang;
  GameObject& profile = Group(e, body, "profileSet", "Profile", 0, 3);
  Text& name =
      Label(e, "userNameTxt", profile, SettingsGroupButtonPlace(), "Player", 40, TextAlign::MiddleLeft);
  options.profileSet = &profile;
  // Unlike the other groups' components, this one sits on its own card inside the page, not on the
  // host, so it is subject to the page being hidden.
  profile.AddComponent<coinDurum>().userNameTxt = &name;
}

}  // namespace

// Builds the page first, then the host, then the groups, because the groups need both the page's
// body and the options component. The opener and back listeners come last, once everything they
// refer to exists.
void BuildSettingsPanel(Engine& e, GameObject& canvas, UIManager& ui, Button& opener, MenuScene& scene) {
  SubMenu page = BuildSubMenu(e, canvas, "settingsPanel", "Options", &ui);
  // The groups' components live outside the hidden page: their start-up work
  // (the master volume, the music) happens when the menu scene starts.
  GameObject& host = e.CreateObject("settingsMenus");
  options_menu& options = host.AddComponent<options_menu>();
  // The menu's music plays from a source on the menu camera. Without a camera this stays null and
  // the music group is still built.
  AudioSource* music = ui.MenuCam ? ui.MenuCam->GetComponent<AudioSource>() : nullptr;
  BuildQuality(e, host, *page.body, options, scene);
  BuildSound(e, host, *page.body, options, scene);
  BuildMusic(e, host, *page.body, options, scene, music);
  BuildControl(e, host, *page.body, options, scene);
  BuildLanguageAndProfile(e, *page.body, options, scene);
  // BuildControl put this component on the host, so the lookup must follow it. A missing component
  // gives the controls page a null slider instead of a crash here.
  controlSettingMenu* control = host.GetComponent<controlSettingMenu>();
  BuildControlsPage(e, canvas, *page.body, control ? control->Sensitivity.get() : nullptr);
  // The listeners outlive this function, so they capture a Ref by value and not the local `page`.
  // They test it before use, in case the object is gone by the time of the press.
  Ref<GameObject> root = page.root;
  opener.onClick.AddListener([root] {
    if (root) root->SetActive(true);
  });
  // Added after the listener that shows the page, just as the closing pair below is added in the
  // reverse order: first the component is told, then the page is hidden.
  opener.onClick.AddListener(options, "optionsMenuEnable");
  page.back->onClick.AddListener(options, "optionsMenuDisable");
  page.back->onClick.AddListener([root] {
    if (root) root->SetActive(false);
  });
}

}  // namespace moto
