#include "scenes/RaceScene.h"

#include "bike/AiMotorv3.h"
#include "bike/BikeBuilder.h"
#include "bike/CatalogueTuning.h"
#include "bike/MobileControls.h"
#include "bike/SFX.h"
#include "bike/controlHub.h"
#include "camera/SmoothCam.h"
#include "common/Interp.h"
#include "common/Layers.h"
#include "common/Numbering.h"
#include "common/ObjectNames.h"
#include "common/Rotation.h"
#include "effects/DustPool.h"
#include "effects/LightningFlash.h"
#include "effects/RideSound.h"
#include "effects/Storm.h"
#include "effects/WheelDust.h"
#include "effects/flicker.h"
#include "menu/localisation/LocalisedTexts.h"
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
#include "race/PlaceReadout.h"
#include "race/RunTap.h"
#include "race/WatchMode.h"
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
#include "scenes/CourseSteering.h"
#include "scenes/FinishCamera.h"
#include "scenes/RaceHints.h"
#include "scenes/RaceScreen.h"
#include "scenes/RaceWiring.h"
#include "scenes/StartScene.h"
#include "scenes/TrackEnvironment.h"
#include "scenes/TracksideCamera.h"
#include "sounds/GameSounds.h"
#include "sounds/RaceJingles.h"
#include "sounds/SpeedSounds.h"
#include "tracking/RiderDriver.h"

namespace moto {

namespace {

const Color kAccent{1.0f, 0.45f, 0.05f, 1.0f};
// A rival of the level's skill 0: the driver's share of its bend pace and
// the km/h it runs to at most (skill 1 rides as the driver does).
constexpr float kRivalSkillAtZero = 0.6f;
constexpr float kRivalTopSpeedAtZero = 70.0f;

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

// The dust every bike raises, drawn from one pool for the whole race.
DustCloud& AddDustCloud(Engine& e) {
  DustCloud& dust = e.CreateObject("Dust").AddComponent<DustCloud>();
  dust.Build();
  return dust;
}

// Dust from the bike's wheels; its tyres' note of the ground and, for the
// player's bikes, the wind.
void AddBikeEffects(GameObject& bike, DustCloud& dust, bool player) {
  bike.AddComponent<WheelDust>().cloud = &dust;
  const SpeedSoundSet& sounds = SpeedSounds::Shared();
  if (SFX* sfx = bike.GetComponent<SFX>()) sfx->tires = sounds.tyreDirt;
  RideSound& ride = bike.AddComponent<RideSound>();
  ride.windOn = player;
  ride.Configure(sounds);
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
  DustCloud& dust = AddDustCloud(e);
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
    AddBikeEffects(*built.root, dust, true);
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
    // The level's 0 .. 1 maps onto the top two fifths of the driver's pace
    // in the bends and onto the speed it lets the bike run to on the
    // straights. Pack by pack the rivals climb from a few per cent slower
    // than the driver on the first bike to a little faster (the bend share
    // alone moved a lap by 1-2%, so the top speed follows the skill too).
    driver.settings.skill = kRivalSkillAtZero + (1.0f - kRivalSkillAtZero) * o.skill;
    driver.settings.topSpeed = Lerp(kRivalTopSpeedAtZero, driver.settings.topSpeed, o.skill);
    built.bike->driver = &driver;
    AddBikeSound(*built.root, o.bike, catalogue);
    AddBikeEffects(*built.root, dust, false);
    RiderModel(e, *built.root, o.rider, catalogue, h);
    AddRiderContacts(e, *built.root, h);
    out.opponents.push_back(built.bike);
  }
  return out;
}

GameObject& AddMiniMap(Engine& e) {
  GameObject& map = e.CreateObject("miniMapCamera");
  map.transform().SetPosition({0, kMapMarkerHeight + 400.0f, 0});
  Camera& cam = map.AddComponent<Camera>();
  cam.rect = {0.80f, 0.02f, 0.18f, 0.28f};
  cam.depth = 1.0f;
  cam.clearFlags = CameraClearFlags::Depth;
  cam.cullingMask = LayerMask(kMapLayer);  // the markers only
  cam.transform().SetRotation(Euler(90, 0, 0));
  return map;
}

// The two panels' music, made once per process (about 30 ms) and shared.
struct RaceMusicClips {
  ClipRef finish, fail;
};
const RaceMusicClips& RaceMusic() {
  static const RaceMusicClips clips{FinishMusic(), FailMusic()};
  return clips;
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
  // The count is spoken; the result panel and the race-lost card have music.
  const CountdownVoice& voice = SharedCountdownVoice();
  countdown.uc = voice.three;
  countdown.iki = voice.two;
  countdown.bir = voice.one;
  countdown.go = voice.go;
  screenManager.finish = RaceMusic().finish;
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
  // Behind and above the player's grid slot from the first frame: the chase
  // views ease in from here, not from the world's origin under the terrain.
  const Pose& slot = layout.startGrid[0];
  camObject.transform().SetPosition(slot.position + slot.rotation * Vec3(0.0f, 2.5f, -5.0f));
  camObject.transform().LookAt(slot.position + Vec3(0.0f, 1.0f, 0.0f), kUp);
  SmoothCam& chase = camObject.AddComponent<SmoothCam>();
  FinishCamera& finishView = camObject.AddComponent<FinishCamera>();
  finishView.screen = &screenManager;
  finishView.opening = &opening;
  finishView.chase = &chase;
  finishView.camera = &camera;
  TracksideCamera& trackside = camObject.AddComponent<TracksideCamera>();
  trackside.opening = &opening;
  trackside.chase = &chase;
  trackside.camera = &camera;
  camObject.AddComponent<AudioListener>();

  GameObject& canvas = engine.CreateObject(objectnames::kCanvas);
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<LocalisedTexts>();  // the race screen in the menu's language
  RaceScreen s;
  GameObject& pauseObject = engine.CreateObject("pauseMenu");
  PauseMenu* pause = freeRide ? static_cast<PauseMenu*>(&pauseObject.AddComponent<Pause_freeride>())
                              : &pauseObject.AddComponent<denemePause>();
  AddSpeedAndTime(engine, canvas.transform(), s);
  AddControls(engine, canvas.transform(), s);
  if (auto* ride = pauseObject.GetComponent<Pause_freeride>()) ride->sceneLevel = scene.number;
  AddResultPanel(engine, canvas.transform(), s, screenManager, *pause, freeRide);
  GameObject& failPanel = AddFailPanel(engine, canvas.transform(), *pause);
  failPanel.GetComponent<crashFail>()->finish = RaceMusic().fail;
  if (denemePause* careerPause = pauseObject.GetComponent<denemePause>()) careerPause->failPanel = &failPanel;
  AddPausePanel(engine, canvas.transform(), s, *pause);
  pause->pausePnl = s.pause;
  // Watching a run: its bar over the race's ride controls.
  WatchMode& watch = script.AddComponent<WatchMode>();
  watch.tap = &run;
  trackside.watch = &watch;
  AddWatchBar(engine, canvas.transform(), s, watch);
  AddWatchButton(engine, s, watch);
  AddRunPlot(engine, canvas.transform(), s, run);
  watch.bar = s.watchBar;
  watch.pausePanel = s.pause;
  watch.speedText = s.watchSpeedText;
  watch.pauseText = s.watchPauseText;
  watch.seekSlider = s.watchSeek;
  for (GameObject* o : s.rideControls) watch.raceControls.emplace_back(o);
  watch.raceControls.emplace_back(s.rewardedButton);
  watch.raceControls.emplace_back(s.rewardedText);
  Text& countdownText =
      RaceLabel(engine, "gerisay", canvas.transform(), {0.5f, 0.5f}, {0, 200}, {600, 300}, "", 200);
  countdown.gerisay = &countdownText.gameObject();
  countdown.te = &countdownText;
  chase.camText = s.camText;

  screenManager.Joys = s.joystick;
  screenManager.SolSag = s.steering;
  screenManager.GazFren = s.pedals;
  screenManager.finishPanel_ = s.result;
  finishView.card = s.result->GetComponent<RectTransform>();
  screenManager.hizVeZamanPanel = s.speedAndTime;
  screenManager.RewardedButton = s.rewardedButton;
  screenManager.RewardedTxt = s.rewardedText;
  screenManager.resultShade = s.resultShade;
  for (GameObject* o : s.raceControls) screenManager.raceControls.emplace_back(o);
  if (crashFail* lives = failPanel.GetComponent<crashFail>()) {
    // The race-lost card hides the same, the clock and the lives too.
    lives->raceControls = screenManager.raceControls;
    lives->raceControls.emplace_back(s.speedAndTime);
    for (const Ref<GameObject>& head : {lives->head1, lives->head2, lives->head3})
      lives->raceControls.push_back(head);
    for (const Ref<GameObject>& head : {lives->head1, lives->head2, lives->head3})
      screenManager.raceControls.push_back(head);  // the lives left go behind the result card too
  }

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
  PlaceReadout& place = script.AddComponent<PlaceReadout>();
  place.placeTxt = s.place;
  place.badge = s.placeBadge;
  const int chosenBike = engine.prefs().GetInt(prefkeys::kSecilenMotorInt);
  if (chosenBike >= 0 && chosenBike < kBikeCount && bikes.player[static_cast<std::size_t>(chosenBike)])
    place.player = bikes.player[static_cast<std::size_t>(chosenBike)]->GetComponent<AiMotorv3>();
  for (MBike* rival : bikes.opponents) place.rivals.emplace_back(rival->GetComponent<AiMotorv3>());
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
    finish.bestTimeTxt = s.resultBest;
    finish.placeTxt = s.resultPlace;
    finish.placeBadge = s.resultPlaceBadge;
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
  s.loading = &RaceCover(engine, "nextLevelLoadingCanvas", canvas.transform(), {0.02f, 0.02f, 0.03f, 1});
  s.loadingDots =
      &RaceLabel(engine, "gerisay", s.loading->transform(), {0.5f, 0.5f}, {0, 0}, {800, 160}, "Loading", 80);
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
  MBike* playerBike = chosen >= 0 && chosen < kBikeCount && bikes.player[static_cast<std::size_t>(chosen)]
                          ? bikes.player[static_cast<std::size_t>(chosen)]->GetComponentInChildren<MBike>()
                          : nullptr;
  AddFirstRideHints(engine, canvas.transform(), countdown, playerBike);
  if (playerBike) script.AddComponent<CourseSteering>().bike = playerBike;  // for a scripted ride by touch
  standings.derece1Txt = s.standings[0];
  standings.derece2Txt = s.standings[1];
  standings.derece3Txt = s.standings[2];
  standings.derece4Txt = s.standings[3];

  // The best run's ghost, and its gap under the clock.
  GhostRider& ghost = engine.CreateObject("ghostRider").AddComponent<GhostRider>();
  ghost.run = &run;
  Text& gap = RaceLabel(engine, "ghostGap", canvas.transform(), {0.5f, 1.0f}, {0, -185}, {300, 60}, "", 44);
  gap.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
  ghost.gapText = &gap;

  // Behind either card: the mini-map and the ghost's gap.
  GameObject& miniMap = AddMiniMap(engine);
  for (GameObject* o : {&miniMap, &gap.gameObject()}) {
    screenManager.raceControls.emplace_back(o);
    if (crashFail* lives = failPanel.GetComponent<crashFail>()) lives->raceControls.emplace_back(o);
  }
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
