/*
 * Maps scene names to builder functions that receive the engine, with the race and rider test
 * scenes adding their own names to the same manager. The track viewer is built here, from level to
 * layout to environment, with its camera placed from the first grid slot.
 */
#include "scenes/Scenes.h"

#include "common/ObjectNames.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "scenes/RaceLostTestScene.h"
#include "scenes/RaceScene.h"
#include "scenes/RenderTestScene.h"
#include "scenes/RiderTestScene.h"
#include "scenes/StartScene.h"
#include "scenes/StormTestScene.h"
#include "scenes/TrackEnvironment.h"
#include "scenes/UiTestScene.h"
#include "scenes/level/LevelSource.h"
#include "scenes/menu/MenuScene.h"

namespace moto {

namespace {

// A career track without its race: the world of level 1 seen from behind the
// start grid, for looking at tracks while they are built.
void BuildTrackTest(Engine& engine) {
  const LevelLoadResult level = LevelForScene({LevelKind::Career, 1});
  // A level that cannot be had leaves the scene empty, without even a camera.
  if (!level.level) {
    Log::Error(level.error);
    return;
  }
  const LevelLayout layout = LayOutLevel(*level.level);
  const TrackObjects track = BuildTrackEnvironment(engine, layout);
  GameObject& camera = engine.CreateObject(objectnames::kMainCamera);
  camera.tag = "MainCamera";
  const Transform& slot = *track.grid[0];
  camera.transform().SetPosition(slot.position() - slot.forward() * 9.0f + Vec3(0.0f, 3.5f, 0.0f));
  // The target is 34 m ahead of the eye and 3.5 m below it, so on a level slot the view tilts down
  // about 6 degrees.
  camera.transform().LookAt(slot.position() + slot.forward() * 25.0f);
  camera.AddComponent<Camera>().farClipPlane = 1500.0f;
}

}  // namespace

void RegisterGameScenes(SceneManager& scenes) {
  scenes.Register("start", BuildStartScene);
  scenes.Register("menu1", BuildMenuScene);
  scenes.Register("leveller_son/menu1", BuildMenuScene);
  scenes.Register("ui_test", BuildUiTestScene);
  scenes.Register("track_test", BuildTrackTest);
  // A function pointer would lose the default argument, so the lambda calls with no extra props.
  scenes.Register("render_test", [](Engine& engine) { BuildRenderTestScene(engine); });
  scenes.Register("storm_test", BuildStormTestScene);
  scenes.Register("race_lost_test", BuildRaceLostTestScene);
  RegisterRaceScenes(scenes);
  RegisterRiderTestScenes(scenes);
}

}  // namespace moto
