#include "scenes/Scenes.h"

#include "platform/core/Engine.h"
#include "scenes/RenderTestScene.h"
#include "scenes/StartScene.h"
#include "scenes/StormTestScene.h"
#include "scenes/UiTestScene.h"

namespace moto {

namespace {

// Stands in for the menu until the menus are built: an empty scene with one
// named object, so the start scene has somewhere to go.
void BuildMenuPlaceholder(Engine& engine) { engine.CreateObject("menu1"); }

}  // namespace

void RegisterGameScenes(SceneManager& scenes) {
  scenes.Register("start", BuildStartScene);
  scenes.Register("menu1", BuildMenuPlaceholder);
  scenes.Register("leveller_son/menu1", BuildMenuPlaceholder);
  scenes.Register("ui_test", BuildUiTestScene);
  scenes.Register("render_test", [](Engine& engine) { BuildRenderTestScene(engine); });
  scenes.Register("storm_test", BuildStormTestScene);
}

}  // namespace moto
