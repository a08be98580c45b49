#include "scenes/menu/MenuScene.h"

#include "common/Layers.h"
#include "common/ObjectNames.h"
#include "menu/MenuNavigation.h"
#include "menu/MenuPanel.h"
#include "menu/UIManager.h"
#include "menu/genaralMenuInitialSetting.h"
#include "menu/localisation/ItemLoader.h"
#include "menu/localisation/LocalisedTexts.h"
#include "menu/menuSoundMusicControl.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "progress/coinDurum.h"
#include "scenes/TrackEnvironment.h"
#include "scenes/level/LevelSource.h"
#include "scenes/menu/MenuCareer.h"
#include "scenes/menu/MenuGarage.h"
#include "scenes/menu/MenuMusic.h"
#include "scenes/menu/MenuParts.h"
#include "scenes/menu/MenuWidgets.h"

namespace moto {

using namespace menu_ui;

namespace {

// The first track behind the menu, seen from beside the start grid; the
// camera carries the music and the ears.
Camera& BuildBackdrop(Engine& engine) {
  GameObject& cameraObject = engine.CreateObject(objectnames::kMainCamera);
  cameraObject.tag = "MainCamera";
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.farClipPlane = 1500.0f;
  cameraObject.AddComponent<AudioListener>();
  AudioSource& music = cameraObject.AddComponent<AudioSource>();
  music.clip = MenuMusicLoop();
  music.loop = true;
  music.volume = 0.5f;
  cameraObject.AddComponent<genaralMenuInitialSetting>();
  cameraObject.AddComponent<menuSoundMusicControl>();

  const LevelLoadResult level = LevelForScene({LevelKind::Career, 1});
  if (!level.level) {
    Log::Error(level.error + "; the menu has no track behind it");
    return camera;
  }
  const TrackObjects track = BuildTrackEnvironment(engine, LayOutLevel(*level.level));
  const Transform& slot = *track.grid[0];
  cameraObject.transform().SetPosition(slot.position() - slot.forward() * 16.0f - slot.right() * 4.0f +
                                       Vec3(0.0f, 4.5f, 0.0f));
  cameraObject.transform().LookAt(slot.position() + slot.forward() * 40.0f + slot.right() * 6.0f);
  return camera;
}

// The top piece, across the screen at every shape: the game's name, the
// player and the coins (the Profile button sits in it, see MenuCareer).
constexpr float kTopHeight = 160.0f;

RectTransform& BuildTopPiece(Engine& e, GameObject& canvas) {
  Image& top = Panel(e, "topPiece", canvas, {}, kPanel);
  SpanWidth(*top.GetComponent<RectTransform>(), true, kTopHeight);
  SpanWidth(*Panel(e, "stripe", top.gameObject(), {}, kAccent).GetComponent<RectTransform>(), false, 6.0f);
  Label(e, "title", top.gameObject(), {{0.0f, 0.5f}, {40.0f, 0.0f}, {520.0f, 110.0f}}, "MOTOCROSS", 76,
        TextAlign::MiddleLeft, kAccent);
  Text& name = Label(e, "userNameTxt", top.gameObject(), {{1.0f, 0.5f}, {-420.0f, 0.0f}, {340.0f, 80.0f}},
                     "Player", 40, TextAlign::MiddleRight);
  CoinIcon(e, top.gameObject(), {{1.0f, 0.5f}, {-320.0f, 0.0f}, {56.0f, 56.0f}});
  Text& coins = Label(e, "coinTextDurum", top.gameObject(), {{1.0f, 0.5f}, {-50.0f, 0.0f}, {250.0f, 80.0f}},
                      "0", 48, TextAlign::MiddleLeft, Color{1.0f, 0.85f, 0.3f, 1.0f});
  coinDurum& display = top.gameObject().AddComponent<coinDurum>();
  display.coinTextDurum = &coins;
  display.userNameTxt = &name;
  return *top.GetComponent<RectTransform>();
}

// The four big buttons down the left, each tied to its slide and its
// sub-menu; a thumb high, between the top piece and the free-ride row.
constexpr float kMainButtonWidth = 600.0f;

void BuildMainButtons(Engine& e, GameObject& canvas, UIManager& ui, MenuScene& scene) {
  const char* names[] = {"singleRaceButton", "garageButton", "shopButton", "optionsButton"};
  const char* texts[] = {"Single Race", "Garage", "Shop", "Options"};
  for (int k = 1; k <= 4; ++k) {
    // Held by the right edge: where the buttons slide to when a sub-menu
    // opens (x = -300) puts that edge, and the whole button, off screen.
    const Place place{{0.0f, 0.5f},
                      {80.0f + kMainButtonWidth, 285.0f - 165.0f * static_cast<float>(k - 1)},
                      {kMainButtonWidth, kThumb}};
    Button& b = MakeButton(e, names[k - 1], canvas, place, texts[k - 1], k == 1 ? kAccent : kSecondary, 56);
    b.GetComponent<RectTransform>()->pivot = Vec2(1.0f, 0.5f);
    b.onClick.AddListener(ui, names[k - 1]);
    ui.rect[k] = b.GetComponent<RectTransform>();
    scene.mainButtons[k - 1] = &b;
  }
  Button& exit = MakeButton(e, "exitButton", canvas, {{1.0f, 0.0f}, {-40.0f, 40.0f}, {220.0f, kThumb}},
                            "Exit", Color{0.55f, 0.12f, 0.12f, 1.0f}, 40);
  exit.onClick.AddListener(ui, "exitButton");
  ui.rect[5] = exit.GetComponent<RectTransform>();
}

// Covers the main menu once a sub-menu opens, so its buttons take no press
// while they fly away; sub-menu panels lie above it.
void BuildShield(Engine& e, GameObject& canvas, UIManager& ui) {
  GameObject& shield = FullNode(e, objectnames::kShield, canvas);
  // Dark enough that the main menu behind a sub-menu's panel reads as backdrop.
  shield.AddComponent<Image>().color = Color{0.0f, 0.0f, 0.0f, 0.72f};
  shield.SetActive(false);
  ui.shield = &shield;
}

void BuildLabelsLoader(ItemLoader& loader, MenuScene& scene) {
  // The button's own label carries the language's name.
  loader.languageText = &scene.languageButton->GetComponentInChildren<Text>(true)->gameObject();
  loader.singleRace = &LabelOf(*scene.mainButtons[0]);
  loader.garage = &LabelOf(*scene.mainButtons[1]);
  loader.shop = &LabelOf(*scene.mainButtons[2]);
  loader.options = &LabelOf(*scene.mainButtons[3]);
  loader.multiplayer = scene.multiplayerLabel;
  loader.race = scene.raceLabel;
  loader.lowterrainquality = scene.lowQuality;
  loader.mediumterrainquality = scene.mediumQuality;
  loader.highterrainquality = scene.highQuality;
  loader.soundOn = scene.soundOn;
  loader.soundOff = scene.soundOff;
  loader.musicOn = scene.musicOn;
  loader.musicOff = scene.musicOff;
  loader.button = scene.buttonLabel;
  loader.tilt = scene.tiltLabel;
  if (Button* language = scene.languageButton->GetComponent<Button>())
    language->onClick.AddListener(loader, "languageSelection");
}

// The keyboard and controller focus: an orange frame drawn above every page.
void BuildNavigation(Engine& e, GameObject& canvas) {
  GameObject& frame = Node(e, "focusFrame", canvas, {{0.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 100.0f}});
  const struct {
    Vec2 anchorMin, anchorMax, pivot, size;
  } bars[] = {{{0, 1}, {1, 1}, {0.5f, 1}, {0, 6}},
              {{0, 0}, {1, 0}, {0.5f, 0}, {0, 6}},
              {{0, 0}, {0, 1}, {0, 0.5f}, {6, 0}},
              {{1, 0}, {1, 1}, {1, 0.5f}, {6, 0}}};
  for (const auto& b : bars) {
    GameObject& bar = e.CreateObject("bar", &frame.transform());
    bar.SetLayer(kUiLayer);
    RectTransform& rt = bar.AddComponent<RectTransform>();
    rt.anchorMin = b.anchorMin;
    rt.anchorMax = b.anchorMax;
    rt.pivot = b.pivot;
    rt.anchoredPosition = Vec2(0.0f);
    rt.sizeDelta = b.size;
    Image& image = bar.AddComponent<Image>();
    image.color = Color{1.0f, 0.85f, 0.3f, 1.0f};
    image.raycastTarget = false;
  }
  frame.SetActive(false);
  MenuNavigation& nav = e.CreateObject("MenuNavigation").AddComponent<MenuNavigation>();
  nav.canvas = &canvas;
  nav.focusFrame = frame.GetComponent<RectTransform>();
}

}  // namespace

void BuildMenuScene(Engine& engine) {
  // First of the scene's behaviours: its start-up writes the first-start
  // settings that the settings groups then read at theirs.
  ItemLoader& loader = engine.CreateObject("ItemLoader").AddComponent<ItemLoader>();
  loader.gameObject().AddComponent<LocalisedTexts>();  // every other text of the menu
  Camera& camera = BuildBackdrop(engine);
  GameObject& canvas = engine.CreateObject(objectnames::kCanvas);
  canvas.SetLayer(kUiLayer);
  canvas.AddComponent<RectTransform>();
  // By the height: a canvas unit is the same size on every phone shape, so
  // the controls keep their thumb size (kThumb) and the width varies.
  canvas.AddComponent<Canvas>().settings.matchWidthOrHeight = 1.0f;
  UIManager& ui = engine.CreateObject("UIManager").AddComponent<UIManager>();
  ui.MenuCam = &camera;
  MenuScene scene;
  scene.canvas = &canvas;
  ui.rect[0] = &BuildTopPiece(engine, canvas);
  BuildMainButtons(engine, canvas, ui, scene);
  BuildLinkRow(engine, canvas);
  BuildSideButtons(engine, canvas, scene);
  ui.stillPieces = {&scene.freeRideButton->gameObject(), &scene.multiplayerButton->gameObject()};
  if (Transform* links = canvas.transform().Find(objectnames::kSosyalMenu))
    ui.stillPieces.push_back(&links->gameObject());
  BuildShield(engine, canvas, ui);
  BuildCareerMenu(engine, canvas, ui, *scene.mainButtons[0]);
  BuildGarage(engine, canvas, ui, *scene.mainButtons[1], camera);
  BuildShopPanel(engine, canvas, ui, *scene.mainButtons[2]);
  BuildSettingsPanel(engine, canvas, ui, *scene.mainButtons[3], scene);
  BuildFreeRidePanel(engine, canvas, scene);
  BuildMultiplayerPanels(engine, canvas, scene);
  BuildNavigation(engine, canvas);
  BuildExitQuestion(engine, canvas, ui);
  BuildLabelsLoader(loader, scene);
  BuildLoaders(engine, canvas);
  BuildFrameTimeCounter(engine);
}

}  // namespace moto
