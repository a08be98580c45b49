// A race scene hands its script objects to the bikes, trackers, riders,
// rider triggers, inputs and pause menu it builds: renamed before the first
// frame, so that no look-up by name could find them, they are still what
// every component holds once its set-up has run.
#include <gtest/gtest.h>

#include "bike/AiMotorv3.h"
#include "bike/MBike.h"
#include "bike/MobileControls.h"
#include "bike/controlHub.h"
#include "camera/SmoothCam.h"
#include "common/ObjectNames.h"
#include "effects/LightningFlash.h"
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "race/CollisionDetection.h"
#include "race/crashFail.h"
#include "race/denemeBslngc.h"
#include "race/denemePause.h"
#include "race/oynamaEkranYonetim.h"
#include "rider/hareket.h"
#include "scenes/RaceScene.h"
#include "support/TempDir.h"

namespace moto::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The object of that name, under a new name from now on; null if none.
GameObject* Renamed(Engine& e, const char* name) {
  GameObject* o = e.FindIncludingInactive(name);
  if (o) o->SetName(std::string("renamed ") + name);
  return o;
}

TEST(RaceWiring, EveryComponentHoldsTheScenesObjectsWithoutLookingThemUp) {
  TempDir dir;
  Engine engine(EngineConfig{.dataDir = dir.path(), .seed = 3, .headless = true});
  RegisterRaceScenes(engine.scenes());
  ASSERT_TRUE(engine.scenes().LoadScene("lvl1"));
  GameObject* scriptObject = Renamed(engine, objectnames::kGenelOyunScript);
  GameObject* hubObject = Renamed(engine, objectnames::kGameScenario);
  GameObject* cameraObject = Renamed(engine, objectnames::kMovingCamera);
  GameObject* panelObject = Renamed(engine, objectnames::kFailPanel);
  ASSERT_TRUE(scriptObject && hubObject && cameraObject && panelObject);
  GameObject &script = *scriptObject, &hub = *hubObject, &camera = *cameraObject, &failPanel = *panelObject;
  for (int i = 0; i < 3; ++i) engine.Frame(kFrame);

  const denemeBslngc* countdown = script.GetComponent<denemeBslngc>();
  const oynamaEkranYonetim* screen = script.GetComponent<oynamaEkranYonetim>();
  const controlHub* controls = hub.GetComponent<controlHub>();
  const SmoothCam* chase = camera.GetComponent<SmoothCam>();
  const crashFail* lives = failPanel.GetComponent<crashFail>();
  ASSERT_TRUE(countdown && screen && controls && chase && lives);

  const auto bikes = engine.FindObjectsOfType<MBike>(true);
  ASSERT_FALSE(bikes.empty());
  for (const MBike* bike : bikes) {
    SCOPED_TRACE(bike->gameObject().name());
    EXPECT_EQ(bike->dB1.get(), countdown);
    EXPECT_EQ(bike->crashFail.get(), lives);
    EXPECT_EQ(bike->failPanel.get(), &failPanel);
    EXPECT_EQ(bike->cameraScript.get(), chase);
    EXPECT_EQ(bike->gameCam.get(), &camera);
    EXPECT_EQ(bike->outsideControls.get(), controls);
    EXPECT_EQ(bike->ctrlHub.get(), &hub);
  }
  for (const AiMotorv3* tracker : engine.FindObjectsOfType<AiMotorv3>(true))
    EXPECT_EQ(tracker->dB1.get(), countdown);
  const auto triggers = engine.FindObjectsOfType<CollisionDetection>(true);
  ASSERT_FALSE(triggers.empty());
  for (const CollisionDetection* t : triggers) {
    EXPECT_EQ(t->genelOyunScript.get(), &script);
  }
  // The set-up of the triggers that are in play has run: the race screen
  // came from the handed-over script object.
  for (const CollisionDetection* t : engine.FindObjectsOfType<CollisionDetection>())
    EXPECT_EQ(t->finishEkranYonetim.get(), screen);
  const auto postures = engine.FindObjectsOfType<hareket>(true);
  ASSERT_FALSE(postures.empty());
  for (const hareket* h : postures) EXPECT_EQ(h->cameraScript.get(), chase);
  const MobileControls* mobile = hub.GetComponent<MobileControls>();
  ASSERT_NE(mobile, nullptr);
  EXPECT_EQ(mobile->outsideControls.get(), controls);
  const denemePause* pause = engine.FindObjectOfType<denemePause>();
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->failPanel.get(), &failPanel);
}

// A stormy level (the last pack rides at night under lightning): the flash
// brightens the track's own sky and sun, handed over before its first flash.
TEST(RaceWiring, TheLightningFlashHoldsTheTracksSkyAndSun) {
  TempDir dir;
  Engine engine(EngineConfig{.dataDir = dir.path(), .seed = 3, .headless = true});
  RegisterRaceScenes(engine.scenes());
  ASSERT_TRUE(engine.scenes().LoadScene("lvl18"));
  const auto flashes = engine.FindObjectsOfType<LightningFlash>(true);
  ASSERT_EQ(flashes.size(), 1u);
  GameObject* sun = engine.Find(objectnames::kSun);
  GameObject* sky = engine.Find(objectnames::kRenderSettings);
  ASSERT_TRUE(sun && sky);
  EXPECT_EQ(flashes[0]->sceneLight.get(), sun->GetComponent<Light>());
  EXPECT_EQ(flashes[0]->renderSettings.get(), sky->GetComponent<RenderSettings>());
}

}  // namespace
}  // namespace moto::test
