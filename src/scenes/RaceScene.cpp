#include "scenes/RaceScene.h"

#include "bike/AiMotorv3.h"
#include "bike/BikeBuilder.h"
#include "bike/CatalogueTuning.h"
#include "bike/MobileControls.h"
#include "bike/SFX.h"
#include "bike/controlHub.h"
#include "camera/SmoothCam.h"
#include "common/Layers.h"
#include "common/Numbering.h"
#include "common/ObjectNames.h"
#include "common/Rotation.h"
#include "effects/LightningFlash.h"
#include "effects/Storm.h"
#include "effects/flicker.h"
#include "menu/terrain_quality_mc.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/GameCatalogue.h"
#include "progress/PrefKeys.h"
#include "race/CollisionDetection.h"
#include "race/GhostRider.h"
#include "race/LevelSceneLoad.h"
#include "race/MotorDot.h"
#include "race/Pause_freeride.h"
#include "race/RunTap.h"
#include "race/crashFail.h"
#include "race/denemeBslngc.h"
#include "race/denemeFinishv2.h"
#include "race/denemePause.h"
#include "race/finishPanel.h"
#include "race/nextlevelbaslama.h"
#include "race/oynamaEkranYonetim.h"
#include "race/oyunBaslangicV0.h"
#include "race/siralama.h"
#include "replay/ReplayFile.h"
#include "rider/RiderBuilder.h"
#include "scenes/RaceWiring.h"
#include "scenes/StartScene.h"
#include "scenes/TrackEnvironment.h"
#include "sounds/GameSounds.h"
#include "tracking/RiderDriver.h"

namespace moto {

namespace {

const Color kPanelColor{0.06f, 0.07f, 0.10f, 0.82f};
const Color kAccent{1.0f, 0.45f, 0.05f, 1.0f};

// --- the race screen's pieces --------------------------------------------------

RectTransform& Place(GameObject& o, const Vec2& anchor, const Vec2& position, const Vec2& size) {
  RectTransform& r = o.AddComponent<RectTransform>();
  r.SetAnchors(anchor);
  r.pivot = anchor;
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}

GameObject& Panel(Engine& e, const char* name, Transform& parent, const Vec2& anchor, const Vec2& position,
                  const Vec2& size, const Color& color) {
  GameObject& o = e.CreateObject(name, &parent);
  o.SetLayer(kUiLayer);
  Place(o, anchor, position, size);
  o.AddComponent<Image>().color = color;
  return o;
}

Text& Label(Engine& e, const char* name, Transform& parent, const Vec2& anchor, const Vec2& position,
            const Vec2& size, const std::string& text, int fontSize, const Color& color = {1, 1, 1, 1}) {
  GameObject& o = e.CreateObject(name, &parent);
  o.SetLayer(kUiLayer);
  Place(o, anchor, position, size);
  Text& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

GameObject& ButtonFor(Engine& e, const char* name, Transform& parent, const Vec2& anchor,
                      const Vec2& position, const Vec2& size, const std::string& caption, Behaviour& target,
                      const char* operation) {
  GameObject& o = Panel(e, name, parent, anchor, position, size, kAccent);
  o.AddComponent<Button>().onClick.AddListener(target, operation);
  Label(e, "caption", o.transform(), {0.5f, 0.5f}, {0, 0}, size, caption, 44);
  return o;
}

GameObject& ControlButton(Engine& e, const char* name, Transform& parent, const Vec2& position,
                          const char* axis, float value, const char* symbol) {
  GameObject& o = Panel(e, name, parent, {0.5f, 0.5f}, position, {190, 190}, {1, 1, 1, 0.28f});
  OnScreenButton& b = o.AddComponent<OnScreenButton>();
  b.axis = axis;
  b.axisValue = value;
  Label(e, "symbol", o.transform(), {0.5f, 0.5f}, {0, 0}, {190, 190}, symbol, 90);
  return o;
}

struct RaceScreen {
  GameObject* canvas = nullptr;
  Text* speed = nullptr;
  Text *minutes = nullptr, *seconds = nullptr, *hundredths = nullptr;
  GameObject* speedAndTime = nullptr;
  GameObject* result = nullptr;
  Text *resultTime = nullptr, *resultCoins = nullptr;
  GameObject *rewardedButton = nullptr, *rewardedText = nullptr;
  std::array<GameObject*, 5> stars{}, emptyStars{};
  GameObject* pause = nullptr;
  GameObject *steering = nullptr, *pedals = nullptr, *joystick = nullptr;
  GameObject* loading = nullptr;
  Text* loadingDots = nullptr;
  std::array<Text*, 4> standings{};
  Text* camText = nullptr;
  Text* countdown = nullptr;
};

// The race's on-screen controls in the places the race screen manager
// expects them: throttle and brake at the right ("Down" is the brake),
// steering at the left, the joystick for scheme 2.
void AddControls(Engine& e, Transform& canvas, RaceScreen& s) {
  s.pedals = &e.CreateObject(objectnames::kGazFren, &canvas);
  s.pedals->SetLayer(kUiLayer);
  Place(*s.pedals, {0.0f, 0.0f}, {1550, 280}, {400, 240}).pivot = {0.5f, 0.5f};
  ControlButton(e, "Up", s.pedals->transform(), {100, 0}, "Vertical", 1.0f, "▲");
  ControlButton(e, objectnames::kDown, s.pedals->transform(), {-110, 0}, "Vertical", -1.0f, "▼");
  s.steering = &e.CreateObject(objectnames::kSolSag, &canvas);
  s.steering->SetLayer(kUiLayer);
  Place(*s.steering, {0.0f, 0.0f}, {330, 200}, {420, 200}).pivot = {0.5f, 0.5f};
  ControlButton(e, "sol_ok", s.steering->transform(), {-110, 0}, "Horizontal", -1.0f, "◀");
  ControlButton(e, "sag_ok", s.steering->transform(), {110, 0}, "Horizontal", 1.0f, "▶");
  s.joystick = &Panel(e, objectnames::kJoys, canvas, {0.0f, 0.0f}, {300, 260}, {300, 300}, {1, 1, 1, 0.2f});
  OnScreenJoystick& stick = s.joystick->AddComponent<OnScreenJoystick>();
  GameObject& handle =
      Panel(e, "handle", s.joystick->transform(), {0.5f, 0.5f}, {0, 0}, {120, 120}, {1, 1, 1, 0.5f});
  stick.handle = handle.GetComponent<RectTransform>();
  GameObject& restart =
      Panel(e, "restartBtn", canvas, {1.0f, 1.0f}, {-360, -40}, {130, 130}, {1, 1, 1, 0.25f});
  restart.AddComponent<OnScreenButton>().button = "Fire1";
  Label(e, "symbol", restart.transform(), {0.5f, 0.5f}, {0, 0}, {130, 130}, "↺", 70);
  GameObject& camera = Panel(e, "cameraBtn", canvas, {1.0f, 1.0f}, {-200, -40}, {130, 130}, {1, 1, 1, 0.25f});
  camera.AddComponent<OnScreenButton>().button = "Jump";
  s.camText = &Label(e, "camText", camera.transform(), {0.5f, 0.5f}, {0, 0}, {130, 130}, "1", 60);
}

void AddResultPanel(Engine& e, Transform& canvas, RaceScreen& s, Behaviour& screen, Behaviour& pause) {
  s.result = &Panel(e, "finishPanel", canvas, {0.5f, 0.5f}, {0, 0}, {1500, 800}, kPanelColor);
  Transform& r = s.result->transform();
  Label(e, "title", r, {0.5f, 1.0f}, {0, -40}, {1200, 120}, "FINISH", 96, kAccent);
  for (int i = 0; i < 5; ++i) {
    const Vec2 at{-320.0f + 160.0f * float(i), 170.0f};
    s.emptyStars[static_cast<std::size_t>(i)] =
        &Panel(e, "bosStar", r, {0.5f, 0.5f}, at, {120, 120}, {1, 1, 1, 0.15f});
    s.stars[static_cast<std::size_t>(i)] =
        &Panel(e, "star", r, {0.5f, 0.5f}, at, {110, 110}, {1.0f, 0.82f, 0.1f, 1});
    s.stars[static_cast<std::size_t>(i)]->SetActive(false);
  }
  s.resultTime = &Label(e, "oyuncuZaman", r, {0.5f, 0.5f}, {0, 20}, {800, 110}, "00:00:00", 90);
  s.resultCoins =
      &Label(e, "kazanilanCoin", r, {0.5f, 0.5f}, {-446, -23}, {400, 90}, "0", 70, {1.0f, 0.85f, 0.2f, 1});
  s.rewardedButton = &ButtonFor(e, "rewardedAdsBtn", r, {0.5f, 0.5f}, {-743, -57}, {420, 110}, "x2 COINS",
                                screen, "openRewardedAds");
  s.rewardedText =
      &Label(e, "rewardedAdsTxt", r, {0.5f, 0.5f}, {315, 492}, {600, 80}, "Watch a video: coins x2", 40)
           .gameObject();
  ButtonFor(e, "next_btn", r, {0.5f, 0.0f}, {380, 60}, {360, 120}, "NEXT", screen, "openNextLevel");
  ButtonFor(e, "replay_btn", r, {0.5f, 0.0f}, {746, 95}, {300, 110}, "REPLAY", pause, "levelSonuReplayLevel");
  ButtonFor(e, "menu_btn", r, {0.5f, 0.0f}, {-380, 60}, {360, 120}, "MENU", pause, "levelToSingleRaceMenu");
  s.result->AddComponent<finishPanel>();
}

void AddPausePanel(Engine& e, Transform& canvas, RaceScreen& s, Behaviour& pause) {
  ButtonFor(e, "pauseBtn", canvas, {1.0f, 1.0f}, {-40, -40}, {130, 130}, "II", pause, "Pausebutton");
  s.pause = &Panel(e, "pausePnl", canvas, {0.5f, 0.5f}, {0, 0}, {900, 700}, kPanelColor);
  Transform& p = s.pause->transform();
  Label(e, "title", p, {0.5f, 1.0f}, {0, -30}, {800, 110}, "PAUSED", 90, kAccent);
  ButtonFor(e, "resume", p, {0.5f, 0.5f}, {0, 110}, {560, 120}, "RESUME", pause, "ResumeGame");
  ButtonFor(e, "restart", p, {0.5f, 0.5f}, {0, -30}, {560, 120}, "RESTART", pause, "restartGame");
  ButtonFor(e, "menu", p, {0.5f, 0.5f}, {0, -170}, {560, 120}, "MAIN MENU", pause, "toMainMenu");
  s.pause->SetActive(false);
}

GameObject& AddFailPanel(Engine& e, Transform& canvas, Behaviour& pause) {
  GameObject& panel = e.CreateObject(objectnames::kFailPanel, &canvas);
  panel.SetLayer(kUiLayer);
  Place(panel, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
  crashFail& lives = panel.AddComponent<crashFail>();
  GameObject* heads[3];
  for (int i = 0; i < 3; ++i) {
    heads[i] = &Panel(e, ("head" + std::to_string(i + 1)).c_str(), panel.transform(), {0.0f, 1.0f},
                      {40.0f + 110.0f * float(i), -40.0f}, {90, 90}, {0.9f, 0.15f, 0.1f, 1});
    flicker& f = heads[i]->AddComponent<flicker>();
    f.image = heads[i]->GetComponent<Image>();
    f.SetEnabled(false);
  }
  lives.head1 = heads[0];
  lives.head2 = heads[1];
  lives.head3 = heads[2];
  lives.failsub = &Panel(e, "failsub", panel.transform(), {0.5f, 0.5f}, {0, 0}, {1200, 600}, kPanelColor);
  Label(e, "title", lives.failsub->transform(), {0.5f, 1.0f}, {0, -40}, {1000, 120}, "RACE LOST", 96,
        kAccent);
  ButtonFor(e, "retry", lives.failsub->transform(), {0.5f, 0.5f}, {-260, -80}, {420, 120}, "RETRY", pause,
            "levelSonuReplayLevel");
  ButtonFor(e, "menu", lives.failsub->transform(), {0.5f, 0.5f}, {260, -80}, {420, 120}, "MENU", pause,
            "levelToSingleRaceMenu");
  lives.failsub->SetActive(false);
  return panel;
}

void AddSpeedAndTime(Engine& e, Transform& canvas, RaceScreen& s) {
  s.speedAndTime = &Panel(e, "hizVeZamanPanel", canvas, {0.5f, 1.0f}, {0, -20}, {620, 130}, kPanelColor);
  Transform& p = s.speedAndTime->transform();
  s.speed = &Label(e, "hiz", p, {0.0f, 0.5f}, {20, 0}, {200, 120}, "0", 80, kAccent);
  Label(e, "kmh", p, {0.0f, 0.5f}, {200, -20}, {90, 60}, "km/h", 30);
  s.minutes = &Label(e, "dakika", p, {1.0f, 0.5f}, {-230, 0}, {100, 110}, "00", 70);
  s.seconds = &Label(e, "saniye", p, {1.0f, 0.5f}, {-125, 0}, {100, 110}, "00", 70);
  Label(e, "colon", p, {1.0f, 0.5f}, {-210, 4}, {30, 110}, ":", 70);
  Label(e, "colon", p, {1.0f, 0.5f}, {-105, 4}, {30, 110}, ":", 70);
  s.hundredths = &Label(e, "salise", p, {1.0f, 0.5f}, {-20, 0}, {100, 110}, "00", 70);
  for (std::size_t i = 0; i < 4; ++i)
    s.standings[i] =
        &Label(e, "derece", canvas, {0.0f, 1.0f}, {40.0f, -160.0f - 52.0f * float(i)}, {480, 50}, "", 36);
}

// --- bikes and riders ---------------------------------------------------------

// Rider r of the catalogue on a bike, seated; its mount is the object the
// race keeps or destroys.
GameObject& RiderModel(Engine& e, GameObject& bike, int rider, const std::optional<Catalogue>& catalogue,
                       const RaceHandles& h) {
  const RiderLook look =
      catalogue ? RiderLook::FromCatalogue(catalogue->riders[static_cast<std::size_t>(rider)], rider)
                : RiderLook::Default(rider);
  const BuiltRider built = BuildRider(e, bike, look);
  WireRider(built, h);
  Transform* mount = built.root->transform().parent();
  return mount && mount != &bike.transform() ? mount->gameObject() : *built.root;
}

// The rider's trigger: the seated rider's body, above the bike, so only a
// fall (or a respawn zone, or the finish) reaches it.
void AddRiderContacts(Engine& e, GameObject& bike, const RaceHandles& h) {
  GameObject& rider = e.CreateObject("riderContacts", &bike.transform());
  rider.SetLayer(kRiderContactLayer);
  BoxCollider& body = rider.AddComponent<BoxCollider>();
  body.isTrigger = true;
  body.center = {0.0f, 1.3f, -0.15f};
  body.size = {0.5f, 0.7f, 0.6f};
  WireRiderContacts(rider.AddComponent<CollisionDetection>(), h);
}

// The bike's engine, tyre and crash sounds, heard where the bike is.
void AddBikeSound(GameObject& bike, int index, const std::optional<Catalogue>& catalogue) {
  SFX& sound = bike.AddComponent<SFX>();
  const auto& entry = catalogue ? catalogue->bikes[static_cast<std::size_t>(index)].sound : std::nullopt;
  sound.Configure(GameSounds::Shared(), entry ? SFXTuning::From(*entry) : SFXTuning{});
}

// A bike's dot on the mini-map: a flat disc seen only by the map camera.
GameObject& MapMarker(GameObject& dot, const Color& color) {
  dot.SetLayer(kMapLayer);
  dot.transform().SetLocalScale({12, 1, 12});
  AddMeshRenderer(dot, MeshBuilder::Cylinder(1.0f, 0.2f, 12), Material::Colored(color, Shading::Unlit));
  return dot;
}

// The standings name a rider by the object two levels above the bike's
// tracker: "<rider>/bikes/<bike>".
void NameRider(Engine& e, GameObject& bike, const std::string& rider) {
  GameObject& root = e.CreateObject(rider);
  GameObject& holder = e.CreateObject("bikes", &root.transform());
  bike.transform().SetParent(&holder.transform());
}

// Every bike's tuning as one number: a replay ridden with other bikes does
// not match.
std::uint64_t CatalogueFingerprint() {
  const std::optional<Catalogue> catalogue = GameCatalogue();
  if (!catalogue) return 0;
  std::string text;
  for (const CatalogueItem& bike : catalogue->bikes) {
    const BikeTuningEntry t = bike.tuning.value_or(BikeTuningEntry{});
    text += Str(bike.name, '|', t.Engine, '|', t.Direksiyon_Katsayisi, '|', t.airRes);
    for (float g : t.gearRatios) text += Str('g', g);
    for (const auto& [kmh, deg] : t.steering) text += Str('s', kmh, ':', deg);
    for (const auto& [key, value] : t.extras) text += Str('e', key, '=', value);
    text += ';';
  }
  return replay::HashBytes(text);
}

struct Bikes {
  std::vector<Ref<GameObject>> player;  // bike-index order
  std::vector<Ref<GameObject>> riders;  // 88 models
  std::vector<MBike*> opponents;
};

Bikes AddBikes(Engine& e, const LevelLayout& layout, const TrackObjects& track, bool withOpponents,
               const RaceHandles& h) {
  Bikes out;
  const std::optional<Catalogue> catalogue = GameCatalogue();
  auto tuningOf = [&](int bike) {
    return catalogue ? TuningFromCatalogue(catalogue->bikes[static_cast<std::size_t>(bike)]) : BikeTuning{};
  };
  const Pose& slot = layout.startGrid[0];
  std::string playerName = e.prefs().GetString(prefkeys::kPlayerName);
  if (playerName.empty()) playerName = "Player";
  for (int b = 0; b < kBikeCount; ++b) {
    BuiltBike built = BuildBike(e, tuningOf(b), "Bike" + std::to_string(b), slot.position, slot.rotation,
                                true, track.pathGroup.get());
    WireBike(built, h);
    built.bike->tap = h.tap;
    NameRider(e, *built.root, playerName);
    if (built.bike->Motor) built.bike->Motor->SetActive(false);
    out.player.emplace_back(built.root);
    AddRiderContacts(e, *built.root, h);
    MapMarker(e.CreateObject("mapDot", &built.root->transform()), kAccent).AddComponent<MotorDot>();
    AddBikeSound(*built.root, b, catalogue);
    for (int r = 0; r < kRiderCount; ++r) {
      GameObject& rider = RiderModel(e, *built.root, r, catalogue, h);
      rider.SetActive(false);
      out.riders.emplace_back(&rider);
    }
  }
  if (!withOpponents) return out;
  for (std::size_t i = 0; i < layout.data.opponents.size() && i < 3; ++i) {
    const Opponent& o = layout.data.opponents[i];
    const Pose& p = layout.startGrid[i + 1];
    BuiltBike built = BuildBike(e, tuningOf(o.bike), "Rival" + std::to_string(i + 1), p.position, p.rotation,
                                true, track.pathGroup.get());
    WireBike(built, h);
    NameRider(e, *built.root,
              catalogue ? catalogue->riders[static_cast<std::size_t>(o.rider)].name : "Rival");
    RiderDriver& driver = built.root->AddComponent<RiderDriver>();
    driver.settings.skill = 0.5f + 0.5f * o.skill;
    built.bike->driver = &driver;
    AddBikeSound(*built.root, o.bike, catalogue);
    RiderModel(e, *built.root, o.rider, catalogue, h);
    AddRiderContacts(e, *built.root, h);
    out.opponents.push_back(built.bike);
  }
  return out;
}

void AddMiniMap(Engine& e) {
  GameObject& map = e.CreateObject("miniMapCamera");
  map.transform().SetPosition({0, kMapMarkerHeight + 400.0f, 0});
  Camera& cam = map.AddComponent<Camera>();
  cam.rect = {0.80f, 0.02f, 0.18f, 0.28f};
  cam.depth = 1.0f;
  cam.clearFlags = CameraClearFlags::Depth;
  cam.cullingMask = LayerMask(kMapLayer);  // the markers only
  cam.transform().SetRotation(Euler(90, 0, 0));
}

}  // namespace

void BuildRaceScene(Engine& engine, const RaceSceneName& scene) {
  AddLongLivedObjects(engine);
  const LevelLoadResult level = LevelForScene(scene);
  if (!level.level) {
    // A broken level file: say which and where, and go back to the menu.
    Log::Error(level.error + "; back to the menu");
    engine.scenes().LoadScene(kMenuScenePath);
    return;
  }
  const LevelLayout layout = LayOutLevel(*level.level);
  const TrackObjects track = BuildTrackEnvironment(engine, layout);
  if (track.terrain) track.terrain->AddComponent<terrain_quality_mc>();  // the chosen terrain detail
  const bool freeRide = scene.kind == LevelKind::FreeRide;

  // The script objects first: the opening keeps the chosen bike before the
  // bikes' own set-up runs.
  GameObject& script = engine.CreateObject(objectnames::kGenelOyunScript);
  oyunBaslangicV0& opening = script.AddComponent<oyunBaslangicV0>();
  denemeBslngc& countdown = script.AddComponent<denemeBslngc>();
  oynamaEkranYonetim& screenManager = script.AddComponent<oynamaEkranYonetim>();
  RunTap& run = script.AddComponent<RunTap>();
  run.levelHash = LayoutFingerprint(layout);
  run.catalogueHash = CatalogueFingerprint();
  run.screen = &screenManager;
  script.AddComponent<AudioSource>().playOnAwake = false;
  GameObject& hub = engine.CreateObject(objectnames::kGameScenario);
  controlHub& controls = hub.AddComponent<controlHub>();
  MobileControls& mobile = hub.AddComponent<MobileControls>();
  mobile.ctrlHub = &hub;
  mobile.outsideControls = &controls;

  GameObject& camObject = engine.CreateObject(objectnames::kMovingCamera);
  camObject.tag = "MainCamera";
  Camera& camera = camObject.AddComponent<Camera>();
  camera.farClipPlane = 1500.0f;
  camera.cullingMask &= ~LayerMask(kMapLayer);  // the map markers are the mini-map's
  SmoothCam& chase = camObject.AddComponent<SmoothCam>();
  camObject.AddComponent<AudioListener>();

  GameObject& canvas = engine.CreateObject(objectnames::kCanvas);
  canvas.AddComponent<Canvas>();
  RaceScreen s;
  GameObject& pauseObject = engine.CreateObject("pauseMenu");
  PauseMenu* pause = freeRide ? static_cast<PauseMenu*>(&pauseObject.AddComponent<Pause_freeride>())
                              : &pauseObject.AddComponent<denemePause>();
  AddSpeedAndTime(engine, canvas.transform(), s);
  AddControls(engine, canvas.transform(), s);
  AddResultPanel(engine, canvas.transform(), s, screenManager, *pause);
  GameObject& failPanel = AddFailPanel(engine, canvas.transform(), *pause);
  if (denemePause* careerPause = pauseObject.GetComponent<denemePause>()) careerPause->failPanel = &failPanel;
  AddPausePanel(engine, canvas.transform(), s, *pause);
  pause->pausePnl = s.pause;
  s.countdown =
      &Label(engine, "gerisay", canvas.transform(), {0.5f, 0.5f}, {0, 200}, {600, 300}, "", 200, kAccent);
  countdown.gerisay = &s.countdown->gameObject();
  countdown.te = s.countdown;
  chase.camText = s.camText;

  screenManager.Joys = s.joystick;
  screenManager.SolSag = s.steering;
  screenManager.GazFren = s.pedals;
  screenManager.finishPanel_ = s.result;
  screenManager.hizVeZamanPanel = s.speedAndTime;
  screenManager.RewardedButton = s.rewardedButton;
  screenManager.RewardedTxt = s.rewardedText;

  Physics::IgnoreLayerCollision(engine, kRiderContactLayer, kRiderContactLayer);
  RaceHandles handles;
  handles.script = &script;
  handles.countdown = &countdown;
  handles.hub = &hub;
  handles.controls = &controls;
  handles.camera = &camObject;
  handles.chase = &chase;
  handles.failPanel = &failPanel;
  handles.lives = failPanel.GetComponent<crashFail>();
  handles.tap = &run;
  const Bikes bikes = AddBikes(engine, layout, track, !freeRide, handles);
  opening.motorlar = bikes.player;
  opening.Adamlar = bikes.riders;
  opening.hizGostergesi = s.speed;
  opening.dakikaTxt = s.minutes;
  opening.saniyeTxt = s.seconds;
  opening.saliseTxt = s.hundredths;
  for (MBike* rival : bikes.opponents)
    MapMarker(engine.CreateObject("rivalDot"), {0.2f, 0.6f, 1.0f, 1}).AddComponent<Aidot>().AiMotor = rival;

  if (track.finish) {
    denemeFinishv2& finish = track.finish->AddComponent<denemeFinishv2>();
    run.finish = &finish;
    finish.ekrYnm = &screenManager;
    finish.trackLevel = scene.kind == LevelKind::FreeRide ? 0 : scene.number;
    finish.careerScene = scene.kind == LevelKind::Career;
    finish.fileMaxCoinTime = layout.data.maxCoinTime;
    finish.fileMinCoinTime = layout.data.minCoinTime;
    finish.coinPerStar = layout.data.coinPerStar;
    finish.oyuncuZaman = s.resultTime;
    finish.kazanilanCoinTxt = s.resultCoins;
    finish.rankingStar1 = s.stars[0];
    finish.rankingStar2 = s.stars[1];
    finish.timestar1 = s.stars[2];
    finish.timestar2 = s.stars[3];
    finish.timestar3 = s.stars[4];
    finish.rankingbosStar1 = s.emptyStars[0];
    finish.rankingbosStar2 = s.emptyStars[1];
    finish.timebosStar1 = s.emptyStars[2];
    finish.timebosStar2 = s.emptyStars[3];
    finish.timebosStar3 = s.emptyStars[4];
  }

  // The next race (result panel, restarts) loads behind this screen.
  s.loading = &Panel(engine, "nextLevelLoadingCanvas", canvas.transform(), {0.5f, 0.5f}, {0, 0}, {1920, 1080},
                     {0.02f, 0.02f, 0.03f, 1});
  s.loadingDots =
      &Label(engine, "gerisay", s.loading->transform(), {0.5f, 0.5f}, {0, 0}, {800, 160}, "Loading", 80);
  s.loading->SetActive(false);
  nextlevelbaslama& loader = engine.CreateObject("nextlevelbaslama").AddComponent<nextlevelbaslama>();
  loader.nextLevelLoadingCanvas = s.loading;
  loader.gerisay = s.loadingDots;

  siralama& standings = engine.CreateObject("siralama").AddComponent<siralama>();
  // The chosen bike is known now: its tracker leads the standings' entries.
  const int chosen = engine.prefs().GetInt(prefkeys::kSecilenMotorInt);
  if (chosen >= 0 && chosen < kBikeCount && bikes.player[static_cast<std::size_t>(chosen)])
    standings.Motor[0] = bikes.player[static_cast<std::size_t>(chosen)]->GetComponent<AiMotorv3>();
  for (std::size_t i = 1; i < 4; ++i)
    if (i - 1 < bikes.opponents.size())
      standings.Motor[i] = bikes.opponents[i - 1]->GetComponent<AiMotorv3>();
  standings.derece1Txt = s.standings[0];
  standings.derece2Txt = s.standings[1];
  standings.derece3Txt = s.standings[2];
  standings.derece4Txt = s.standings[3];

  // The best run's ghost, and its gap under the clock.
  GhostRider& ghost = engine.CreateObject("ghostRider").AddComponent<GhostRider>();
  ghost.run = &run;
  ghost.gapText = &Label(engine, "ghostGap", canvas.transform(), {0.5f, 1.0f}, {0, -185}, {300, 60}, "", 44);

  AddMiniMap(engine);
  if (layout.data.weather.rain || layout.data.weather.lightning) {
    StormSettings storm;
    storm.rain = layout.data.weather.rain;
    storm.lightning = layout.data.weather.lightning;
    const StormObjects weather = AddStorm(engine, camera, storm);
    // The flash brightens the track's own sky and sun.
    if (LightningFlash* flash =
            weather.lightning ? weather.lightning->GetComponent<LightningFlash>() : nullptr) {
      flash->renderSettings = track.renderSettings;
      if (track.sun) flash->sceneLight = track.sun->GetComponent<Light>();
    }
  }
}

void RegisterRaceScenes(SceneManager& scenes) {
  for (int n = 1; n <= kCareerLevelCount; ++n) {
    scenes.Register("lvl" + std::to_string(n), [n](Engine& e) { BuildRaceScene(e, {LevelKind::Career, n}); });
    scenes.Register("level" + std::to_string(n), [n](Engine& e) {
      BuildRaceScene(e, {LevelKind::QuickRace, n});
    });
  }
  for (int n = 1; n <= kFreeRideLevelCount; ++n)
    scenes.Register("lvl_freeride" + std::to_string(n), [n](Engine& e) {
      BuildRaceScene(e, {LevelKind::FreeRide, n});
    });
}

}  // namespace moto
